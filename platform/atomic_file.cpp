#include "platform/atomic_file.h"

#include "platform/full_write.h"
#include "platform/staged_outputs.h"

namespace platform {
namespace {

// One file staged and committed alone; any failure leaves the old file whole
// and nothing beside it.
std::optional<Failure> WriteAndCommit(StagedOutputs& batch, const Result<int>& slot,
                                      std::span<const std::uint8_t> bytes, const std::string& shown) {
  if (!slot.Ok()) return slot.Error();
  if (const int err = WriteFully(batch.Descriptor(slot.Value()), bytes.data(), bytes.size()); err != 0) {
    batch.Abandon();
    return Failure{dos_error::kDiskWrite, IoOperation::kWrite, shown, WriteFailureReason(err), 0};
  }
  return batch.Commit();
}

}  // namespace

std::optional<Failure> ReplaceFileAtomically(std::string_view dos_name, std::span<const std::uint8_t> bytes,
                                             mode_t mode_if_new) {
  StagedOutputs batch;
  return WriteAndCommit(batch, batch.Stage(dos_name, mode_if_new), bytes, std::string(dos_name));
}

std::optional<Failure> ReplaceHostFileAtomically(const std::string& host_path, std::span<const std::uint8_t> bytes,
                                                 mode_t mode_if_new) {
  StagedOutputs batch;
  return WriteAndCommit(batch, batch.StageHost(host_path, mode_if_new), bytes, host_path);
}

}  // namespace platform
