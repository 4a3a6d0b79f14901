// Text files: opened read-only for reading, created anew for writing.
// Output lines end with CR LF, as the BBS software that reads them expects.
// An input is a regular file or a named pipe; a device or socket is refused
// as access denied (5). A named pipe is opened without waiting for a writer,
// a read that gets nothing for 30 seconds ends the program with the run-time
// error report (100), and so does more than 1 MiB through it (5), so no
// writer can hold a run for ever.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "common/line_reader.h"
#include "platform/early_writeback.h"
#include "platform/failure.h"
#include "platform/staged_outputs.h"

namespace platform {

// The end of every line of a text file written: CR LF, as the BBS software
// that reads them expects. Text built before it is written ends its lines
// with AppendLine; a TextOutput with WriteLine.
inline constexpr std::string_view kLineEnd = "\r\n";
inline void AppendLine(std::string& out, std::string_view text) {
  out += text;
  out += kLineEnd;
}

class TextInput final : public common::LineReader {
 public:
  TextInput() = default;
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;
  ~TextInput() override;

  // The failure (kOpen) when the file cannot be opened, for a caller that
  // decides what it means; Open throws RunFailure instead.
  std::optional<Failure> TryOpen(std::string_view dos_name);
  void Open(std::string_view dos_name, std::source_location where = std::source_location::current());
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Name() const { return name_; }
  // Throws RunFailure when the file is not open.
  void Close(std::source_location where = std::source_location::current());
  // Reading past `most_bytes` of the file ends the program with the run-time
  // error report (5) and `reason`: for a file that may never end. A text
  // ended by 1Ah within them, or right after them, is read whole.
  void LimitTo(std::uint64_t most_bytes, std::string reason);

 protected:
  // Throws RunFailure on a failed read.
  std::size_t Fill(std::uint8_t* buf, std::size_t cap) override;

 private:
  bool WaitForPipe() const;

  int fd_ = -1;
  std::string name_;
  bool pipe_ = false;  // a named pipe: each read waits, bounded, for its writer
  std::uint64_t taken_ = 0;
  std::uint64_t limit_ = 0;  // 0: none
  std::string limit_reason_;
};

class TextOutput {
 public:
  TextOutput() = default;
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;
  // Close (or TryClose) is the one place that writes what is pending and
  // reports. An output still open here is abandoned: a plain one is closed
  // with what is pending dropped, a staged one is left to its batch, which
  // removes it unless committed. Never throws, so a stop on its way up
  // passes it.
  ~TextOutput();

  // Creates the file anew (an existing one is emptied); throws RunFailure
  // (the run-time error report) on failure.
  void Create(std::string_view dos_name, std::source_location where = std::source_location::current());
  std::optional<Failure> TryCreate(std::string_view dos_name);
  // Writes a new file beside the one named, which keeps its contents until
  // `batch` commits; Close then syncs the new file. Throws as Create.
  void CreateStaged(StagedOutputs& batch, std::string_view dos_name,
                    std::source_location where = std::source_location::current());
  // The same for a host path (a web page, a feed), named as given.
  void CreateStagedHost(StagedOutputs& batch, const std::string& host_path,
                        std::source_location where = std::source_location::current());
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Name() const { return name_; }

  // These throw RunFailure on a failed write (or sync, or close).
  void Write(std::string_view bytes, std::source_location where = std::source_location::current());
  void WriteLine(std::string_view bytes, std::source_location where = std::source_location::current());
  void Close(std::source_location where = std::source_location::current());
  // Writes what is pending and waits until the file's bytes and length are
  // on the disk (what a later step relies on after a power cut).
  void Sync(std::source_location where = std::source_location::current());
  // As Close, but a failure is handed back instead of ending the program, so
  // the caller can first undo what the file was to go with. The file is
  // closed either way.
  std::optional<Failure> TryClose();
  // As TryClose, waiting first until the file is on the disk.
  std::optional<Failure> TryCloseSynced();

 private:
  void Flush(std::source_location where);
  // Closes what a file before left open and takes `name`.
  void Reset(std::string_view name);
  void TakeSlot(StagedOutputs& batch, std::string_view name, const Result<int>& slot, std::source_location where);

  int fd_ = -1;
  std::string name_;
  std::string pending_;
  // A staged output is synced before it takes its place: past a few MiB,
  // its writing to the disk begins as it is written.
  std::unique_ptr<EarlyWriteback> writeback_;
  off_t written_ = 0;
  StagedOutputs* batch_ = nullptr;  // owns fd_ when set
  int slot_ = -1;
};

}  // namespace platform
