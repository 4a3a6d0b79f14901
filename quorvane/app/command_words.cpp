#include "quorvane/app/command_words.h"

#include <array>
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
      if (file.empty())
        return CommandWordsProblem{std::string(w->word) + (w->names_a_file ? "= names no file" : "= gives no text")};
    } else {
      if (i + 1 >= words.size() || TakenForAFile(words[i + 1]))
        return CommandWordsProblem{std::string(w->word) + (w->names_a_file ? " needs a file: " : " needs its text: ") +
                                   std::string(w->word) + (w->names_a_file ? " FILE" : " TEXT")};
      file = std::string(words[++i]);
    }
    std::string& slot = exports.*(w->file);
    if (!slot.empty()) return CommandWordsProblem{std::string(w->word) + " is given twice"};
    for (const ExportWord& other : kWords) {
      if (!w->names_a_file || !other.names_a_file) continue;
      const std::string& taken = exports.*(other.file);
      if (!taken.empty() && SameFileForTheBbs(taken, file))
        return CommandWordsProblem{std::string(w->word) + " and " + std::string(other.word) + " name one file, " +
                                   common::EscapeControlBytes(file)};
    }
    // The address goes into the feed's links: a web address, never a script.
    if (w->file == &ExportFiles::page_url && !file.starts_with("https://") && !file.starts_with("http://"))
      return CommandWordsProblem{"--page-url takes the page's web address, http:// or https://: " +
                                 common::EscapeControlBytes(file)};
    slot = std::move(file);
  }
  return exports;
}

}  // namespace quorvane
