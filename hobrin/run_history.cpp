#include "hobrin/run_history.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "common/real48.h"
#include "common/record_layout.h"
#include "hobrin/caller_data.h"
#include "hobrin/history_records.h"
#include "hobrin/node_state.h"
#include "hobrin/record_writes.h"
#include "hobrin/screen.h"
#include "hobrin/settings_block.h"
#include "hobrin/time_conversion.h"
#include "platform/clock.h"
#include "platform/dos_path.h"
#include "platform/file_delete.h"
#include "platform/file_lock.h"
#include "platform/record_file.h"
#include "platform/runtime_error.h"
#include "platform/text_file.h"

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

std::int64_t CountHistoryRecords(std::int64_t byte_size, std::string_view file_name) {
  if (byte_size % static_cast<std::int64_t>(kHistoryRecordSize) != 0)
    platform::RunError(platform::dos_error::kDiskRead, platform::IoOperation::kRead, file_name,
                       "the last record is cut short by the end of the file");
  return byte_size / static_cast<std::int64_t>(kHistoryRecordSize);
}

void RunHistory(RunMode mode, std::string_view node_text) {
  const bool logon = mode == RunMode::Logon;
  CheckNodeText(node_text);
  const SettingsBlock& settings = Settings();
  const std::string user_dir = ReadStatusFile(settings.BbsPath.view());

  const std::string history_name = settings.FdPath.str() + "inbound.his";
  platform::RefuseNulName(history_name, platform::IoOperation::kOpen, "the FrontDoor directory setting");
  platform::RecordFile history;
  history.Open(history_name, kHistoryRecordSize);
  platform::RecordFile last_call;
  last_call.Open(settings.FdPath.str() + "lastcall.fd", kLastCallRecordSize);

  // Runs of other nodes take turns from here to the last write: two logons
  // must not count the same records and write the same record number, nor
  // lose each other's last-call update.
  platform::FileLock turn;
  turn.Lock(history.Descriptor(), history_name, HistoryLockWait());

  std::array<std::uint8_t, kLastCallRecordSize> last_record{};
  last_call.Read(last_record);

  const std::string state_name = StateFileName(node_text);
  platform::TextOutput state_out;
  NodeState state;
  const bool has_caller_data = settings.DropFileName == "door.sys";
  if (logon) {
    state_out.Create(state_name);
  } else {
    platform::TextInput state_in;
    state_in.Open(state_name);
    state = ReadNodeState(state_in, state_name);
    state_in.Close();
    // Without caller data the logon leaves the file empty by design.
    if (has_caller_data) RefuseIncompleteState(state, state_name);
  }

  const std::int64_t count = CountHistoryRecords(history.ByteSize(), history_name);

  if (has_caller_data) {
    const CallerData caller = ReadCallerData(user_dir);
    std::uint16_t t_on = 0, t_off = 0;
    NodeState logon_state;
    if (logon) {
      t_on = Low16(CurrentSecondsSince1970());
      logon_state = {t_on, Bytes(caller.UploadK), Bytes(caller.DownloadK), count, true};
      state = {};
      state.RecordIndex = count;
    } else {
      t_off = Low16(CurrentSecondsSince1970());
      t_on = state.LogonTime;
    }
    HistoryRecord record = HistoryRecordFor(caller);
    const std::int64_t stamped = StampNow(record);

    const bool remote = caller.ConnectionValue > 0;
    if (remote) {
      ClearCallLine();
      if (logon) {
        ShowLogonLines(record);
      } else {
        ShowLogoffLine();
      }
      record.OnlineSeconds = static_cast<std::uint16_t>(t_off - t_on);
      record.BytesUp = Minus(Bytes(caller.UploadK), state.LogonBytesUp);
      record.BytesDown = Minus(Bytes(caller.DownloadK), state.LogonBytesDown);
      // A history shortened since the logon no longer holds its record;
      // writing there would leave a gap of garbage before it.
      if (!logon && (state.RecordIndex < 0 || state.RecordIndex >= count))
        platform::RunError(platform::dos_error::kDiskRead, platform::IoOperation::kSeek, history_name,
                           "record " + std::to_string(state.RecordIndex) + " saved at logon lies past the end (" +
                               std::to_string(count) + " records)");
      std::array<std::uint8_t, kHistoryRecordSize> bytes{};
      common::Encode(record, bytes);
      if (logon) {
        // After the last record: it becomes record number `count`.
        AppendRecord(history, count, bytes);
      } else {
        std::array<std::uint8_t, kHistoryRecordSize> old{};
        history.Seek(state.RecordIndex);
        history.Read(old);
        RewriteRecord(history, state.RecordIndex, bytes, old);
      }
    }
    // The state names the record only once that record is written: a logon
    // whose append failed leaves it empty, and its logoff then refuses
    // instead of overwriting whatever the next logon puts at that number.
    // A state file that cannot be written takes the appended record back
    // with it: the run fails, so FrontDoor's files must be as they were.
    if (logon) {
      WriteNodeState(state_out, logon_state);
      std::optional<platform::Failure> failure = state_out.TryClose();
      if (failure && remote) {
        // Nor may what reached the state file name the record: the next
        // logon of another node takes its number.
        platform::TextOutput emptied;
        if (!emptied.TryCreate(state_name)) (void)emptied.TryClose();
        WithdrawAppend(history, count, std::move(*failure));
      }
      if (failure) platform::RunError(std::move(*failure));
    }
    if (remote) {
      LastCallBlock block = LastCallBlockFor(record);
      block.CallTime = StoredSeconds(stamped);
      const std::array<std::uint8_t, kLastCallRecordSize> old_last = last_record;
      PutLastCallBlock(block, last_record);
      RewriteRecord(last_call, 0, last_record, old_last);
    }
  }

  if (!logon) platform::DeleteFile(state_name);
  if (state_out.IsOpen()) state_out.Close();
  turn.Unlock();
  history.Close();
  last_call.Close();
}

}  // namespace hobrin
