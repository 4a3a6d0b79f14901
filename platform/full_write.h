// Writing a whole buffer to a descriptor, for every writer of the layer.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace platform {

// Writes all `size` bytes; returns 0, the errno of the failure, or -1 for a
// write that wrote nothing and gave no reason. A write that makes no
// progress, or keeps being interrupted, is a failed write, so a full disk
// that answers 0 (or an errno left over from an earlier call) cannot keep
// the program spinning.
int WriteFully(int fd, const void* data, std::size_t size);
// The same at a file offset (pwrite), telling in *written how many bytes
// went out before a failure.
int WriteFullyAt(int fd, const void* data, std::size_t size, off_t offset, std::size_t* written);

// The reason to show for a result of WriteFully.
const char* WriteFailureReason(int result);

}  // namespace platform
