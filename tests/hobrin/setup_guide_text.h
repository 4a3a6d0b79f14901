// The setup guide's own text, for the tests that run what it says as it
// says it: its parts, its shell blocks and its scripts, and the guide's
// example places swapped for a test's.
#pragma once

#include <string>
#include <vector>

#include "fixtures/support/file_bytes.h"
#include "tests/support/run_program.h"

namespace guidetest {

inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The text of docs/setup.md from the line `from` up to the line `to`;
// empty when the guide has no `from`.
inline std::string GuidePart(const std::string& from, const std::string& to) {
  const std::string guide = fixtures::ReadFile(testsupport::SourceDir() / "docs" / "setup.md");
  const std::size_t start = guide.find(from);
  if (start == std::string::npos) return "";
  return guide.substr(start, guide.find(to, start) - start);
}

// The script block of the guide that starts with `first_lines`.
inline std::string GuideScript(const std::string& first_lines) { return GuidePart(first_lines, "```"); }

// The ```sh blocks of a part of the guide, in order.
inline std::vector<std::string> ShellBlocks(const std::string& part) {
  std::vector<std::string> blocks;
  for (std::size_t at = part.find("```sh\n"); at != std::string::npos; at = part.find("```sh\n", at)) {
    at += 6;
    const std::size_t end = part.find("```", at);
    blocks.push_back(part.substr(at, end - at));
    at = end + 3;
  }
  return blocks;
}

}  // namespace guidetest
