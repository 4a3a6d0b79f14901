#include "fuzz/support/sections.h"

#include <algorithm>

namespace fuzz {

std::vector<Section> ParseSections(std::string_view input) {
  std::vector<Section> out;
  std::size_t i = 0;
  while (i < input.size()) {
    const char tag = input[i++];
    std::size_t length = 0;
    if (i < input.size()) length = static_cast<unsigned char>(input[i++]);
    if (i < input.size()) length |= static_cast<std::size_t>(static_cast<unsigned char>(input[i++])) << 8;
    length = std::min(length, input.size() - i);
    out.push_back({tag, std::string(input.substr(i, length))});
    i += length;
  }
  return out;
}

std::string SectionBytes(char tag, std::string_view bytes) {
  const std::size_t n = std::min<std::size_t>(bytes.size(), 0xFFFF);
  std::string out;
  out += tag;
  out += static_cast<char>(n & 0xFF);
  out += static_cast<char>(n >> 8);
  out.append(bytes.substr(0, n));
  return out;
}

const Section* FindSection(const std::vector<Section>& sections, char tag) {
  for (const Section& s : sections)
    if (s.tag == tag) return &s;
  return nullptr;
}

}  // namespace fuzz
