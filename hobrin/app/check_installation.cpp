#include "hobrin/app/check_installation.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <span>
#include <string_view>

#include "common/ascii_case.h"
#include "hobrin/app/packaged_copy.h"
#include "hobrin/core/append_note.h"
#include "hobrin/core/bbs_records.h"
#include "hobrin/core/caller_data.h"
#include "hobrin/core/history_records.h"
#include "hobrin/core/node_state.h"
#include "hobrin/core/run_history.h"
#include "hobrin/core/settings_block.h"
#include "hobrin/core/text_numbers.h"
#include "hobrin/core/time_zone.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/executable_path.h"
#include "platform/file_delete.h"
#include "platform/file_lock.h"
#include "platform/host_open.h"
#include "platform/name_findings.h"
#include "platform/record_file.h"
#include "platform/runtime_error.h"
#include "platform/staged_outputs.h"
#include "platform/text_file.h"
#include "platform/text_transfer.h"

namespace hobrin {
namespace {

using platform::Findings;

constexpr std::string_view kDropFile = "door.sys";
// How many of the last history records have their dates looked at.
constexpr std::int64_t kDatedRecords = 5;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// "3 h 12 min", "2 days", for the age of a file.
std::string Age(std::int64_t seconds) {
  if (seconds < 0) return "a moment";
  if (seconds < 3600) return platform::Counted(seconds / 60, "minute");
  if (seconds < 2 * 86400) return std::to_string(seconds / 3600) + " h " + std::to_string(seconds % 3600 / 60) + " min";
  return platform::Counted(seconds / 86400, "day");
}

class Check {
 public:
  explicit Check(CheckResult& result) : result_(result), out_(result.findings) {}

  void Copy() {
    const auto program = platform::ExecutablePath();
    if (program && IsPackagedCopy(*program, PackagedPath()))
      out_.Warning("packaged copy", *program, "is the copy the package installed",
                   "configuration refuses it (an upgrade would lose the stored folders), so it keeps the folders "
                   "it was shipped with",
                   "make the BBS its own copy (install -m 755 " + std::string(PackagedPath()) +
                       " /srv/bbs/bin/hobrin), configure it with /C and let the BBS run that one");
  }

  void Folders(const SettingsBlock& settings) {
    const auto folder = [this](std::string_view value, std::string_view what) {
      const std::string where = "the stored " + std::string(what) + " folder (hobrin --settings)";
      if (platform::HoldsControlBytesBesideNul(value))
        out_.Warning("control bytes", where, Quoted(value) + " holds control bytes",
                     "the files are looked for with them in their names", "store it again with hobrin /C");
      if (platform::HoldsNul(value)) {
        out_.Error("setting", where, Quoted(value) + " holds a NUL byte",
                   "no file has such a name: a run stops with Runtime error 3", "store it again with hobrin /C");
        return false;
      }
      if (!value.empty() && value.back() != '\\' && value.back() != '/')
        out_.Warning("setting", where, Quoted(value) + " does not end with a backslash",
                     "no separator is put in: the files are looked for beside it, their names joined to its last one",
                     "store it again with hobrin /C, ending with \\");
      return true;
    };
    fd_ok_ = folder(settings.FdPath.view(), "FrontDoor");
    bbs_ok_ = folder(settings.BbsPath.view(), "BBS");
    if (settings.FdPath.empty() && settings.BbsPath.empty())
      out_.Warning("setting", "the stored folders (hobrin --settings)", "none is stored",
                   "every file is looked for in the folder hobrin runs in", "store them with hobrin /C");
    caller_data_ = settings.DropFileName == "door.sys";
    if (!caller_data_)
      out_.Warning("setting", "the stored drop file name (hobrin --settings)",
                   Quoted(settings.DropFileName.view()) + " is not \"door.sys\"",
                   "no caller data are read, so no call reaches FrontDoor's history", "store it again with hobrin /C");
  }

