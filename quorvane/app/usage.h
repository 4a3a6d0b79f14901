// What Quorvane tells about itself without running: --help (also -h) and
// --version, when the first command-line word is exactly one of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

std::string UsageText();
std::string VersionText();
// The text the word asks for; nothing for any other word, which keeps its
// usual meaning (AUTO, or the menu screen).
std::optional<std::string> InfoTextFor(std::string_view first_word);

}  // namespace quorvane
