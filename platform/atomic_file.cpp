#include "platform/atomic_file.h"

#include "platform/full_write.h"
#include "platform/runtime_error.h"
#include "platform/staged_outputs.h"

namespace platform {
namespace {

// One file staged and committed alone; any failure leaves the old file whole
// and nothing beside it.
ReplaceResult WriteAndCommit(StagedOutputs& batch, int slot, const StageFailure& staged,
                             std::span<const std::uint8_t> bytes) {
  if (slot < 0) return {staged.error, staged.reason};
  if (const int err = WriteFully(batch.Descriptor(slot), bytes.data(), bytes.size()); err != 0) {
    batch.Abandon();
    return {dos_error::kDiskWrite, WriteFailureReason(err)};
  }
  if (const StageFailure f = batch.Commit()) return {f.error, f.reason};
  return {};
}

}  // namespace

ReplaceResult ReplaceFileAtomically(std::string_view dos_name, std::span<const std::uint8_t> bytes,
                                    mode_t mode_if_new) {
  StagedOutputs batch;
  StageFailure failure;
  const int slot = batch.Stage(dos_name, &failure, mode_if_new);
  return WriteAndCommit(batch, slot, failure, bytes);
}

ReplaceResult ReplaceHostFileAtomically(const std::string& host_path, std::span<const std::uint8_t> bytes,
                                        mode_t mode_if_new) {
  StagedOutputs batch;
  StageFailure failure;
  const int slot = batch.StageHost(host_path, &failure, mode_if_new);
  return WriteAndCommit(batch, slot, failure, bytes);
}

}  // namespace platform
