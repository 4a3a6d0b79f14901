// Output files written beside their targets and renamed into place together,
// so a run that stops leaves every previous file as it was.
//
// Each output is written to "<name>.XXXXXX.tmp" in its target's folder. The
// commit renames them all over their targets and syncs the folders; if any
// step fails, the targets already replaced get their previous contents back
// (kept meanwhile under a hard link "<name>.XXXXXX.old") and no file is left
// beside them. A batch that is destroyed uncommitted (a stop travelling up
// past it: a run-time error, a missing input) removes its temporary files. After a
// kill nothing can clean up, so staging a target first removes what a dead
// run left beside it; a live run's files are told apart by their lock.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime_error.h"

namespace platform {

struct StageFailure {
  int error = 0;  // DOS error number, 0 on success
  IoOperation operation = IoOperation::kWrite;
  std::string file;    // the target's DOS name (or host path), as the user knows it
  std::string reason;  // the host's words
  explicit operator bool() const { return error != 0; }
};

class StagedOutputs {
 public:
  StagedOutputs();
  ~StagedOutputs();  // abandons whatever was not committed
  StagedOutputs(const StagedOutputs&) = delete;
  StagedOutputs& operator=(const StagedOutputs&) = delete;

  // Opens a new temporary file beside the target named by `dos_name` (an
  // existing file of another letter case is the target; a symbolic link is
  // followed). Returns its slot, or -1 with *failure filled in: the target's
  // folder is missing or refuses new files, or the target is read-only or a
  // folder. `mode_if_new` applies under the umask when there is no target.
  int Stage(std::string_view dos_name, StageFailure* failure, mode_t mode_if_new = 0666);
  // The same for a host path, shown as it is in messages.
  int StageHost(const std::string& host_path, StageFailure* failure, mode_t mode_if_new = 0666);

  // Where the slot's bytes go until Finish.
  int Descriptor(int slot) const;
  // The slot's contents are complete: fsync and close the temporary file.
  StageFailure Finish(int slot);
  // Every slot finished: rename each over its target in the order staged,
  // then sync the folders. On failure everything is put back as it was.
  StageFailure Commit();
  // Removes the temporary files; the targets stay as they are.
  void Abandon();

 private:
  struct Slot;
  std::vector<Slot> slots_;
};

}  // namespace platform
