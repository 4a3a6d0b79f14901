// The walk's outputs on threads of their own: while the walk reads the next
// areas and writes FList.txt, each export formats and writes the areas
// before, so a run with exports takes about as long as its slowest output
// rather than the sum of them all. FList.txt stays on the walk's thread: it
// is the walk's one output in a plain run, and handing every decoded record
// to another processor core costs more than its formatting does.
//
// Each sink still sees the calls of ListSink in the walk's order, one at a
// time, so its bytes are the same as when called in turn. Areas travel in
// batches of about kBatchFiles files (at least one area each); two batches
// exist, the one being read and the one being written, so memory stays
// bounded by the largest area, never by the number of areas.
//
// A failure is the one the same calls made in turn would have stopped on:
// the earliest in the walk's order, among the sinks in their order; a
// failure of the walk itself comes after everything it handed over. When a
// sink fails the walk stops at its next batch; the other sinks finish what
// they were handed before that failure and no more.
//
// A host that refuses another thread (a limit on the jobs' user's
// processes) gets the same run with every call made in turn.
#pragma once

#include <array>
#include <compare>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "quorvane/core/list_walk.h"

namespace quorvane {

// Areas read by the walk and not yet handed to the sinks.
struct AreaBatch {
  struct Area {
    AreaRecord record;
    std::int64_t number;  // its place in FBOARDS.DAT, from 1
    std::size_t first_file, file_count;
    std::int64_t size_blocks;
  };
  std::vector<Area> areas;
  std::vector<ListedFile> files;  // of every area in the batch, in order
  bool Full() const;
};

inline constexpr std::size_t kBatchFiles = 512;
inline constexpr std::size_t kBatchAreas = 256;

class SinkThreads {
 public:
  // Starts a thread for each sink after the first, which is called on the
  // caller's (kInTurn, or a host that refuses one: none), and hands each
  // Begin(moment).
  SinkThreads(std::span<ListSink* const> sinks, const RunMoment& moment, SinkCalls calls = SinkCalls::kOnThreads);
  ~SinkThreads();  // stops and joins the threads left running by a stop on its way up
  SinkThreads(const SinkThreads&) = delete;
  SinkThreads& operator=(const SinkThreads&) = delete;

  void HeaderLines(std::vector<std::string> lines);
  // Room for the next areas, free once every sink is done with what it held
  // before. Throws OutputStopped once a sink has failed.
  AreaBatch& NextBatch();
  // Hands the batch NextBatch gave to the sinks; an empty one is dropped.
  void PostBatch();
  // The walk is over: `walk_failure` is what stopped it (nothing when it
  // went to the end). Hands the sinks End(totals, top) when nothing failed,
  // waits for them all and rethrows the failure the run stops on.
  void Finish(const std::exception_ptr& walk_failure, const ListTotals& totals, const TopTable& top);

  // Thrown by NextBatch: a sink failed, and its failure is the run's.
  struct OutputStopped {};

 private:
  struct Event {
    enum class Kind { kBegin, kHeader, kBatch, kEnd } kind;
    std::vector<std::string> header;
    int batch = -1;
  };
  struct Worker {
    std::size_t sink;        // its place in sinks_
    std::uint64_t next = 0;  // the event it takes next; kGone once it is done
    std::thread thread;
  };
  // A call's place in the walk's order: the event, the line or area in it,
  // the sink.
  struct Place {
    std::uint64_t event;
    std::size_t item;
    std::size_t sink;
    auto operator<=>(const Place&) const = default;
  };
  struct SinkFailure {
    Place place;
    std::exception_ptr error;
  };
  static constexpr std::uint64_t kGone = UINT64_MAX;

  std::uint64_t Post(const Event& event);       // its number
  std::size_t Items(const Event& event) const;  // the calls it makes of each sink
  void Deliver(ListSink& sink, const Event& event, std::size_t item);
  void Run(Worker& w);
  // These with mutex_ held.
  void Fail(const Place& place, std::exception_ptr error);
  bool Wanted(const Place& place) const;
  void DropTaken();
  bool TakenByAll(std::uint64_t event) const;
  void JoinAll() noexcept;

  std::vector<ListSink*> sinks_;
  RunMoment moment_;
  const ListTotals* totals_ = nullptr;
  const TopTable* top_ = nullptr;

  std::mutex mutex_;
  std::condition_variable posted_, taken_;
  std::size_t in_turn_ = 0;  // the sinks called on the caller's thread: the first, or all
  std::uint64_t posted_count_ = 0;
  std::deque<Event> events_;  // not yet taken by every worker
  std::uint64_t first_ = 0;   // the number of events_.front()
  bool closed_ = false;       // nothing more will be posted
  std::vector<Worker> workers_;
  std::optional<SinkFailure> failure_;

  std::array<AreaBatch, 2> batches_;
  std::array<std::optional<std::uint64_t>, 2> batch_event_;  // the event that last handed it over
  int filling_ = 0;
};

}  // namespace quorvane
