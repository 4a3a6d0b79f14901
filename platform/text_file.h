// Text files: opened read-only for reading, created anew for writing.
// Output lines end with CR LF, as the BBS software that reads them expects.
// An input is a regular file or a named pipe; a device or socket is refused
// as access denied (5). A named pipe is opened without waiting for a writer,
// a read that gets nothing for 30 seconds ends the program with the run-time
// error report (100), and so does more than 1 MiB through it (5), so no
// writer can hold a run for ever.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include "common/line_reader.h"
#include "platform/staged_outputs.h"

namespace platform {

class TextInput final : public common::LineReader {
 public:
  TextInput() = default;
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;
  ~TextInput() override;

  bool TryOpen(std::string_view dos_name, int* error, std::string* reason = nullptr);
  void Open(std::string_view dos_name, std::source_location where = std::source_location::current());
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Name() const { return name_; }
  void Close(std::source_location where = std::source_location::current());
  // Reading past `most_bytes` of the file ends the program with the run-time
  // error report (5) and `reason`: for a file that may never end.
  void LimitTo(std::uint64_t most_bytes, std::string reason);

 protected:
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
  // An output still open is closed as Close would: what is pending is
  // written, and a failure ends the program with the run-time error report.
  ~TextOutput();

  // Creates the file anew (an existing one is emptied); failures end the
  // program with the run-time error report.
  void Create(std::string_view dos_name, std::source_location where = std::source_location::current());
  bool TryCreate(std::string_view dos_name, int* error, std::string* reason = nullptr);
  // Writes a new file beside the one named, which keeps its contents until
  // `batch` commits; Close then syncs the new file. Failures as Create.
  void CreateStaged(StagedOutputs& batch, std::string_view dos_name,
                    std::source_location where = std::source_location::current());
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Name() const { return name_; }

  void Write(std::string_view bytes, std::source_location where = std::source_location::current());
  void WriteLine(std::string_view bytes, std::source_location where = std::source_location::current());
  void Close(std::source_location where = std::source_location::current());
  // Writes what is pending, ignoring failures: for a program that is stopping.
  void FlushQuietly();

 private:
  void Flush(std::source_location where);

  int fd_ = -1;
  std::string name_;
  std::string pending_;
  StagedOutputs* batch_ = nullptr;  // owns fd_ when set
  int slot_ = -1;
};

}  // namespace platform
