// A program's output or a screen taken apart by lines, for tests that look
// for one line among many.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// The lines of `text`, LF-separated; a last LF ends a line rather than
// starting an empty one.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace testsupport
