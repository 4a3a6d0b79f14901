// FList.cnf: read through the program's own start-up read, saved again.
// Every string is within its field, the record comes back byte for byte
// (reserved bytes and string tails included), and a save is 210 bytes.
#include <filesystem>

#include "common/record_layout.h"
#include "fixtures/support/file_bytes.h"
#include "fuzz/support/fuzz_check.h"
#include "quorvane/core/list_settings.h"

namespace {

template <std::size_t N>
void CheckField(const common::ShortString<N>& s, std::uint8_t length_byte, const char* what) {
  fuzz::Check(s.size() <= N, what);
  fuzz::Check(s.size() == std::min<std::size_t>(length_byte, N), what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // FList.cnf is always in the current directory: the work folder, for this
  // input only (libFuzzer writes its corpus relative to the process's own).
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(fuzz::WorkDir());
  struct Back {
    const std::filesystem::path& to;
    ~Back() { std::filesystem::current_path(to); }
  } back{previous};
  constexpr std::size_t kSize = common::RecordSize<quorvane::ListSettings>();
  fixtures::WriteFile("FList.cnf", fuzz::AsText(data, size));

  quorvane::ListSettings s;
  bool loaded = false;
  const bool failed = fuzz::RaisesRunError([&] { loaded = quorvane::LoadSettings(s); });
  // A file shorter than one record is the one failure there is.
  fuzz::Check(failed == (size < kSize), "only a short FList.cnf fails to load");
  if (failed) return 0;
  fuzz::Check(loaded, "an FList.cnf that exists loads");

  CheckField(s.BoardsPath, data[0], "BoardsPath within its field");
  CheckField(s.HeaderFile, data[41], "HeaderFile within its field");
  CheckField(s.ClrListPath, data[92], "ClrListPath within its field");
  CheckField(s.MsgListPath, data[133], "MsgListPath within its field");
  fuzz::Check(s.NewFileDays == data[174], "NewFileDays as stored");

  fuzz::Check(!fuzz::RaisesRunError([&] { quorvane::SaveSettings(s); }), "the settings can be saved");
  const std::string saved = fixtures::ReadFile("FList.cnf");
  fuzz::Check(saved.size() == kSize, "a saved FList.cnf is 210 bytes");
  fuzz::Check(saved == fuzz::AsText(data, kSize), "a save gives back the record read, every byte of it");
  return 0;
}