  void Node(const std::optional<std::string>& node) {
    if (!node) return;
    try {
      state_name_ = StateFileName(*node);
    } catch (const platform::RunFailure& stop) {
      out_.Error("node", stop.failure().file, "node " + Quoted(*node) + ": " + stop.failure().reason,
                 "a run for this node stops with Runtime error 3", "give the BBS's node number alone");
    }
  }

  // status.dat, then the user directory it names.
  void Status(std::string_view bbs_path) {
    if (!bbs_ok_) return;
    const std::string name = std::string(bbs_path) + "status.dat";
    platform::RecordFile file;
    if (!OpenRecords(file, name, kStatusRecordSize, "every logon and logoff stops here",
                     "correct the BBS folder with hobrin /C", false))
      return;
    if (file.ByteSize() < static_cast<std::int64_t>(kStatusRecordSize)) {
      out_.Error("cut record", name + " record 0",
                 "holds " + std::to_string(file.ByteSize()) + " bytes, short of its " +
                     std::to_string(kStatusRecordSize) + "-byte record",
                 "every logon and logoff stops with Runtime error 100", "let the BBS write status.dat again");
      return;
    }
    const StatusRecord status = common::Decode<StatusRecord>(file.ReadView(kStatusRecordSize));
    file.Close();
    user_dir_ = status.UserDatabasePath.str();
    if (platform::HoldsNul(*user_dir_) && caller_data_) {
      out_.Error("bad field", name + " record 0", "the user directory " + Quoted(*user_dir_) + " holds a NUL byte",
                 "no file has such a name: every call with caller data stops with Runtime error 3",
                 "correct the user directory in the BBS's own set-up");
      user_dir_.reset();
    }
    if (platform::HoldsControlBytesBesideNul(status.UserDatabasePath.view()))
      out_.Warning("control bytes", name + " record 0",
                   "the user directory " + Quoted(status.UserDatabasePath.view()) + " holds control bytes",
                   "user.lst is looked for with them in its name", "correct it in the BBS's own set-up");
  }

  void Users() {
    if (!user_dir_ || !caller_data_) return;
    const std::string name = *user_dir_ + "user.lst";
    platform::RecordFile file;
    if (!OpenRecords(file, name, kUserRecordSize, "every call with caller data stops here",
                     "correct the user directory in the BBS's own set-up (status.dat names it)", false))
      return;
    users_size_ = file.ByteSize();
    result_.users = *users_size_ / static_cast<std::int64_t>(kUserRecordSize);
    const std::size_t first = out_.All().size();
    if (result_.users == 0)
      out_.Error("no record", name, "holds no whole user record",
                 "every call with caller data stops with Runtime error 100",
                 "check the user directory that status.dat names");
    else if (const std::int64_t left = *users_size_ % static_cast<std::int64_t>(kUserRecordSize); left != 0)
      out_.Warning("cut record", name + " record " + std::to_string(result_.users),
                   std::to_string(left) + " bytes at the end are not a whole user record",
                   "a call of user " + std::to_string(result_.users) + " stops with Runtime error 100",
                   "let the BBS repair its user list");
    if (out_.All().size() > first)
      TextTransfer(file, name, first, "",
                   "the callers' upload and download totals are read garbled, and so stored in the history");
    file.Close();
  }

