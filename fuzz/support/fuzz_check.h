// What every fuzz target needs: a failed invariant is a finding (it aborts,
// so libFuzzer keeps the input), a run-time error can be caught instead of
// ending the process, and a private folder for files the readers open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

// Aborts with `what` when `ok` is false.
void Check(bool ok, std::string_view what);

// Runs `body`; true when it ended in the run-time error report, which is
// caught here instead of ending the process (its texts are still printed).
bool RaisesRunError(const std::function<void()>& body);

// A folder of this process, made on first use and removed at exit.
const std::filesystem::path& WorkDir();
void WriteFile(const std::filesystem::path& file, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& file);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}
inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace fuzz
