/*
 * Turns the node folders into a map from history record number to the node state naming that
 * record, which CollectCalls then looks up for each BBS call. ReadOpenCalls picks the files by
 * name, ReadOne loads each one and ParseState decides whether its text is a whole state.
 */
#include "hobrin_callers/open_calls.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/ascii_case.h"
#include "common/line_reader.h"
#include "platform/runtime_error.h"

namespace hobrin_callers {
namespace {

namespace fs = std::filesystem;

// A state file is four short numbers; anything much longer is not one.
constexpr std::uintmax_t kMostStateBytes = 4096;

// BBS and .INF alone make seven characters, so a bare bbs.inf passes too, and whatever stands
// between them need not be a number.
bool IsStateFileName(const std::string& name) {
  const std::string upper = common::AsciiUpper(name);
  return upper.size() >= 7 && upper.starts_with("BBS") && upper.ends_with(".INF");
}

void ReadOne(const fs::path& path, OpenCalls& open, std::vector<LeftOut>& left_out) {
  const std::string name = path.string();
  std::error_code ec;
  // The size is asked first so that a huge file with a matching name is never loaded into memory.
  const auto size = fs::file_size(path, ec);
  if (ec) {
    left_out.push_back({name, ec.message()});
    return;
  }
  if (size > kMostStateBytes) {
    left_out.push_back({name, "too long for a state file"});
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    left_out.push_back({name, "it cannot be read"});
    return;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string why;
  // When two files name the same record the one read later replaces the earlier.
  if (const auto state = ParseState(text, name, why)) open[state->RecordIndex] = *state;
  else left_out.push_back({name, why});
}

}  // namespace

std::optional<hobrin::NodeState> ParseState(const std::string& text, const std::string& name, std::string& why) {
  common::StringLineReader reader(text);
  try {
    hobrin::NodeState state = hobrin::ReadNodeState(reader, name);
    // History records count from 0, so a negative index can name no call and is refused like a
    // state cut short.
    if (state.Complete && state.RecordIndex >= 0) return state;
    why = "it holds no whole state (a logon writing it now, or one cut short)";
  } catch (const platform::RunFailure& stop) {
    why = stop.failure().reason.empty() ? "it holds a line that is no number" : stop.failure().reason;
  }
  return std::nullopt;
}

OpenCalls ReadOpenCalls(const std::vector<std::string>& node_folders, std::vector<LeftOut>& left_out) {
  OpenCalls open;
  for (const std::string& folder : node_folders) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
      platform::Failure failure =
          platform::FailureFromErrno(ec.value(), platform::IoOperation::kOpen, folder,
                                     ec.message() + "; --node names the folder a node runs hobrin in");
      // A folder that is not there is a path not found, as DOS has it.
      if (ec.value() == ENOENT || ec.value() == ENOTDIR) failure.error = platform::dos_error::kPathNotFound;
      platform::RunError(std::move(failure));
    }
    std::vector<fs::path> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      if (IsStateFileName(it->path().filename().string()) && it->is_regular_file(ec)) names.push_back(it->path());
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops as if the
    // folder were finished; only this test tells the two apart.
    if (ec) platform::RunError(platform::FailureFromErrno(ec.value(), platform::IoOperation::kRead, folder));
    // Directory order is unspecified; sorting keeps the notes, and the winner for a record named
    // twice, the same from run to run.
    std::sort(names.begin(), names.end());
    for (const auto& path : names) ReadOne(path, open, left_out);
  }
  return open;
}

}  // namespace hobrin_callers
