// status.dat read as a call reads it: only a whole first record is read,
// and the user directory it gives is the short string at 814, within its
// 255 characters, exactly as stored.
#include "fixtures/support/file_bytes.h"
#include "fuzz/support/fuzz_check.h"
#include "hobrin/core/bbs_records.h"
#include "hobrin/core/caller_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fixtures::WriteFile(fuzz::WorkDir() / "status.dat", fuzz::AsText(data, size));
  std::string user_dir;
  const bool failed = fuzz::RaisesRunError([&] { user_dir = hobrin::ReadStatusFile(fuzz::WorkDir().string() + "/"); });
  fuzz::Check(failed == (size < hobrin::kStatusRecordSize), "only a status.dat shorter than a record fails");
  if (failed) return 0;
  fuzz::Check(user_dir.size() == data[814], "the user directory has its stored length");
  fuzz::Check(user_dir == fuzz::AsText(data + 815, data[814]), "the user directory as stored");
  return 0;
}
