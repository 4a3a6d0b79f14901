/*
 * Writes records and, when a write fails, tries to undo it: by truncation after an append, by
 * writing the old bytes back after a rewrite. The outcome of the undo is added to the reason of
 * the first failure, which stays the one reported even when the undo fails too. The run then ends
 * through RunError, except in TryRewriteRecord, which hands the failure to its caller.
 */
#include "hobrin/core/record_writes.h"

#include <string>

#include "platform/runtime_error.h"

namespace hobrin {

void AppendRecord(platform::RecordFile& file, std::int64_t count, std::span<const std::uint8_t> record,
                  std::source_location where) {
  // Records are numbered from 0, so the count is also the new record's number: after 3 records it
  // becomes record 3.
  file.Seek(count, where);
  auto failure = file.TryWrite(record);
  if (!failure) return;
  std::string& reason = failure->reason;
  const std::int64_t whole = count * static_cast<std::int64_t>(file.RecordSize());
  // An empty result means the truncation worked, so !undo is the good branch.
  if (const auto undo = file.TryTruncate(whole); !undo) {
    reason += "; the file was cut back to its " + std::to_string(count) + " whole records";
  } else {
    reason +=
        "; cutting the partial record off failed as well (" + undo->reason + "): the file now ends in a partial record";
  }
  platform::RunError(std::move(*failure), where);
}

void WithdrawAppend(platform::RecordFile& file, std::int64_t count, platform::Failure failure, bool others_as_they_were,
                    std::source_location where) {
  const std::int64_t whole = count * static_cast<std::int64_t>(file.RecordSize());
  if (const auto undo = file.TryTruncate(whole); !undo) {
    failure.reason += "; the record appended to " + file.Name() + " was cut off again";
    // Said only when the cut succeeded too; WithdrawLogon passes false when record 0 of
    // lastcall.fd could not be put back.
    if (others_as_they_were) failure.reason += ", so FrontDoor's files are as they were";
  } else {
    failure.reason += "; cutting the record appended to " + file.Name() + " off again failed as well (" + undo->reason +
                      "): it stays there, holding the logon's values";
  }
  platform::RunError(std::move(failure), where);
}

std::optional<RewriteFailure> TryRewriteRecord(platform::RecordFile& file, std::int64_t index,
                                               std::span<const std::uint8_t> record, std::span<const std::uint8_t> old,
                                               std::source_location where) {
  file.Seek(index, where);
  auto failure = file.TryWrite(record);
  if (!failure) return std::nullopt;
  std::string& reason = failure->reason;
  // The record lies inside the file, so a failed write cannot change the
  // length; it may have changed some of the record's bytes.
  const auto undo = file.TryWrite(old);
  if (!undo) {
    reason += "; record " + std::to_string(index) + " was put back as it was";
  } else {
    reason += "; putting record " + std::to_string(index) + " back failed as well (" + undo->reason +
              "): it may hold part of the new record";
  }
  // The text is finished before the move, because `reason` refers into the failure being moved.
  return RewriteFailure{std::move(*failure), !undo};
}

void RewriteRecord(platform::RecordFile& file, std::int64_t index, std::span<const std::uint8_t> record,
                   std::span<const std::uint8_t> old, std::source_location where) {
  if (auto failed = TryRewriteRecord(file, index, record, old, where))
    platform::RunError(std::move(failed->failure), where);
}

}  // namespace hobrin
