#include "hobrin/core/run_history.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/real48.h"
#include "common/record_layout.h"
#include "hobrin/core/append_note.h"
#include "hobrin/core/caller_data.h"
#include "hobrin/core/history_records.h"
#include "hobrin/core/node_state.h"
#include "hobrin/core/record_writes.h"
#include "hobrin/core/screen.h"
#include "hobrin/core/settings_block.h"
#include "hobrin/core/time_conversion.h"
#include "platform/clock.h"
#include "platform/dos_path.h"
#include "platform/file_delete.h"
#include "platform/file_lock.h"
#include "platform/file_sync.h"
#include "platform/record_file.h"
#include "platform/runtime_error.h"
#include "platform/staged_outputs.h"
#include "platform/text_file.h"
#include "platform/text_transfer.h"

namespace hobrin {
namespace {

std::uint16_t Low16(std::int32_t v) { return static_cast<std::uint16_t>(static_cast<std::uint32_t>(v)); }

std::int32_t Bytes(const common::Real48& kilobytes) {
  return common::RoundToLongint(common::Real48ToDouble(kilobytes) * 1024.0);
}

std::int32_t Minus(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Returns the moment of the stamp. One reading of the clock: a call at
// 23:59:59.9 keeps its own day's date, and the last-call time is the stamp's
// own moment, also in the hour that repeats when the clocks go back.
std::int64_t StampNow(HistoryRecord& r) {
  const auto [d, t, moment] = platform::GetDateTime();
  r.Year = static_cast<std::uint16_t>(d.year);
  r.Month = static_cast<std::uint16_t>(d.month);
  r.Day = static_cast<std::uint16_t>(d.day);
  r.Hour = static_cast<std::uint16_t>(t.hour);
  r.Minute = static_cast<std::uint16_t>(t.minute);
  r.Second = static_cast<std::uint16_t>(t.second);
  return moment;
}

}  // namespace

std::chrono::milliseconds HistoryLockWait() {
  const char* text = std::getenv("BBS_TEST_LOCK_WAIT_MS");
  if (!text || !*text) return kHistoryLockWait;
  const std::string_view digits(text);
  long long ms = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), ms);
  if (ec != std::errc() || end != digits.data() + digits.size() || ms < 0 || ms >= kHistoryLockWait.count())
    return kHistoryLockWait;
  return std::chrono::milliseconds(ms);
}

std::int64_t CountHistoryRecords(std::int64_t byte_size, std::string_view file_name, int fd) {
  if (byte_size % static_cast<std::int64_t>(kHistoryRecordSize) != 0)
    platform::RunError(platform::dos_error::kDiskRead, platform::IoOperation::kRead, file_name,
                       "the last record is cut short by the end of the file" +
                           (fd < 0 ? std::string() : platform::TextTransferHint(fd, byte_size, kHistoryRecordSize)));
  return byte_size / static_cast<std::int64_t>(kHistoryRecordSize);
}