  void History(std::string_view fd_path) {
    if (!fd_ok_) return;
    const std::string name = std::string(fd_path) + "inbound.his";
    platform::RecordFile file;
    if (!OpenRecords(file, name, kHistoryRecordSize, "every logon and logoff stops here",
                     "correct the FrontDoor folder with hobrin /C, or let FrontDoor make the file", true))
      return;
    const std::int64_t size = file.ByteSize();
    history_count_ = size / static_cast<std::int64_t>(kHistoryRecordSize);
    result_.history_records = *history_count_;
    const std::size_t first = out_.All().size();
    try {
      (void)CountHistoryRecords(size, name);
    } catch (const platform::RunFailure& stop) {
      if (OwnTornAppend(file, fd_path, size)) {
        out_.Warning("cut record", name + " record " + std::to_string(*history_count_),
                     "the start of a record that a logon of hobrin was appending when the machine stopped (" +
                         AppendNoteName(fd_path) + " notes it)",
                     "the next logon or logoff cuts it off and says so",
                     "nothing; do not cut the file by hand while the note is there");
      } else {
        out_.Error("cut record", name + " record " + std::to_string(*history_count_),
                   std::to_string(size % static_cast<std::int64_t>(kHistoryRecordSize)) +
                       " bytes at the end: " + stop.failure().reason,
                   "every logon and logoff stops with Runtime error 100",
                   "cut the file back to whole records of 102 bytes (truncate -s " +
                       std::to_string(*history_count_ * static_cast<std::int64_t>(kHistoryRecordSize)) + ")");
      }
    }
    Dates(file, name);
    // A cut record or wrong dates may be a text-mode transfer's shift.
    if (out_.All().size() > first)
      TextTransfer(file, name, first, "every logon and logoff stops with Runtime error 100",
                   "FrontDoor shows garbled calls, and the logons add theirs after them");
    // A remote logon notes its record beside the history before appending it.
    if (const auto refused = AppendNoteRefusal(AppendNoteName(fd_path)))
      out_.Error("not writable", AppendNoteName(fd_path), refused->reason,
                 "a remote logon stops with Runtime error " + std::to_string(refused->error) +
                     " before it writes to FrontDoor's files (it notes its record there first)",
                 "let hobrin's user read and write that file, or create it once in FrontDoor's folder (touch it, "
                 "then give it the owner or group of inbound.his)");
    const platform::LockProbe lock = platform::ProbeLock(file.Descriptor());
    if (lock.held)
      out_.Warning("locked", name, lock.reason,
                   "a run waits up to " + std::to_string(kHistoryLockWait.count() / 1000) +
                       " s for it, then stops with Runtime error 5",
                   "check again when no call is being logged; a run that hangs holding it must be ended");
    else if (!lock.free)
      out_.Error("locked", name, "its lock cannot be taken: " + lock.reason,
                 "every logon and logoff stops with Runtime error 5",
                 "keep FrontDoor's folder on a file system that takes locks");
    file.Close();
  }

  void LastCall(std::string_view fd_path) {
    if (!fd_ok_) return;
    const std::string name = std::string(fd_path) + "lastcall.fd";
    platform::RecordFile file;
    if (!OpenRecords(file, name, kLastCallRecordSize, "every logon and logoff stops here",
                     "correct the FrontDoor folder with hobrin /C, or let FrontDoor make the file", true))
      return;
    if (file.ByteSize() < static_cast<std::int64_t>(kLastCallRecordSize))
      out_.Error("no record", name + " record 0",
                 "holds " + std::to_string(file.ByteSize()) + " bytes, less than one " +
                     std::to_string(kLastCallRecordSize) + "-byte record",
                 "every logon and logoff stops with Runtime error 100", "let FrontDoor write lastcall.fd again");
    else if (file.ByteSize() % static_cast<std::int64_t>(kLastCallRecordSize) != 0)
      TextTransfer(file, name, out_.All().size(), "",
                   "a run keeps the garbled rest of the first record as it is and FrontDoor reads it so");
    file.Close();
  }

