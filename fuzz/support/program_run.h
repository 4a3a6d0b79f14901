// Whole-program targets: the program's own start runs in a forked child (see
// child_run.h), in a scratch installation, and the parent looks at what it
// left on disk and how it ended.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "fixtures/support/host_layout.h"
#include "fixtures/support/tree_snapshot.h"
#include "fuzz/support/child_run.h"

namespace fuzz {

// A fresh scratch folder for one run of a whole-program target: the
// installation `inst` with drive C: in `inst/C`, a file beside it in
// `scratch` that no run may touch, and `logs` for the child's output.
struct ScratchRun {
  std::filesystem::path scratch, inst, drive, logs;
};
ScratchRun MakeScratchRun(const std::string& program);

// What a run left on disk: fixtures::SnapshotTree of the scratch folder.
using fixtures::TreeSnapshot;

// Every change between the two snapshots: nothing outside the folder
// `inside` (relative to the snapshots' root) may differ at all; inside it a
// file may be created, changed or removed only when `may_change` says so.
void CheckOnlyAllowedChanges(const TreeSnapshot& before, const TreeSnapshot& after, std::string_view inside,
                             const std::function<bool(const std::string& rel)>& may_change);

// The run ended as our programs end: on its own, within its time, and either
// with code 0 and no error report, or with the report of its code (or, with
// `also`, another code the caller accepts for its own reasons).
void CheckEndedAsReported(const ChildEnd& end, const std::function<bool(const ChildEnd&)>& also = nullptr);

// The base name of a relative path, in lower case.
std::string LowerBaseName(const std::string& rel);

// A DOS path of a setting or record made safe to hand to a program run by
// the fuzzer: only drive C: (mapped into the scratch installation) or paths
// relative to the current directory; a relative path has no "..", and a path
// on C: at most two, so even a resolver that let ".." leave the drive could
// reach no further than the scratch folder around the installation (where
// the target notices it). Everything else is kept, NUL bytes included.
std::string SafeDosPath(std::string_view path);

// Writes `bytes` as the fixture file of that DOS name
// (fixtures::HostLayout::PlaceOf), making its folders; nothing when the name
// has no place there or the host cannot make it.
void PlaceFixtureFile(std::string_view dos_name, const fixtures::HostLayout& layout, const std::string& bytes);

}  // namespace fuzz
