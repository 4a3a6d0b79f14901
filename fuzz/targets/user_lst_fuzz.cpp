// user.lst: every whole record read in order, and one record sought by the
// number the last byte gives, as a call seeks the caller's. The two totals
// come from their offsets, convert to finite numbers and to whole bytes.
#include <cmath>

#include "common/real48.h"
#include "common/record_layout.h"
#include "fixtures/support/file_bytes.h"
#include "fuzz/support/fuzz_check.h"
#include "hobrin/core/bbs_records.h"
#include "platform/record_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kSize = hobrin::kUserRecordSize;
  const auto file = fuzz::WorkDir() / "user.lst";
  fixtures::WriteFile(file, fuzz::AsText(data, size));
  platform::RecordFile users;
  fuzz::Check(!users.TryOpenReadOnly(file.string(), kSize), "user.lst opens");
  const std::size_t records = size / kSize;
  std::array<std::uint8_t, kSize> record{};
  const auto check_record = [&](std::size_t n) {
    const hobrin::UserRecord user = common::Decode<hobrin::UserRecord>(record);
    fuzz::Check(std::equal(user.UploadK.bytes.begin(), user.UploadK.bytes.end(), data + n * kSize + 452),
                "UploadK from offset 452");
    fuzz::Check(std::equal(user.DownloadK.bytes.begin(), user.DownloadK.bytes.end(), data + n * kSize + 458),
                "DownloadK from offset 458");
    for (const auto& total : {user.UploadK, user.DownloadK}) {
      const double k = common::Real48ToDouble(total);
      fuzz::Check(std::isfinite(k), "a total is a finite number");
      (void)common::RoundToLongint(k * 1024.0);
    }
  };
  std::size_t read = 0;
  fuzz::RaisesRunError([&] {
    while (!users.Eof()) {
      users.Read(record);
      check_record(read++);
    }
  });
  fuzz::Check(read == records, "every whole record is read once");

  const std::int64_t wanted = size ? static_cast<std::int64_t>(data[size - 1] % (records + 2)) : 0;
  const bool failed = fuzz::RaisesRunError([&] {
    users.Seek(wanted);
    users.Read(record);
  });
  fuzz::Check(failed == (wanted >= static_cast<std::int64_t>(records)), "a record past the end is error 100");
  if (!failed) check_record(static_cast<std::size_t>(wanted));
  return 0;
}
