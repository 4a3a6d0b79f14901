// The command-line words that ask for exports: --html FILE, --json FILE and
// --utf8 FILE (also --html=FILE and so on), and --title TEXT for the page,
// in any order and combination,
// anywhere among the other words. FILE is a host path. Every other word
// keeps its meaning (AUTO) or is ignored, as always.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "quorvane/core/export_files.h"

namespace quorvane {

// What is wrong with the words, for the one usage line.
struct CommandWordsProblem {
  std::string text;
};

// The exports asked for, or the problem: a word without its file (none
// follows, or what follows is another word of these or AUTO), a word given
// twice, or two words naming one file.
// `words` are the command line's after the program's name.
std::variant<ExportFiles, CommandWordsProblem> ReadExportWords(std::span<const std::string_view> words);

}  // namespace quorvane
