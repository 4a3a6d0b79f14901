#include "quorvane/core/sink_threads.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/thread_start.h"

namespace quorvane {

bool AreaBatch::Full() const { return files.size() >= kBatchFiles || areas.size() >= kBatchAreas; }

SinkThreads::SinkThreads(std::span<ListSink* const> sinks, const RunMoment& moment, SinkCalls calls)
    : sinks_(sinks.begin(), sinks.end()), moment_(moment), in_turn_(sinks_.size()) {
  if (calls == SinkCalls::kOnThreads && sinks_.size() > 1) {
    workers_.reserve(sinks_.size() - 1);
    for (std::size_t i = 1; i < sinks_.size(); ++i) workers_.push_back(Worker{i, 0, {}});
    bool started = true;
    for (Worker& w : workers_) {
      std::optional<std::thread> thread = platform::StartThread([this, &w] { Run(w); });
      if (!thread) {
        started = false;
        break;
      }
      w.thread = std::move(*thread);
    }
    if (started) {
      in_turn_ = 1;
    } else {
      JoinAll();
      workers_.clear();  // every call made in turn, as on a host without threads
      closed_ = false;
    }
  }
  Post(Event{Event::Kind::kBegin, {}, -1});
}

SinkThreads::~SinkThreads() { JoinAll(); }

void SinkThreads::JoinAll() noexcept {
  {
    const std::lock_guard lock(mutex_);
    closed_ = true;
  }
  posted_.notify_all();
  for (Worker& w : workers_)
    if (w.thread.joinable()) w.thread.join();
}

void SinkThreads::HeaderLines(std::vector<std::string> lines) {
  if (!lines.empty()) Post(Event{Event::Kind::kHeader, std::move(lines), -1});
}

AreaBatch& SinkThreads::NextBatch() {
  const std::optional<std::uint64_t>& last = batch_event_[static_cast<std::size_t>(filling_)];
  {
    std::unique_lock lock(mutex_);
    taken_.wait(lock, [&] { return failure_ || !last || TakenByAll(*last); });
    if (failure_) throw OutputStopped{};
  }
  AreaBatch& batch = batches_[static_cast<std::size_t>(filling_)];
  batch.areas.clear();
  batch.files.clear();
  return batch;
}

void SinkThreads::PostBatch() {
  if (batches_[static_cast<std::size_t>(filling_)].areas.empty()) return;
  batch_event_[static_cast<std::size_t>(filling_)] = Post(Event{Event::Kind::kBatch, {}, filling_});
  // Called in turn, the sinks are done with it already.
  if (!workers_.empty()) filling_ ^= 1;
}

void SinkThreads::Finish(const std::exception_ptr& walk_failure, const ListTotals& totals, const TopTable& top) {
  bool stopped_by_output = false;
  if (walk_failure) {
    try {
      std::rethrow_exception(walk_failure);
    } catch (const OutputStopped&) {
      stopped_by_output = true;
    } catch (...) {
    }
  } else {
    totals_ = &totals;
    top_ = &top;
    Post(Event{Event::Kind::kEnd, {}, -1});
  }
  JoinAll();
  // What the sinks were handed came before whatever stopped the walk.
  if (failure_) std::rethrow_exception(failure_->error);
  if (walk_failure && !stopped_by_output) std::rethrow_exception(walk_failure);
}

std::uint64_t SinkThreads::Post(const Event& event) {
  std::uint64_t number = 0;
  {
    const std::lock_guard lock(mutex_);
    number = posted_count_++;
  }
  // The threads take theirs first, so they work while the sinks called in
  // turn take each line or area one after the other, as the walk would hand
  // them over one by one.
  if (!workers_.empty()) {
    {
      const std::lock_guard lock(mutex_);
      events_.push_back(event);
    }
    posted_.notify_all();
  }
  const std::size_t items = Items(event);
  for (std::size_t item = 0; item < items; ++item)
    for (std::size_t i = 0; i < in_turn_; ++i) {
      const Place place{number, item, i};
      {
        const std::lock_guard lock(mutex_);
        if (!Wanted(place)) break;
      }
      try {
        Deliver(*sinks_[i], event, item);
      } catch (...) {
        const std::lock_guard lock(mutex_);
        Fail(place, std::current_exception());
      }
    }
  return number;
}

std::size_t SinkThreads::Items(const Event& event) const {
  switch (event.kind) {
    case Event::Kind::kHeader: return event.header.size();
    case Event::Kind::kBatch: return batches_[static_cast<std::size_t>(event.batch)].areas.size();
    default: return 1;
  }
}

void SinkThreads::Deliver(ListSink& sink, const Event& event, std::size_t item) {
  switch (event.kind) {
    case Event::Kind::kBegin: sink.Begin(moment_); break;
    case Event::Kind::kHeader: sink.HeaderLine(event.header[item]); break;
    case Event::Kind::kBatch: {
      const AreaBatch& batch = batches_[static_cast<std::size_t>(event.batch)];
      const AreaBatch::Area& a = batch.areas[item];
      sink.Area(AreaListing{a.record, a.number,
                            std::span<const ListedFile>(batch.files.data() + a.first_file, a.file_count),
                            a.size_blocks});
      break;
    }
    case Event::Kind::kEnd: sink.End(*totals_, *top_); break;
  }
}

void SinkThreads::Run(Worker& w) {
  for (;;) {
    const Event* event = nullptr;
    std::uint64_t number = 0;
    {
      std::unique_lock lock(mutex_);
      posted_.wait(lock, [&] { return !Wanted({w.next, 0, w.sink}) || w.next < first_ + events_.size() || closed_; });
      if (!Wanted({w.next, 0, w.sink}) || w.next >= first_ + events_.size()) {
        w.next = kGone;
        DropTaken();
        lock.unlock();
        taken_.notify_all();
        return;
      }
      number = w.next;
      event = &events_[static_cast<std::size_t>(number - first_)];  // stays until this worker is past it
    }
    const std::size_t items = Items(*event);
    bool failed = false;
    for (std::size_t item = 0; item < items && !failed; ++item) {
      const Place place{number, item, w.sink};
      {
        const std::lock_guard lock(mutex_);
        if (!Wanted(place)) break;
      }
      try {
        Deliver(*sinks_[w.sink], *event, item);
      } catch (...) {
        const std::lock_guard lock(mutex_);
        Fail(place, std::current_exception());
        failed = true;
      }
    }
    {
      const std::lock_guard lock(mutex_);
      if (w.next != kGone) ++w.next;
      DropTaken();
    }
    taken_.notify_all();
    if (failed) posted_.notify_all();  // the workers past the failure stop
  }
}

void SinkThreads::Fail(const Place& place, std::exception_ptr error) {
  if (!failure_ || place < failure_->place) failure_ = SinkFailure{place, std::move(error)};
  for (Worker& w : workers_)
    if (w.sink == place.sink) w.next = kGone;
}

bool SinkThreads::Wanted(const Place& place) const {
  // Called in turn, no sink would have seen anything after the failure.
  return place.event != kGone && (!failure_ || place < failure_->place);
}

void SinkThreads::DropTaken() {
  std::uint64_t oldest = kGone;
  for (const Worker& w : workers_) oldest = std::min(oldest, w.next);
  while (!events_.empty() && first_ < oldest) {
    events_.pop_front();
    ++first_;
  }
}

bool SinkThreads::TakenByAll(std::uint64_t event) const {
  // The sinks called in turn took it as it was posted.
  return workers_.empty() || event < first_;
}

}  // namespace quorvane
