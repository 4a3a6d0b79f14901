// The settings block scan over an executable's bytes: the block found starts
// at the first marker, lies wholly inside the file, decodes with every string
// within its field, and patching it changes nothing outside those 833 bytes
// (patching it with itself changes nothing at all).
#include <algorithm>
#include <vector>

#include "fuzz/support/fuzz_check.h"
#include "hobrin/app/executable_settings.h"
#include "hobrin/core/settings_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> executable(data, data + size);
  static const std::uint8_t kMarker[] = {8, 'I', '.', 'D', '-', 'A', 'R', 'E', 'A'};
  const auto first = std::search(executable.begin(), executable.end(), std::begin(kMarker), std::end(kMarker));
  const std::ptrdiff_t at = hobrin::FindSettingsBlock(executable);
  if (first == executable.end() || executable.end() - first < static_cast<std::ptrdiff_t>(hobrin::kSettingsBlockSize)) {
    fuzz::Check(at == -1, "no whole block after the first marker: none found");
    return 0;
  }
  fuzz::Check(at == first - executable.begin(), "the block starts at the first marker");

  const auto block = common::Decode<hobrin::SettingsBlock>(
      std::span<const std::uint8_t>(executable).subspan(static_cast<std::size_t>(at), hobrin::kSettingsBlockSize));
  fuzz::Check(block.Marker == "I.D-AREA", "the marker decodes as the marker");
  for (const auto* s : {&block.FdPath, &block.BbsPath, &block.DropFileName})
    fuzz::Check(s->size() <= 255, "within 255");

  std::vector<std::uint8_t> same = executable;
  fuzz::Check(hobrin::PatchSettingsBlock(same, block) && same == executable,
              "patching the block with itself changes nothing");

  hobrin::SettingsBlock changed = block;
  changed.FdPath = "D:\\MAIL\\FD\\";
  changed.BbsPath = std::string(255, 'B');
  std::vector<std::uint8_t> patched = executable;
  fuzz::Check(hobrin::PatchSettingsBlock(patched, changed), "a found block can be patched");
  fuzz::Check(patched.size() == executable.size(), "patching keeps the file's length");
  const auto begin = static_cast<std::size_t>(at), end = begin + hobrin::kSettingsBlockSize;
  for (std::size_t i = 0; i < patched.size(); ++i)
    if (i < begin || i >= end) fuzz::Check(patched[i] == executable[i], "patching changes only the block");
  fuzz::Check(hobrin::FindSettingsBlock(patched) == at, "the patched block is found where it was");
  return 0;
}
