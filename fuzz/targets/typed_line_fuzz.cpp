// Typed lines as configuration mode reads them from a pipe (the terminal's
// editor takes lines by the same rule), and what it would store of each.
// Every CR, LF or CR LF ends a line, whatever key sequence stands before it;
// a line without Esc reads as the plain model reads it; no line holds a
// control byte or more than asked; what would be stored fits the setting
// whole and ends with its separator, and a host path keeps its letter case.
//
// Input: one byte of the most characters a line keeps, then the bytes typed.
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "fuzz/support/fuzz_check.h"
#include "hobrin/app/configuration.h"
#include "platform/keyboard.h"

namespace {

// The typed text cut at its line ends, as the readers cut it.
std::vector<std::string> ModelLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::exchange(line, {}));
      open = false;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    line += c;
    open = true;
  }
  if (open) lines.push_back(line);
  return lines;
}

// A line without key sequences: control bytes dropped, Backspace and DEL
// taking back a character, characters past `max_chars` dropped.
std::string PlainLine(std::string_view typed, std::size_t max_chars, bool* cut) {
  std::string line;
  *cut = false;
  for (char ch : typed) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == 0x08 || c == 0x7F) {
      if (!line.empty()) line.pop_back();
    } else if (c >= 0x20) {
      if (line.size() < max_chars) line += ch;
      else *cut = true;
    }
  }
  return line;
}

void CheckStored(const std::string& line, bool cut) {
  const auto stored = hobrin::StorablePath(line, cut, "c:\\fd\\");
  std::string blank_free = line;
  std::erase(blank_free, ' ');
  if (!stored) {
    fuzz::Check(cut || blank_free.size() + 1 > hobrin::kStoredPathChars,
                "only a path that cannot take its separator within the setting is refused");
    return;
  }
  fuzz::Check(stored->size() <= hobrin::kStoredPathChars, "a stored path fits the setting whole");
  fuzz::Check(stored->find(' ') == std::string::npos, "a stored path holds no blank");
  if (hobrin::IsHostPath(blank_free)) {
    fuzz::Check(stored->back() == '/' || stored->back() == '\\', "a host path ends with a separator");
    fuzz::Check(stored->starts_with(blank_free), "a host path keeps its letter case");
  } else {
    fuzz::Check(stored->back() == '\\', "a stored directory ends with a backslash");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 60000) return 0;  // what a pipe holds without a reader
  const std::size_t max_chars = data[0];
  const std::string_view typed = fuzz::AsText(data + 1, size - 1);
  int p[2];
  fuzz::Check(::pipe(p) == 0, "the target can make a pipe");
  fuzz::Check(::write(p[1], typed.data(), typed.size()) == static_cast<ssize_t>(typed.size()),
              "the typed bytes fit the pipe");
  ::close(p[1]);

  for (const std::string& model : ModelLines(typed)) {
    bool cut = false;
    const std::string line = platform::ReadLineFrom(p[0], max_chars, &cut);
    fuzz::Check(line.size() <= max_chars, "a line keeps at most what was asked");
    for (char c : line) fuzz::Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a line holds no control byte");
    if (model.find('\x1b') == std::string::npos) {
      bool model_cut = false;
      fuzz::Check(line == PlainLine(model, max_chars, &model_cut), "a line without keys reads as typed");
      fuzz::Check(cut == model_cut, "a cut line is told as cut, and only then");
    }
    CheckStored(line, cut);
  }
  bool cut = true;
  fuzz::Check(platform::ReadLineFrom(p[0], max_chars, &cut).empty() && !cut,
              "every line end ended a line: nothing is left after the last");
  ::close(p[0]);
  return 0;
}
