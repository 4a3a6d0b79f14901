// A spool: bytes that wait in an unnamed temporary file until their place
// in an output comes, written and read back in large blocks. It lives in
// the output's own folder: it takes room on the disk the output needs
// anyway, never in a small /tmp, and a full disk stops the run with the
// report, naming the spool and the output beside it. A file system that
// makes no unnamed files (a network share) gets a named one, removed the
// moment it is open: the spool is gone with its descriptor, after a kill -9
// too.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/early_writeback.h"

namespace platform {

class SpoolFile {
 public:
  // A new empty spool beside the host file `beside`, named `shown` in
  // messages. Throws RunFailure (kCreate) when none can be made.
  SpoolFile(const std::string& beside, std::string shown, std::source_location where = std::source_location::current());
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;
  ~SpoolFile();

  // The bytes to go next: append to it, then call WriteIfFull, so the text
  // is built in place and written in large blocks.
  std::string& Text() { return pending_; }
  // Writes Text out once it holds a block's worth. Throws RunFailure.
  void WriteIfFull(std::source_location where = std::source_location::current());
  // Appends every byte spooled to `to_fd` at its position, naming it
  // `to_name` in messages, and closes the spool: it takes no more text.
  // Every EarlyWriteback::kEvery bytes `head_start`, when given, starts
  // their way to the disk. Throws RunFailure.
  void AppendTo(int to_fd, std::string_view to_name, EarlyWriteback* head_start = nullptr,
                std::source_location where = std::source_location::current());

 private:
  void WriteText(std::source_location where);

  int fd_ = -1;
  std::string shown_;
  std::string pending_;
  std::uint64_t written_ = 0;  // bytes in the file
};

}  // namespace platform
