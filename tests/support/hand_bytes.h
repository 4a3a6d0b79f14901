// Records written byte by byte by hand, independent of the layout tables,
// so that a wrong offset in a table cannot pass because the fixtures write
// test files with the same table the programs read them with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "common/record_layout.h"

namespace testsupport {

// What the bytes no field holds are painted with.
inline constexpr std::uint8_t kUnusedByte = 0xEE;

inline std::vector<std::uint8_t> Painted(std::size_t size) { return std::vector<std::uint8_t>(size, kUnusedByte); }

inline void Put(std::vector<std::uint8_t>& b, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
  for (std::uint8_t v : bytes) b.at(at++) = v;
}

// A short string: its length byte, then the characters.
inline void PutText(std::vector<std::uint8_t>& b, std::size_t at, const char* text) {
  std::size_t n = 0;
  while (text[n]) ++n;
  b.at(at) = static_cast<std::uint8_t>(n);
  for (std::size_t i = 0; i < n; ++i) b.at(at + 1 + i) = static_cast<std::uint8_t>(text[i]);
}

// Writing the decoded record back gives the hand-made bytes unchanged: every
// field lands where it was read from, and the bytes between the fields are
// left alone.
template <typename Record>
void ExpectEncodesBack(const std::vector<std::uint8_t>& hand) {
  const auto record = common::Decode<Record>(hand);
  std::vector<std::uint8_t> fresh = Painted(hand.size());
  common::Encode(record, std::span<std::uint8_t>(fresh));
  for (std::size_t i = 0; i < hand.size(); ++i) {
    if (fresh[i] != hand[i]) {
      EXPECT_EQ(fresh[i], kUnusedByte) << "byte " << i << " written though no field holds it";
    }
  }
  std::vector<std::uint8_t> again = hand;
  common::Encode(record, std::span<std::uint8_t>(again));
  EXPECT_EQ(again, hand);
}

}  // namespace testsupport
