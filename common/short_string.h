// Length-prefixed text of at most N characters stored in N+1 bytes, the
// form of every text field in the record files we read and write.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace common {

template <std::size_t N>
class ShortString {
  static_assert(N >= 1 && N <= 255, "a short string holds 1 to 255 characters");

 public:
  static constexpr std::size_t kCapacity = N;
  static constexpr std::size_t kStoredSize = N + 1;

  constexpr ShortString() = default;
  constexpr ShortString(std::string_view text) { assign(text); }  // NOLINT: plain assignment reads best

  // Keeps the first N characters. Bytes past the new length stay as they
  // were, so a field read from disk and assigned again keeps its tail.
  constexpr ShortString& assign(std::string_view text) {
    const std::size_t n = std::min(text.size(), N);
    bytes_[0] = static_cast<std::uint8_t>(n);
    for (std::size_t i = 0; i < n; ++i) bytes_[i + 1] = static_cast<std::uint8_t>(text[i]);
    return *this;
  }
  constexpr ShortString& operator=(std::string_view text) { return assign(text); }

  // A length byte above the capacity is damage; we never read past the field.
  constexpr std::size_t size() const { return std::min<std::size_t>(bytes_[0], N); }
  constexpr bool empty() const { return size() == 0; }
  std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.data() + 1), size()}; }
  std::string str() const { return std::string(view()); }

  // Stored form: length byte, then the N character bytes as held.
  constexpr const std::array<std::uint8_t, N + 1>& stored() const { return bytes_; }
  constexpr std::array<std::uint8_t, N + 1>& stored() { return bytes_; }

  friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<std::uint8_t, N + 1> bytes_{};
};

}  // namespace common
