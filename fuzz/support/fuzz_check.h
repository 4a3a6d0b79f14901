// What every fuzz target needs: a failed invariant is a finding (it aborts,
// so libFuzzer keeps the input), a run-time error caught as the stop it is,
// and a private folder for files the readers open.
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

// Runs `body`; true when it stopped with a failure (platform::RunFailure),
// which is caught here unreported, as a program's main would catch it.
bool RaisesRunError(const std::function<void()>& body);

// A folder of this process (a fixtures::ScratchDir, memory-backed when the
// host has it), made on first use and removed at exit. Files go in and out
// of it with fixtures::WriteFile and fixtures::ReadFile.
const std::filesystem::path& WorkDir();

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}
inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace fuzz