  void DropFile(const std::optional<std::string>& node) {
    if (!state_name_ || !caller_data_) return;
    const std::string name(kDropFile);
    // A named pipe's lines are the run's to take.
    if (struct stat st{}; ::stat(name.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
      out_.Warning("named pipe", name, "is a named pipe, not read here",
                   "a run waits at most 30 s for its writer, then stops with Runtime error 100",
                   "see that the BBS writes it before it runs hobrin");
      return;
    }
    platform::TextInput door;
    if (const auto failure = door.TryOpen(name)) {
      out_.Error("missing file", name, platform::CannotOpenText(name, failure->reason),
                 "a logon or logoff of node " + *node + " stops with Runtime error " + std::to_string(failure->error),
                 "let the BBS write door.sys into the folder hobrin runs in, and check from there");
      return;
    }
    platform::LookAtLetterCase(name, name, out_);
    CallerData caller;
    try {
      caller = ReadDropFile(door, name);
      door.Close();
    } catch (const platform::RunFailure& stop) {
      out_.Error("bad number", name + " line 2", stop.failure().reason,
                 "a logon or logoff stops with Runtime error " + std::to_string(stop.failure().error),
                 "let the BBS write door.sys again (line 2 is the connection speed)");
      return;
    }
    if (platform::HoldsControlBytes(caller.CallerName.view()) || platform::HoldsControlBytes(caller.CallerCity.view()))
      out_.Warning("control bytes", name + " lines 10 and 11", "the caller's name or city holds control bytes",
                   "they go into FrontDoor's history as they are", "correct the user's record in the BBS");
    if (!users_size_) return;
    const std::int16_t index = ConvertNumber(caller.UserNumberText.view());
    if (const auto reason = UnknownUserReason(*users_size_, index)) {
      out_.Error("unknown caller", name + " line 26", *reason, "a logon or logoff stops with Runtime error 100",
                 "let the BBS write door.sys again, or check that status.dat names this BBS's user directory");
    } else if ((std::int64_t{index} + 1) * static_cast<std::int64_t>(kUserRecordSize) > *users_size_) {
      out_.Error("cut record", *user_dir_ + "user.lst record " + std::to_string(index),
                 "the caller's record (line 26 of door.sys) is cut short by the end of the file",
                 "a logon or logoff stops with Runtime error 100", "let the BBS repair its user list");
    }
  }

  void StateFiles(const std::optional<std::string>& node) {
    if (state_name_) {
      const std::string& name = *state_name_;
      if (const auto refused = platform::CreateRefusal(name))
        out_.Error("not writable", name, "cannot be created: " + refused->reason,
                   "a logon of node " + *node + " stops with Runtime error " + std::to_string(refused->error),
                   "run hobrin in a folder its user may write (the node's folder)");
      // A logoff ends by deleting the file; one it may not delete stops it.
      struct stat st {};
      if (::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        if (const auto refused = platform::DeleteRefusal(name))
          out_.Error("not writable", name, "cannot be deleted: " + refused->reason,
                     "the logoff of node " + *node + " stops with Runtime error " + std::to_string(refused->error) +
                         " before it writes anything",
                     "let hobrin's user write in the node's folder (chmod u+w on it), then run the logoff again");
    }
    // Every state file here, the node's among them.
    DIR* folder = ::opendir(".");
    if (!folder) return;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(folder)) {
      std::string entry = e->d_name;
      std::string upper = entry;
      for (char& c : upper) c = common::AsciiUpper(c);
      if (upper.size() > 7 && upper.starts_with("BBS") && upper.ends_with(".INF")) names.push_back(entry);
    }
    ::closedir(folder);
    std::sort(names.begin(), names.end());
    const std::string own = state_name_.value_or(std::string());
    for (const std::string& name : names) StateFile(name, name == own);
  }

  void Zone() {
    const char* tz = std::getenv("TZ");
    if (tz && !IsReadableZone(tz))
      out_.Warning("time zone", "TZ", Quoted(tz) + " is neither a zone of the host's database nor a POSIX rule",
                   "the C library reads it as UTC, so every call's time is stored as UTC",
                   "set TZ to a zone name such as Europe/Berlin in the BBS's environment");
  }

 private:
  // Opened here for reading alone; a file the runs write (FrontDoor's) must
  // also let itself be opened for reading and writing, one they only read
  // (the BBS's) need not.
  bool OpenRecords(platform::RecordFile& file, const std::string& name, std::size_t record_size, const std::string& why,
                   const std::string& fix, bool written) {
    static constexpr std::string_view kUser = "the user the BBS runs hobrin as";
    if (const auto failure = file.TryOpenReadOnly(name, record_size)) {
      const bool missing = failure->error != platform::dos_error::kAccessDenied;
      out_.Error(missing ? "missing file" : "access", name, platform::CannotOpenText(name, failure->reason),
                 why + " with Runtime error " + std::to_string(failure->error),
                 platform::FixForUnopened(name, *failure, fix, kUser));
      return false;
    }
    if (const auto refused = written ? platform::ReadWriteRefusal(name) : std::nullopt)
      out_.Error("access", name, refused->reason, "every logon and logoff opens it so and stops with Runtime error 5",
                 "let " + std::string(kUser) + " write it (chmod u+w, or run as its owner)");
    platform::LookAtLetterCase(name, name, out_);
    return true;
  }

  // Whether the history's partial last record is hobrin's own, as its
  // note tells: then a run mends it, and nothing is for the sysop to do.
  static bool OwnTornAppend(platform::RecordFile& file, std::string_view fd_path, std::int64_t size) {
    const std::optional<AppendNote> note = ReadAppendNote(AppendNoteName(fd_path));
    const auto record_size = static_cast<std::int64_t>(kHistoryRecordSize);
    if (!note || size <= note->length || size >= note->length + record_size || note->length % record_size != 0)
      return false;
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(size - note->length));
    file.Seek(note->length / record_size);
    file.Read(tail);
    return OwnTornTail(*note, size, tail).has_value();
  }

