/*
 * Prepares a scratch installation for a whole-program run and judges the run afterwards.
 * MakeScratchRun lays out the folders, while SafeDosPath and PlaceFixtureFile deal with the paths
 * and files that go into them. After the run, CheckOnlyAllowedChanges compares two snapshots of
 * the tree, and CheckEndedAsReported holds the child's exit code against what it printed. A broken
 * rule ends in Check, which aborts the process.
 */
#include "fuzz/support/program_run.h"

#include <cctype>
#include <cstdio>
#include <exception>

#include "fixtures/support/file_bytes.h"
#include "fuzz/support/fuzz_check.h"

namespace fuzz {

ScratchRun MakeScratchRun(const std::string& program) {
  const std::filesystem::path base = WorkDir() / program;
  ScratchRun run{base / "scratch", base / "scratch" / "inst", base / "scratch" / "inst" / "C", base / "logs"};
  // Removes what the previous input left. The logs folder lies beside scratch, so it survives this
  // and is not part of the scratch tree.
  std::filesystem::remove_all(run.scratch);
  std::filesystem::create_directories(run.drive);
  std::filesystem::create_directories(run.logs);
  fixtures::WriteFile(run.scratch / "outside.txt", "beside the installation");
  return run;
}

void CheckOnlyAllowedChanges(const TreeSnapshot& before, const TreeSnapshot& after, std::string_view inside,
                             const std::function<bool(const std::string& rel)>& may_change) {
  // The slash keeps a sibling such as inst2 from counting as inside inst.
  const std::string prefix = std::string(inside) + "/";
  // A null was means the entry is new, a null now that it is gone; no call passes both as null.
  const auto check = [&](const std::string& rel, const std::string* was, const std::string* now) {
    if (was && now && *was == *now) return;
    const bool in_installation = rel == inside || rel.starts_with(prefix);
    const bool folder = (was && *was == fixtures::kFolderEntry) || (now && *now == fixtures::kFolderEntry);
    const std::string what = std::string(!was ? "created " : !now ? "removed " : "changed ") + rel;
    Check(in_installation, "nothing outside the installation is touched, but the run " + what);
    // Creating or removing a folder fails whatever may_change says, as does swapping one for a
    // file.
    Check(!folder && may_change(rel), "the run may not have " + what);
  };
  for (const auto& [rel, bytes] : before) {
    const auto it = after.find(rel);
    check(rel, &bytes, it == after.end() ? nullptr : &it->second);
  }
  // Only new entries are left for this pass; the first one dealt with changed and removed ones.
  for (const auto& [rel, bytes] : after)
    if (!before.count(rel)) check(rel, nullptr, &bytes);
}

void CheckEndedAsReported(const ChildEnd& end, const std::function<bool(const ChildEnd&)>& also) {
  if (end.timed_out) std::fprintf(stderr, "the run did not end within its time\n");
  Check(!end.timed_out, "the run ends within its time");
  if (end.signal) std::fprintf(stderr, "the run ended by signal %d:\n%s\n", end.signal, end.err.c_str());
  Check(end.signal == 0 && end.exited, "the run ends on its own");
  const bool reported = end.out.find("Runtime error ") != std::string::npos;
  if (end.code == 0) {
    Check(!reported, "exit code 0 after an error report");
    return;
  }
  // The caller may accept further non-zero codes, but not a timeout or a signal, which were ruled
  // out above.
  if (also && also(end)) return;
  char report[32];
  // The code is padded to three digits: 3 is looked for as "Runtime error 003 at ".
  std::snprintf(report, sizeof report, "Runtime error %03d at ", end.code & 0xFFFF);
  const bool ok = end.out.find(report) != std::string::npos ||
                  (end.code == 2 && end.out.find("File not found: ") != std::string::npos);
  if (!ok) std::fprintf(stderr, "exit code %d; the run wrote:\n%s\n%s\n", end.code, end.out.c_str(), end.err.c_str());
  Check(ok, "a failure ends with its own report");
  Check(!end.err.empty(), "a failure says on standard error what failed");
}

std::string LowerBaseName(const std::string& rel) {
  std::string base = rel.substr(rel.rfind('/') == std::string::npos ? 0 : rel.rfind('/') + 1);
  for (char& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return base;
}

// For example, \e:\..\..\..\x becomes C:\..\..\__\x: the leading slash goes, the drive is mapped
// to C, and the third ".." is replaced.
std::string SafeDosPath(std::string_view path) {
  std::string out;
  std::string_view rest = path;
  // Never from the host's root; and what is left is judged as the resolver
  // judges it: a letter and a colon make a drive.
  while (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) rest.remove_prefix(1);
  const bool drive = rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]));
  if (drive) {
    // Keeps c and d in either case; any other letter becomes C.
    out += (rest[0] == 'c' || rest[0] == 'd') ? rest[0] : (rest[0] == 'D' ? 'D' : 'C');
    out += ':';
    rest.remove_prefix(2);
  }
  int dot_dots = 0;
  std::string name;
  const auto flush = [&] {
    // Without a drive no ".." is kept; with one, the first two are.
    if (name == ".." && (!drive || ++dot_dots > 2)) name = "__";
    out += name;
    name.clear();
  };
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      flush();
      out += c;
    } else {
      name += c;
    }
  }
  // The last part has no separator after it to flush it.
  flush();
  return out;
}

void PlaceFixtureFile(std::string_view dos_name, const fixtures::HostLayout& layout, const std::string& bytes) {
  const std::filesystem::path host = layout.PlaceOf(dos_name);
  // An empty path means the layout has no place for the name.
  if (host.empty()) return;
  // Names too long for the host, a folder in the way and the like are
  // simply not placed.
  try {
    fixtures::WriteFile(host, bytes);
  } catch (const std::exception&) {
  }
}

}  // namespace fuzz
