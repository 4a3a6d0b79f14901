// A file of fixed-size records, opened for reading and writing where it is
// written, and for reading alone where it is only read (the BBS's own files
// and FList.cnf), so that their user needs no more than read access.
// Sequential reads are buffered; a write or a seek drops the buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"

namespace platform {

class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  ~RecordFile();

  // Opens `dos_name` for reading and writing. On failure hands back the
  // failure (kOpen) for the caller to decide what it means.
  std::optional<Failure> TryOpen(std::string_view dos_name, std::size_t record_size);
  // Opens `dos_name` for reading alone: a file that is only read (the runs
  // and the installation checks open such files alike); writes then fail.
  // Whether a run could open a file it writes is ReadWriteRefusal's
  // (host_open.h).
  std::optional<Failure> TryOpenReadOnly(std::string_view dos_name, std::size_t record_size);
  // The same two, throwing RunFailure (the run-time error report) on failure.
  // So do the calls below that take a source location, on theirs.
  void Open(std::string_view dos_name, std::size_t record_size,
            std::source_location where = std::source_location::current());
  void OpenReadOnly(std::string_view dos_name, std::size_t record_size,
                    std::source_location where = std::source_location::current());

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Name() const { return name_; }
  std::size_t RecordSize() const { return record_size_; }

  // At the end when the position has reached the file's length in bytes.
  bool Eof(std::source_location where = std::source_location::current());
  // Reads one whole record; a record cut short by the end is error 100.
  void Read(std::span<std::uint8_t> record, std::source_location where = std::source_location::current());
  // The same, handing out the bytes in place: valid until the next call.
  std::span<const std::uint8_t> ReadView(std::size_t size,
                                         std::source_location where = std::source_location::current());
  // Writes one whole record at the position; an incomplete write is error 101.
  // A write the host takes no bytes of, or that keeps being interrupted, is
  // incomplete too: it is never retried without end.
  void Write(std::span<const std::uint8_t> record, std::source_location where = std::source_location::current());
  // The same, handing the failure back (error 101, the host's words and how
  // far it got) instead of stopping, for a caller that must repair the file
  // first. Bytes before the failure may have reached the file; the position
  // stays where it was.
  std::optional<Failure> TryWrite(std::span<const std::uint8_t> record);
  // Cuts the file to `byte_length` bytes (or extends it with zeros).
  std::optional<Failure> TryTruncate(std::int64_t byte_length);
  // Waits until what was written (and the length) is on the disk, so that a
  // later step may rely on it after a power cut; a failure is kWrite, 101.
  std::optional<Failure> TrySync();
  void Sync(std::source_location where = std::source_location::current());
  void Seek(std::int64_t record_index, std::source_location where = std::source_location::current());
  // The file's length in bytes, as the host reports it now.
  std::int64_t ByteSize(std::source_location where = std::source_location::current());
  std::int64_t Position() const { return position_; }
  // The host descriptor, for advisory locks on files shared with other programs.
  int Descriptor() const { return fd_; }
  void Close(std::source_location where = std::source_location::current());

 private:
  std::optional<Failure> TryOpenWith(std::string_view dos_name, std::size_t record_size, int flags);
  void RequireOpen(std::source_location where) const;
  void DropBuffer();

  int fd_ = -1;
  std::string name_;
  std::size_t record_size_ = 1;
  std::int64_t position_ = 0;               // logical position in bytes
  std::int64_t length_ = -1;                // cached length while only reading; -1 unknown
  std::unique_ptr<std::uint8_t[]> buffer_;  // the read-ahead, kReadAhead bytes once allocated
  std::size_t buffer_size_ = 0;             // bytes of it read from the file
  std::vector<std::uint8_t> straddle_;      // a record that crosses the end of the read-ahead
  std::int64_t buffer_start_ = 0;           // file offset of buffer_[0]
};

}  // namespace platform
