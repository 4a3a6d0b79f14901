// The host BBS's records, as far as this program reads them.
#pragma once

#include <array>
#include <cstdint>

#include "common/real48.h"
#include "common/record_layout.h"
#include "common/short_string.h"

namespace hobrin {

// status.dat: only the first record is read, only for the user database's
// directory ("user.lst" is appended to it directly).
struct StatusRecord {
  common::ShortString<255> UserDatabasePath;
};
inline constexpr std::size_t kStatusRecordSize = 6253;

// user.lst, one record per user numbered from 0: the caller's running totals.
struct UserRecord {
  common::Real48 UploadK;    // kilobytes uploaded in total
  common::Real48 DownloadK;  // kilobytes downloaded in total
};
inline constexpr std::size_t kUserRecordSize = 585;

}  // namespace hobrin

BBS_RECORD_LAYOUT(hobrin::StatusRecord, hobrin::kStatusRecordSize,
                  common::At(814, &hobrin::StatusRecord::UserDatabasePath));
BBS_RECORD_LAYOUT(hobrin::UserRecord, hobrin::kUserRecordSize, common::At(452, &hobrin::UserRecord::UploadK),
                  common::At(458, &hobrin::UserRecord::DownloadK));
