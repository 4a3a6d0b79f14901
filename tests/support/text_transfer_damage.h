// Record files as a text-mode transfer leaves them (every LF turned into
// CR LF), for the tests of how the checks and the runs tell that damage.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "fixtures/support/file_bytes.h"

namespace testsupport {

inline std::string AsTextTransferred(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

inline void TransferAsText(const std::filesystem::path& file) {
  fixtures::WriteFile(file, AsTextTransferred(fixtures::ReadFile(file)));
}

// Appends a record beginning with as many LF bytes as make the file's LFs a
// whole number of records: the transfer then leaves whole records behind.
inline void AppendLfsToWholeRecords(const std::filesystem::path& file, std::size_t record) {
  const std::string bytes = fixtures::ReadFile(file);
  const auto lfs = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  const std::size_t more = record - lfs % record;
  fixtures::WriteFile(file, bytes + std::string(more, '\n') + std::string(record - more, 'x'));
}

// "{dir}" in a test case's texts and variables stands for the scratch
// folder, whose name the case cannot know.
inline std::string PlacedIn(std::string text, const std::filesystem::path& dir) {
  for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir.string());
  return text;
}

}  // namespace testsupport
