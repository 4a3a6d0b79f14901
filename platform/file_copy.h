// Copying the bytes of one open file into another. The kernel copies them
// itself (copy_file_range), which spares a read into the program and a
// write back; where the kernel or a file system refuses that (two file
// systems, an old kernel, a network share), through a buffer of ours.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/failure.h"

namespace platform {

struct CopyEnd {
  int fd;
  std::string_view name;  // as messages name the file
};

// Appends `size` bytes of `from`, read from `from_offset` on, to `to` at its
// current offset. The failure names the file at fault: `from` for a read
// that fails or finds fewer bytes (kRead, 100), `to` for a write (kWrite,
// 101, as TextOutput's).
std::optional<Failure> AppendFileBytes(CopyEnd from, off_t from_offset, std::uint64_t size, CopyEnd to);

}  // namespace platform