  // Whether `file` went through a text-mode transfer; if so that is said, in
  // place of the findings from `first` on, which it explains. A run stops
  // on the file when it is not whole records and `stop` says how.
  void TextTransfer(platform::RecordFile& file, const std::string& name, std::size_t first, const std::string& stop,
                    const std::string& garbled) {
    const std::int64_t size = file.ByteSize();
    const auto damage = platform::LookForTextTransfer(file.Descriptor(), size, file.RecordSize());
    if (!damage) return;
    const bool stops = !stop.empty() && size % static_cast<std::int64_t>(file.RecordSize()) != 0;
    platform::SayTextTransfer(out_, first, name, *damage, stops, stops ? stop : garbled);
  }

  // The last records' dates: a host clock set wrong shows there first.
  void Dates(platform::RecordFile& file, const std::string& name) {
    const platform::DosDateTime now = platform::GetDateTime();
    const std::int64_t first = std::max<std::int64_t>(1, *history_count_ - kDatedRecords);  // record 0 is the mailer's
    for (std::int64_t n = first; n < *history_count_; ++n) {
      file.Seek(n);
      const HistoryRecord r = common::Decode<HistoryRecord>(file.ReadView(kHistoryRecordSize));
      const bool valid = r.Year >= 1980 && r.Month >= 1 && r.Month <= 12 && r.Day >= 1 && r.Day <= 31 && r.Hour < 24 &&
                         r.Minute < 60 && r.Second < 60;
      const auto key = [](unsigned y, unsigned mo, unsigned d, unsigned h, unsigned mi, unsigned s) {
        return ((((std::int64_t{y} * 13 + mo) * 32 + d) * 24 + h) * 60 + mi) * 60 + s;
      };
      const bool future = valid && key(r.Year, r.Month, r.Day, r.Hour, r.Minute, r.Second) >
                                       key(now.date.year, now.date.month, now.date.day + 1, now.time.hour,
                                           now.time.minute, now.time.second);
      if (!valid || future) {
        char date[64];
        std::snprintf(date, sizeof date, "%04u-%02u-%02u %02u:%02u:%02u", r.Year, r.Month, r.Day, r.Hour, r.Minute,
                      r.Second);
        out_.Warning("bad date", name + " record " + std::to_string(n),
                     std::string("the call's date ") + date + (valid ? " lies in the future" : " is not a date"),
                     "FrontDoor shows the call at that date; a host clock set wrong stamps every call so",
                     "check the host's clock and TZ");
      }
    }
  }

