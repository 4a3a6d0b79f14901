#include "hobrin/core/settings_block.h"

#include <algorithm>
#include <string_view>

namespace hobrin {
namespace {

// The block as shipped. Built at compile time (consteval: the builder never
// exists in the program), so the only copy of the marker in the executable is
// the block itself, in initialised data, where configuration finds it.
consteval std::array<std::uint8_t, kSettingsBlockSize> ShippedBlock() {
  std::array<std::uint8_t, kSettingsBlockSize> b{};
  auto put = [&b](std::size_t at, std::string_view text) {
    b[at] = static_cast<std::uint8_t>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) b[at + 1 + i] = static_cast<std::uint8_t>(text[i]);
  };
  put(0, "I.D-AREA");
  put(45, "C:\\FD\\");
  put(301, "C:\\BBS\\");
  put(557, "door.sys");
  return b;
}

// The marker, each byte stored one higher and read through volatile, so the
// compiler cannot rebuild the plain marker as a constant somewhere else.
volatile const std::uint8_t kShiftedMarker[kMarkerSize] = {9, 'J', '/', 'E', '.', 'B', 'S', 'F', 'B'};

std::array<std::uint8_t, kMarkerSize> Marker() {
  std::array<std::uint8_t, kMarkerSize> m{};
  for (std::size_t i = 0; i < kMarkerSize; ++i) m[i] = static_cast<std::uint8_t>(kShiftedMarker[i] - 1);
  return m;
}

}  // namespace

// Writable data that configuration patches in the executable file.
[[gnu::used]] alignas(16) std::array<std::uint8_t, kSettingsBlockSize> g_settings_block_image = ShippedBlock();

SettingsBlock LoadedSettings() { return common::Decode<SettingsBlock>(g_settings_block_image); }

std::array<std::uint8_t, kSettingsBlockSize> SettingsBlockBytes(const SettingsBlock& block) {
  std::array<std::uint8_t, kSettingsBlockSize> bytes{};
  common::Encode(block, bytes);
  return bytes;
}

std::ptrdiff_t FindSettingsBlock(std::span<const std::uint8_t> executable) {
  const auto marker = Marker();
  const auto it = std::search(executable.begin(), executable.end(), marker.begin(), marker.end());
  if (it == executable.end() || executable.end() - it < static_cast<std::ptrdiff_t>(kSettingsBlockSize)) return -1;
  return it - executable.begin();
}

}  // namespace hobrin
