// FBOARDS.DAT read as the file list reads it: one AreaRecord per whole
// record, the end found exactly where the bytes end, every string within its
// field, and the listing name formed from it no longer than its parts allow.
#include <filesystem>

#include "fixtures/support/file_bytes.h"
#include "fuzz/support/fuzz_check.h"
#include "platform/record_file.h"
#include "quorvane/core/area_reader.h"
#include "quorvane/core/area_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kSize = common::RecordSize<quorvane::AreaRecord>();
  const auto file = fuzz::WorkDir() / "FBOARDS.DAT";
  fixtures::WriteFile(file, fuzz::AsText(data, size));

  platform::RecordFile table;
  fuzz::Check(!table.TryOpenReadOnly(file.string(), kSize), "the table opens");
  std::size_t read = 0;
  quorvane::AreaRecord area;
  const bool failed = fuzz::RaisesRunError([&] {
    while (!table.Eof()) {
      quorvane::ReadRecord(table, area);
      const std::uint8_t* at = data + read * kSize;
      fuzz::Check(area.AreaName.size() <= 39 && area.AreaName.size() == std::min<std::size_t>(at[0], 39),
                  "AreaName within its field");
      fuzz::Check(area.DirName.size() <= 8 && area.DirName.size() == std::min<std::size_t>(at[40], 8),
                  "DirName within its field");
      fuzz::Check(area.AreaPath.size() <= 78 && area.AreaPath.size() == std::min<std::size_t>(at[49], 78),
                  "AreaPath within its field");
      fuzz::Check(area.AreaPath.view() == fuzz::AsText(at + 50, area.AreaPath.size()), "AreaPath as stored");
      fuzz::Check(area.SecurityLevel == at[128], "SecurityLevel as stored");
      const std::string dir_name = area.AreaPath.str() + area.DirName.str() + ".DIR";
      fuzz::Check(dir_name.size() <= 78 + 8 + 4, "a listing name fits its parts");
      ++read;
    }
    table.Close();
  });
  // A record cut short by the end is the one failure, and only after every
  // whole record before it was read.
  fuzz::Check(failed == (size % kSize != 0), "only a cut record fails");
  fuzz::Check(read == size / kSize, "every whole record is read, none twice");
  return 0;
}
