// Record layouts written once, as tables of (member, offset). Every reader
// and writer of a fixed-size record goes through Decode and Encode, so no
// offset appears anywhere else. Encode writes only the listed fields, so
// bytes a layout does not name are carried as they were in the buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <tuple>

#include "common/le_fields.h"
#include "common/real48.h"
#include "common/short_string.h"

namespace common {

// How one field type sits in the file.
template <class T>
struct FieldCodec;

template <>
struct FieldCodec<std::uint8_t> {
  static constexpr std::size_t kSize = 1;
  static void Read(const std::uint8_t* p, std::uint8_t& v) { v = *p; }
  static void Write(std::uint8_t* p, std::uint8_t v) { *p = v; }
};
template <>
struct FieldCodec<std::uint16_t> {
  static constexpr std::size_t kSize = 2;
  static void Read(const std::uint8_t* p, std::uint16_t& v) { v = GetU16(p); }
  static void Write(std::uint8_t* p, std::uint16_t v) { PutU16(p, v); }
};
template <>
struct FieldCodec<std::int16_t> {
  static constexpr std::size_t kSize = 2;
  static void Read(const std::uint8_t* p, std::int16_t& v) { v = GetI16(p); }
  static void Write(std::uint8_t* p, std::int16_t v) { PutI16(p, v); }
};
template <>
struct FieldCodec<std::int32_t> {
  static constexpr std::size_t kSize = 4;
  static void Read(const std::uint8_t* p, std::int32_t& v) { v = GetI32(p); }
  static void Write(std::uint8_t* p, std::int32_t v) { PutI32(p, v); }
};
template <>
struct FieldCodec<std::uint32_t> {
  static constexpr std::size_t kSize = 4;
  static void Read(const std::uint8_t* p, std::uint32_t& v) { v = GetU32(p); }
  static void Write(std::uint8_t* p, std::uint32_t v) { PutU32(p, v); }
};
template <std::size_t N>
struct FieldCodec<ShortString<N>> {
  static constexpr std::size_t kSize = N + 1;
  static void Read(const std::uint8_t* p, ShortString<N>& v) { std::memcpy(v.stored().data(), p, kSize); }
  static void Write(std::uint8_t* p, const ShortString<N>& v) { std::memcpy(p, v.stored().data(), kSize); }
};
// Raw bytes carried unchanged (reserved areas, fixed character fields).
template <std::size_t N>
struct FieldCodec<std::array<std::uint8_t, N>> {
  static constexpr std::size_t kSize = N;
  static void Read(const std::uint8_t* p, std::array<std::uint8_t, N>& v) { std::memcpy(v.data(), p, N); }
  static void Write(std::uint8_t* p, const std::array<std::uint8_t, N>& v) { std::memcpy(p, v.data(), N); }
};
template <>
struct FieldCodec<Real48> {
  static constexpr std::size_t kSize = 6;
  static void Read(const std::uint8_t* p, Real48& v) { std::memcpy(v.bytes.data(), p, 6); }
  static void Write(std::uint8_t* p, const Real48& v) { std::memcpy(p, v.bytes.data(), 6); }
};

template <class Record, class T>
struct Field {
  T Record::*member;
  std::size_t offset;
  static constexpr std::size_t kSize = FieldCodec<T>::kSize;
};

template <class Record, class T>
constexpr Field<Record, T> At(std::size_t offset, T Record::*member) {
  return {member, offset};
}

template <class Record, class... Fields>
struct Layout {
  std::size_t size;
  std::tuple<Fields...> fields;

  // Every field lies inside the record and no two overlap.
  constexpr bool Valid() const {
    std::array<std::size_t, sizeof...(Fields)> begin{}, end{};
    std::size_t i = 0;
    std::apply([&](const auto&... f) { ((begin[i] = f.offset, end[i] = f.offset + f.kSize, ++i), ...); }, fields);
    for (std::size_t a = 0; a < i; ++a) {
      if (end[a] > size) return false;
      for (std::size_t b = a + 1; b < i; ++b)
        if (begin[a] < end[b] && begin[b] < end[a]) return false;
    }
    return true;
  }
};

template <class Record, class... Fields>
constexpr Layout<Record, Fields...> MakeLayout(std::size_t size, Fields... fields) {
  return {size, {fields...}};
}

// Each record type specialises this next to its definition.
template <class Record>
inline constexpr auto kLayout = nullptr;

template <class Record>
constexpr std::size_t RecordSize() {
  return kLayout<Record>.size;
}

template <class Record>
void Decode(std::span<const std::uint8_t> bytes, Record& out) {
  std::apply(
      [&](const auto&... f) {
        (FieldCodec<std::remove_cvref_t<decltype(out.*(f.member))>>::Read(bytes.data() + f.offset, out.*(f.member)),
         ...);
      },
      kLayout<Record>.fields);
}

template <class Record>
Record Decode(std::span<const std::uint8_t> bytes) {
  Record r{};
  Decode(bytes, r);
  return r;
}

template <class Record>
void Encode(const Record& in, std::span<std::uint8_t> bytes) {
  std::apply(
      [&](const auto&... f) {
        (FieldCodec<std::remove_cvref_t<decltype(in.*(f.member))>>::Write(bytes.data() + f.offset, in.*(f.member)),
         ...);
      },
      kLayout<Record>.fields);
}

}  // namespace common

// Declares the layout of a record type; checks it at compile time.
#define BBS_RECORD_LAYOUT(Record, ...)                                                     \
  template <>                                                                              \
  inline constexpr auto common::kLayout<Record> = common::MakeLayout<Record>(__VA_ARGS__); \
  static_assert(common::kLayout<Record>.Valid(), #Record " layout overlaps or overflows")