  // A state file is there between a logon and its logoff, or after a logon
  // whose logoff never ran. For the node asked about, what would stop that
  // logoff is an error; for the folder's other nodes, a warning.
  void StateFile(const std::string& name, bool the_node) {
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    const std::int64_t age = static_cast<std::int64_t>(std::time(nullptr)) - static_cast<std::int64_t>(st.st_mtime);
    const std::string node = name.substr(3, name.size() - 7);
    out_.Warning("state file", name, "left by a logon of node " + node + " " + Age(age) + " ago",
                 "unless a caller is on that node now, its logoff never ran: that call keeps no online time, and the "
                 "next logon replaces the file",
                 "nothing, if a caller is online; else see that the BBS runs hobrin " + node + " at every logoff");
    if (!caller_data_) return;
    const auto stopping = [&](std::string what, int error) {
      const std::string why = "a logoff of node " + node + " now stops with Runtime error " + std::to_string(error);
      const std::string fix = "the next logon replaces it; if no caller is on node " + node + ", it may be removed";
      if (the_node) out_.Error("state file", name, std::move(what), why, fix);
      else out_.Warning("state file", name, std::move(what), why, fix);
    };
    platform::TextInput in;
    if (const auto failure = in.TryOpen(name)) {
      stopping("cannot be opened: " + failure->reason, failure->error);
      return;
    }
    try {
      const NodeState state = ReadNodeState(in, name);
      in.Close();
      if (!state.Complete) stopping("ends before its fourth number", platform::dos_error::kInvalidNumber);
      else if (history_count_ && (state.RecordIndex < 0 || state.RecordIndex >= *history_count_))
        stopping("names history record " + std::to_string(state.RecordIndex) + ", past the end (" +
                     platform::Counted(*history_count_, "record") + ")",
                 platform::dos_error::kDiskRead);
    } catch (const platform::RunFailure& stop) {
      stopping(stop.failure().reason, stop.failure().error);
    }
  }

  CheckResult& result_;
  Findings& out_;
  bool fd_ok_ = true, bbs_ok_ = true, caller_data_ = true;
  std::optional<std::string> state_name_;  // the node's, once its text is taken
  std::optional<std::string> user_dir_;
  std::optional<std::int64_t> users_size_;
  std::optional<std::int64_t> history_count_;
};

}  // namespace

bool IsCheckRequest(const std::vector<std::string>& words) { return !words.empty() && words[0] == "--check"; }

CheckResult CheckInstallation(const std::optional<std::string>& node, const SettingsBlock& settings) {
  CheckResult result;
  Check check(result);
  try {
    check.Copy();
    check.Folders(settings);
    check.Node(node);
    check.Status(settings.BbsPath.view());
    check.Users();
    check.History(settings.FdPath.view());
    check.LastCall(settings.FdPath.view());
    check.DropFile(node);
    check.StateFiles(node);
    check.Zone();
  } catch (const platform::RunFailure& stop) {
    result.findings.ErrorFromStop(stop.failure());
  }
  return result;
}

std::string CheckSummaryLine(const CheckResult& result) {
  return "hobrin --check: " + platform::Counted(result.history_records, "history record") + ", " +
         platform::Counted(result.users, "user") + "; " + platform::ProblemCounts(result.findings);
}

int RunCheck(const std::vector<std::string>& words, const SettingsBlock& settings) {
  const std::optional<std::string> node = words.size() > 1 ? std::optional<std::string>(words[1]) : std::nullopt;
  const CheckResult result = CheckInstallation(node, settings);
  auto& console = platform::Console::Instance();
  for (const platform::Finding& finding : result.findings.All()) console.WriteLine(platform::FindingLine(finding));
  console.WriteLine(CheckSummaryLine(result));
  console.FlushOrStop();
  return result.findings.ExitCode();
}

}  // namespace hobrin
