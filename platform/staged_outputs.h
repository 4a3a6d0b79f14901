// Output files written beside their targets and renamed into place together,
// so a run that stops leaves every previous file as it was.
//
// Each output is written to "<name>.XXXXXX.tmp" in its target's folder. The
// commit renames them all over their targets and syncs the folders; if any
// step fails, the targets already replaced get their previous contents back
// (kept meanwhile under a hard link "<name>.XXXXXX.old") and no file is left
// beside them. A batch destroyed uncommitted (a stop travelling up past it:
// a run-time error, a missing input) removes its temporary files, and so does
// a kill by SIGHUP, SIGINT or SIGTERM (signal_cleanup.h). After a kill -9
// nothing can clean up, so staging a target first removes what a dead run
// left beside it; a live run's files are told apart by their lock.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"

namespace platform {

class StagedOutputs {
 public:
  StagedOutputs();
  ~StagedOutputs();  // abandons whatever was not committed
  StagedOutputs(const StagedOutputs&) = delete;
  StagedOutputs& operator=(const StagedOutputs&) = delete;

  // Opens a new temporary file beside the target named by `dos_name` (an
  // existing file of another letter case is the target; a symbolic link is
  // followed). Returns its slot, or the failure (kCreate, naming the target
  // as the user knows it): the target's folder is missing or refuses new
  // files, or the target is read-only or a folder. `mode_if_new` applies
  // under the umask when there is no target.
  Result<int> Stage(std::string_view dos_name, mode_t mode_if_new = 0666);
  // The same for a host path, shown as it is in messages.
  Result<int> StageHost(const std::string& host_path, mode_t mode_if_new = 0666);

  // Whether Stage would take `dos_name`, found without creating anything:
  // the failure it would hand back for the name or the target, or one for a
  // folder that refuses new files (kCreate, naming `dos_name`).
  static std::optional<Failure> WouldRefuse(std::string_view dos_name);
  // The same for a host path (StageHost's), named as it is.
  static std::optional<Failure> WouldRefuseHost(const std::string& host_path);

  // Where the slot's bytes go until Finish.
  int Descriptor(int slot) const;
  // The slot's contents are complete: fsync and close the temporary file.
  std::optional<Failure> Finish(int slot);
  // Every slot finished: rename each over its target in the order staged,
  // then sync the folders. On failure everything is put back as it was and
  // the failure handed back; the batch is empty afterwards either way.
  std::optional<Failure> Commit();
  // Removes the temporary files; the targets stay as they are.
  void Abandon() noexcept;

 private:
  struct Slot;
  // The steps of Commit.
  std::optional<Failure> FinishAll();
  std::optional<Failure> PlaceAll();
  std::optional<Failure> SyncFolders() const;
  void RollBack() noexcept;

  std::vector<Slot> slots_;
};

}  // namespace platform
