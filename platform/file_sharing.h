// Opening record files so that the host BBS, the mailer and other copies of
// our programs can keep using them at the same time.
#pragma once

#include <cstdint>

namespace platform {

// The DOS open modes the record files are opened with: read and write access
// in compatibility sharing, and the same with other processes allowed to read
// and write (deny none).
inline constexpr std::uint8_t kOpenReadWriteCompatible = 0x02;
inline constexpr std::uint8_t kOpenReadWriteDenyNone = 0x42;

// True when files can be opened shared. A POSIX host never excludes other
// processes from an open file, so sharing is always there.
bool DetectFileSharing();

// The process-wide mode of every record file opened from here on. On POSIX
// both modes open the file for reading and writing without excluding anyone.
void SetRecordFileOpenMode(std::uint8_t mode);
std::uint8_t RecordFileOpenMode();

}  // namespace platform