namespace {

// FrontDoor's two files, held for this node's run: runs of other nodes take
// turns from the lock to the last write, so two logons do not count the same
// records and write the same record number, nor lose each other's
// last-call update.
struct FrontDoorFiles {
  std::string history_name;
  std::string note_name;  // the note of a record being appended (append_note.h)
  platform::RecordFile history;
  platform::RecordFile last_call;
  platform::FileLock turn;
  std::array<std::uint8_t, kLastCallRecordSize> last_record{};  // as read, before this run's change
};

// A logon that the machine stopped while its record was reaching the disk
// left the start of that record at the end of inbound.his, and its note: the
// part is cut off again, so that this run and every later one find whole
// records, and the line on standard error says so. Bytes the note does not
// account for are not this program's to cut: they stay, and counting the
// records stops on them as before.
void MendOwnTornAppend(FrontDoorFiles& files) {
  const std::optional<AppendNote> note = ReadAppendNote(files.note_name);
  if (!note) return;
  const std::int64_t size = files.history.ByteSize();
  const auto record_size = static_cast<std::int64_t>(kHistoryRecordSize);
  std::vector<std::uint8_t> tail;
  if (size > note->length && size < note->length + record_size && note->length % record_size == 0) {
    tail.resize(static_cast<std::size_t>(size - note->length));
    files.history.Seek(note->length / record_size);
    files.history.Read(tail);
  }
  if (const std::optional<std::int64_t> cut = OwnTornTail(*note, size, tail)) {
    const std::int64_t whole = note->length / record_size;
    if (auto failure = files.history.TryTruncate(note->length)) {
      failure->reason = "cutting off the " + std::to_string(*cut) + " bytes of record " + std::to_string(whole) +
                        ", cut short when the machine stopped during a logon, failed (" + failure->reason + ")";
      platform::RunError(std::move(*failure));
    }
    files.history.Sync();
    std::fprintf(stderr,
                 "%s: cut %lld bytes off the end of %s: they were the start of record %lld, which a logon of this "
                 "program was appending when the machine stopped (as %s noted); the file holds its %lld whole records "
                 "again\n",
                 platform::ProgramName().c_str(), static_cast<long long>(*cut), files.history_name.c_str(),
                 static_cast<long long>(whole), files.note_name.c_str(), static_cast<long long>(whole));
  }
  RemoveAppendNote(files.note_name);
}

void OpenFrontDoorFiles(FrontDoorFiles& files, const SettingsBlock& settings) {
  files.history_name = settings.FdPath.str() + "inbound.his";
  platform::RefuseNulName(files.history_name, platform::IoOperation::kOpen, "the FrontDoor directory setting");
  files.note_name = AppendNoteName(settings.FdPath.view());
  files.history.Open(files.history_name, kHistoryRecordSize);
  files.last_call.Open(settings.FdPath.str() + "lastcall.fd", kLastCallRecordSize);
  files.turn.Lock(files.history.Descriptor(), files.history_name, HistoryLockWait());
  MendOwnTornAppend(files);
  files.last_call.Read(files.last_record);
}

void CloseFrontDoorFiles(FrontDoorFiles& files) {
  files.turn.Unlock();
  files.history.Close();
  files.last_call.Close();
}

// What a remote call's record says of the call: the seconds from `t_on` to
// `t_off` and the bytes moved since the totals in `logon` (none at logon).
void SetCallFigures(HistoryRecord& record, const CallerData& caller, std::uint16_t t_on, std::uint16_t t_off,
                    const NodeState& logon) {
  record.OnlineSeconds = static_cast<std::uint16_t>(t_off - t_on);
  record.BytesUp = Minus(Bytes(caller.UploadK), logon.LogonBytesUp);
  record.BytesDown = Minus(Bytes(caller.DownloadK), logon.LogonBytesDown);
}

std::array<std::uint8_t, kHistoryRecordSize> Encoded(const HistoryRecord& record) {
  std::array<std::uint8_t, kHistoryRecordSize> bytes{};
  common::Encode(record, bytes);
  return bytes;
}

// The call into the first record of lastcall.fd, the rest of that record as
// read, and on the disk before the run goes on; a failed write (or sync) is
// handed back with the record put back if it could be.
std::optional<RewriteFailure> TryPutLastCall(FrontDoorFiles& files, const HistoryRecord& record, std::int64_t stamped,
                                             std::source_location where = std::source_location::current()) {
  LastCallBlock block = LastCallBlockFor(record);
  block.CallTime = StoredSeconds(stamped);
  const std::array<std::uint8_t, kLastCallRecordSize> old_last = files.last_record;
  PutLastCallBlock(block, files.last_record);
  if (auto failed = TryRewriteRecord(files.last_call, 0, files.last_record, old_last, where)) return failed;
  auto failure = files.last_call.TrySync();
  if (!failure) return std::nullopt;
  const auto undo = TryRewriteRecord(files.last_call, 0, old_last, files.last_record, where);
  failure->reason += undo ? "; putting record 0 back failed as well (" + undo->failure.reason + ")"
                          : "; record 0 was put back as it was";
  return RewriteFailure{std::move(*failure), !undo};
}

// The state file staged beside its place, synced, renamed into place and its
// folder synced: the file there is the emptied one or a whole one.
std::optional<platform::Failure> TryCommitState(platform::TextOutput& state_out, platform::StagedOutputs& batch) {
  if (auto failure = state_out.TryClose()) return failure;
  return batch.Commit();
}

// The state names the record only once that record is on the disk. A state
// that cannot be put in place takes the appended record back with it: the
// run fails, so FrontDoor's files must be as they were; the state file
// stays the emptied one, which names nothing.
void FinishLogonState(platform::TextOutput& state_out, platform::StagedOutputs& batch, const NodeState& logon_state,
                      FrontDoorFiles& files, bool appended) {
  WriteNodeState(state_out, logon_state);
  std::optional<platform::Failure> failure = TryCommitState(state_out, batch);
  if (!failure) return;
  if (appended) WithdrawAppend(files.history, logon_state.RecordIndex, std::move(*failure));
  platform::RunError(std::move(*failure));
}

// A logon whose lastcall.fd write failed takes its record back, so that
// FrontDoor's files are as they were. The state file, in place by now, is
// emptied first, on the disk: it must never name a record that is gone (the
// next logon of another node takes its number). While it cannot be emptied,
// the record stays: whatever the state holds then names it or nothing.
[[noreturn]] void WithdrawLogon(FrontDoorFiles& files, std::int64_t count, const std::string& state_name,
                                RewriteFailure failed, std::source_location where = std::source_location::current()) {
  std::string& reason = failed.failure.reason;
  platform::TextOutput emptied;
  std::optional<platform::Failure> kept = emptied.TryCreate(state_name);
  if (!kept) kept = emptied.TryCloseSynced();
  if (kept) {
    reason += "; emptying " + state_name + " failed as well (" + kept->reason + "): the logon's record stays in " +
              files.history_name;
    platform::RunError(std::move(failed.failure), where);
  }
  reason += "; " + state_name + " was emptied";
  WithdrawAppend(files.history, count, std::move(failed.failure), failed.put_back, where);
}

// The record appended after the `count` records, on the disk before the run
// goes on. Until it is, a note beside the history says what is being
// appended, so that a run after a power cut can cut off a part of it.
void AppendDurably(FrontDoorFiles& files, std::int64_t count, const HistoryRecord& record) {
  const auto bytes = Encoded(record);
  AppendNote note;
  note.length = count * static_cast<std::int64_t>(kHistoryRecordSize);
  note.record = bytes;
  WriteAppendNote(files.note_name, note);
  // After the last record: it becomes record number `count`.
  AppendRecord(files.history, count, bytes);
  if (auto failure = files.history.TrySync()) WithdrawAppend(files.history, count, std::move(*failure));
  RemoveAppendNote(files.note_name);
}

// The logon's steps after the files are open: the state file emptied (on
// the disk: an earlier logon's state must not outlast a crash to name that
// call's record for this one) and its whole form staged beside it, the
// records counted, and with caller data the call appended to the history
// (on the disk first), the state put in place and the caller put into
// lastcall.fd. Without caller data the state file stays empty by design.
void RunLogon(FrontDoorFiles& files, const std::string& state_name, const std::string* user_dir) {
  platform::TextOutput emptied;
  emptied.Create(state_name);
  emptied.Sync();
  emptied.Close();
  const std::int64_t count =
      CountHistoryRecords(files.history.ByteSize(), files.history_name, files.history.Descriptor());
  if (!user_dir) return;
  platform::StagedOutputs batch;
  platform::TextOutput state_out;
  state_out.CreateStaged(batch, state_name);
  const CallerData caller = ReadCallerData(*user_dir);
  const std::uint16_t t_on = Low16(CurrentSecondsSince1970());
  const NodeState logon_state{t_on, Bytes(caller.UploadK), Bytes(caller.DownloadK), count, true};
  HistoryRecord record = HistoryRecordFor(caller);
  const std::int64_t stamped = StampNow(record);

  const bool remote = caller.ConnectionValue > 0;
  if (remote) {
    ClearCallLine();
    ShowLogonLines(record);
    SetCallFigures(record, caller, t_on, 0, NodeState{});
    AppendDurably(files, count, record);
  }
  FinishLogonState(state_out, batch, logon_state, files, remote);
  if (!remote) return;
  if (auto failed = TryPutLastCall(files, record, stamped))
    WithdrawLogon(files, logon_state.RecordIndex, state_name, std::move(*failed));
}

NodeState ReadLogonState(const std::string& state_name, bool has_caller_data) {
  platform::TextInput state_in;
  state_in.Open(state_name);
  NodeState state = ReadNodeState(state_in, state_name);
  state_in.Close();
  // Without caller data the logon leaves the file empty by design.
  if (has_caller_data) RefuseIncompleteState(state, state_name);
  return state;
}

// A remote call's record rewritten with the call's figures, and lastcall.fd
// updated.
void CorrectCall(FrontDoorFiles& files, const NodeState& state, std::int64_t count, const CallerData& caller,
                 const std::string& state_name) {
  const std::uint16_t t_off = Low16(CurrentSecondsSince1970());
  HistoryRecord record = HistoryRecordFor(caller);
  const std::int64_t stamped = StampNow(record);
  if (caller.ConnectionValue <= 0) return;

  ClearCallLine();
  ShowLogoffLine();
  SetCallFigures(record, caller, state.LogonTime, t_off, state);
  // A history shortened since the logon no longer holds its record; writing
  // there would leave a gap of garbage before it.
  if (state.RecordIndex < 0 || state.RecordIndex >= count)
    platform::RunError(platform::dos_error::kDiskRead, platform::IoOperation::kSeek, files.history_name,
                       "record " + std::to_string(state.RecordIndex) + " saved at logon lies past the end (" +
                           std::to_string(count) + " records)");
  std::array<std::uint8_t, kHistoryRecordSize> old{};
  files.history.Seek(state.RecordIndex);
  files.history.Read(old);
  RewriteRecord(files.history, state.RecordIndex, Encoded(record), old);
  // On the disk before the state file goes: until then, the logoff can be
  // run again and mends the record whatever part of it reached the disk.
  files.history.Sync();
  // The corrected record holds the call's true figures, so it stays; and
  // so does the state file (it is deleted only after this write), so the
  // logoff can be run again: it corrects the same record once more and
  // puts the call into lastcall.fd.
  if (auto failed = TryPutLastCall(files, record, stamped)) {
    failed->failure.reason += "; " + files.history_name + " keeps the call's corrected record " +
                              std::to_string(state.RecordIndex) + ", and " + state_name +
                              " stays for the logoff to be run again";
    platform::RunError(std::move(failed->failure));
  }
}

// A logoff that could not delete its state file at its end would leave the
// call corrected and the file behind; it is refused before anything is
// written, so that it changes nothing and can be run again.
void RefuseUndeletableState(const std::string& state_name) {
  auto refused = platform::DeleteRefusal(state_name);
  if (!refused) return;
  refused->reason += "; nothing was written: let the BBS's user remove files in the node's folder and run the "
                     "logoff again";
  platform::RunError(std::move(*refused));
}

// The logoff's steps after the files are open: the state read back, the
// records counted, with caller data the call corrected (on the disk), and
// the state file deleted, its folder synced.
void RunLogoff(FrontDoorFiles& files, const std::string& state_name, const std::string* user_dir) {
  const NodeState state = ReadLogonState(state_name, user_dir != nullptr);
  RefuseUndeletableState(state_name);
  const std::int64_t count =
      CountHistoryRecords(files.history.ByteSize(), files.history_name, files.history.Descriptor());
  if (user_dir) CorrectCall(files, state, count, ReadCallerData(*user_dir), state_name);
  platform::DeleteFile(state_name);
  platform::SyncFolderOf(state_name);
}

}  // namespace

void RunHistory(RunMode mode, std::string_view node_text, const SettingsBlock& settings) {
  const std::string state_name = StateFileName(node_text);
  const std::string user_dir = ReadStatusFile(settings.BbsPath.view());
  FrontDoorFiles files;
  OpenFrontDoorFiles(files, settings);
  // Caller data only from door.sys; without them FrontDoor's files stay alone.
  const std::string* caller_dir = settings.DropFileName == "door.sys" ? &user_dir : nullptr;
  if (mode == RunMode::Logon) {
    RunLogon(files, state_name, caller_dir);
  } else {
    RunLogoff(files, state_name, caller_dir);
  }
  CloseFrontDoorFiles(files);
}

}  // namespace hobrin
