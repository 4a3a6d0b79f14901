// The input form of the targets that need several files at once: a run of
// sections, each a tag byte, a 16-bit little-endian length and that many
// bytes. A length past the end takes what is left, so every input means
// something. The seed generator writes the same form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct Section {
  char tag;
  std::string bytes;
};

std::vector<Section> ParseSections(std::string_view input);
std::string SectionBytes(char tag, std::string_view bytes);

// The first section of `tag`, or nothing.
const Section* FindSection(const std::vector<Section>& sections, char tag);

}  // namespace fuzz
