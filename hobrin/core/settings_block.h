// The program's settings: a fixed block inside its own executable, loaded
// with it, so the program needs no other file to start.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/record_layout.h"
#include "common/short_string.h"

namespace hobrin {

inline constexpr std::size_t kSettingsBlockSize = 833;
inline constexpr std::size_t kMarkerSize = 9;  // length byte and eight characters

struct SettingsBlock {
  common::ShortString<8> Marker;
  std::array<std::uint8_t, 36> Filler{};
  common::ShortString<255> FdPath;          // FrontDoor directory, ends with a backslash
  common::ShortString<255> BbsPath;         // host BBS directory, holds status.dat
  common::ShortString<255> DropFileName;    // caller data are read only when it is "door.sys"
  std::array<std::uint8_t, 20> Reserved{};  // kept exactly as found
};

// The block as the running program was loaded with it from its executable.
// Read once at the start and handed to what uses it.
SettingsBlock LoadedSettings();

// The 833 bytes of `block`, for writing into an executable.
std::array<std::uint8_t, kSettingsBlockSize> SettingsBlockBytes(const SettingsBlock& block);
// Where the block starts in the bytes of an executable: the first place that
// holds the marker; -1 when the marker is not there.
std::ptrdiff_t FindSettingsBlock(std::span<const std::uint8_t> executable);

}  // namespace hobrin

// clang-format off
BBS_RECORD_LAYOUT(hobrin::SettingsBlock, hobrin::kSettingsBlockSize,
                  common::At(0, &hobrin::SettingsBlock::Marker),
                  common::At(9, &hobrin::SettingsBlock::Filler),
                  common::At(45, &hobrin::SettingsBlock::FdPath),
                  common::At(301, &hobrin::SettingsBlock::BbsPath),
                  common::At(557, &hobrin::SettingsBlock::DropFileName),
                  common::At(813, &hobrin::SettingsBlock::Reserved));
// clang-format on
