#include "quorvane/app/command_words.h"

#include <array>
#include <optional>
#include <string_view>

#include "common/escaped_text.h"

namespace quorvane {
namespace {

struct ExportWord {
  std::string_view word;
  std::string ExportFiles::*file;
  bool names_a_file = true;
};

constexpr std::array<ExportWord, 6> kWords = {{
    {"--html", &ExportFiles::html},
    {"--json", &ExportFiles::json},
    {"--utf8", &ExportFiles::utf8_text},
    {"--atom", &ExportFiles::atom},
    {"--title", &ExportFiles::page_title, false},
    {"--page-url", &ExportFiles::page_url, false},
}};

const ExportWord* WordOf(std::string_view word) {
  for (const ExportWord& w : kWords)
    if (word == w.word || (word.starts_with(w.word) && word.size() > w.word.size() && word[w.word.size()] == '='))
      return &w;
  return nullptr;
}

// A file argument that is surely a slip: a word of these, the run mode, or
// the check.
bool TakenForAFile(std::string_view next) {
  return next.empty() || WordOf(next) != nullptr || next == "AUTO" || next == "auto" || next == "--check";
}

// `w` without its file or text: none after its "=" (`after_equals`), or no
// word after it.
CommandWordsProblem Missing(const ExportWord& w, bool after_equals) {
  const std::string word(w.word);
  if (after_equals) return CommandWordsProblem{word + (w.names_a_file ? "= names no file" : "= gives no text")};
  return CommandWordsProblem{
      word + (w.names_a_file ? " needs a file: " + word + " FILE" : " needs its text: " + word + " TEXT")};
}

// Why `value` cannot be taken for `w` beside the words read so far.
std::optional<CommandWordsProblem> Refusal(const ExportWord& w, const std::string& value, const ExportFiles& exports) {
  if (!(exports.*(w.file)).empty()) return CommandWordsProblem{std::string(w.word) + " is given twice"};
  for (const ExportWord& other : kWords) {
    if (!w.names_a_file || !other.names_a_file) continue;
    const std::string& taken = exports.*(other.file);
    if (!taken.empty() && SameFileForTheBbs(taken, value))
      return CommandWordsProblem{std::string(w.word) + " and " + std::string(other.word) + " name one file, " +
                                 common::EscapeControlBytes(value)};
  }
  // The address goes into the feed's links: a web address, never a script.
  if (w.file == &ExportFiles::page_url && !value.starts_with("https://") && !value.starts_with("http://"))
    return CommandWordsProblem{"--page-url takes the page's web address, http:// or https://: " +
                               common::EscapeControlBytes(value)};
  return std::nullopt;
}

}  // namespace

std::variant<ExportFiles, CommandWordsProblem> ReadExportWords(std::span<const std::string_view> words) {
  ExportFiles exports;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    const ExportWord* w = WordOf(word);
    if (w == nullptr) continue;  // AUTO, or a word that means nothing here
    std::string file;
    if (word.size() > w->word.size()) {
      file = std::string(word.substr(w->word.size() + 1));
      if (file.empty()) return Missing(*w, true);
    } else {
      if (i + 1 >= words.size() || TakenForAFile(words[i + 1])) return Missing(*w, false);
      file = std::string(words[++i]);
    }
    if (auto refusal = Refusal(*w, file, exports)) return std::move(*refusal);
    exports.*(w->file) = std::move(file);
  }
  return exports;
}

}  // namespace quorvane
