#include "platform/file_sharing.h"

namespace platform {
namespace {
std::uint8_t open_mode = kOpenReadWriteCompatible;
}  // namespace

bool DetectFileSharing() { return true; }

void SetRecordFileOpenMode(std::uint8_t mode) { open_mode = mode; }
std::uint8_t RecordFileOpenMode() { return open_mode; }

}  // namespace platform
