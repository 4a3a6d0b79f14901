#include "quorvane/core/check_installation.h"

#include <sys/stat.h>

#include <array>
#include <concepts>
#include <cstdint>
#include <exception>
#include <span>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/name_findings.h"
#include "platform/parallel_jobs.h"
#include "platform/record_file.h"
#include "platform/runtime_error.h"
#include "platform/staged_outputs.h"
#include "platform/text_file.h"
#include "platform/text_transfer.h"
#include "quorvane/core/area_reader.h"
#include "quorvane/core/area_records.h"
#include "quorvane/core/list_walk.h"
#include "quorvane/core/list_settings.h"
#include "quorvane/core/new_file_rule.h"

namespace quorvane {
namespace {

using platform::Findings;

constexpr std::string_view kSettingsName = "FList.cnf";
constexpr std::string_view kAskBbs = "correct it in the BBS's own set-up";

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool EndsAsFolder(std::string_view prefix) {
  if (prefix.empty()) return true;
  const char last = prefix.back();
  return last == '\\' || last == '/' || (prefix.size() == 2 && last == ':');
}

// A record file a run reads, opened as the run opens it: for reading alone.
// False, and an error, when it cannot be opened; `fix` is for a file that is
// not there.
bool OpenRecords(platform::RecordFile& file, const std::string& dos_name, const std::string& shown,
                 std::size_t record_size, const std::string& why, const std::string& fix, Findings& out) {
  if (const auto failure = file.TryOpenReadOnly(dos_name, record_size)) {
    const bool missing = failure->error != platform::dos_error::kAccessDenied;
    out.Error(missing ? "missing file" : "access", shown, platform::CannotOpenText(dos_name, failure->reason), why,
              platform::FixForUnopened(dos_name, *failure, fix, "the user who runs the lists"));
    return false;
  }
  platform::LookAtLetterCase(dos_name, shown, out);
  return true;
}

// The whole records of a file, and a finding for bytes left over at its end.
std::int64_t WholeRecords(platform::RecordFile& file, const std::string& shown, std::string_view what_records,
                          Findings& out) {
  const std::int64_t size = file.ByteSize();
  const auto record = static_cast<std::int64_t>(file.RecordSize());
  const std::int64_t whole = size / record;
  if (const std::int64_t left = size % record; left != 0)
    out.Error("cut record", shown + " record " + std::to_string(whole),
              std::to_string(left) + " bytes at the end are not a whole " + std::to_string(record) + "-byte record",
              "a run reads the " + platform::Counted(whole, what_records) +
                  " before them, then stops with Runtime error 100",
              "restore the file from a backup, or let the BBS write it again");
  return whole;
}

// Where a finding is: a text, or what makes it, called only once there is a
// finding: most records have none, and a board's listings hold many.
std::string Place(const std::string& where) { return where; }
template <std::invocable Where>
std::string Place(const Where& where) {
  return where();
}

// A text field: its length byte, and control bytes. In a text the list
// shows (`listed`), a NUL is said apart from any other control byte; in a
// name a NUL has an error of its own.
template <std::size_t N, typename Where>
void LookAtText(const common::ShortString<N>& field, const Where& where, std::string_view name,
                std::string_view where_used, Findings& out, bool listed = false) {
  if (field.stored()[0] > N)
    out.Warning("bad field", Place(where),
                std::string(name) + " claims " + std::to_string(field.stored()[0]) + " characters, more than its " +
                    std::to_string(N),
                "only the first " + std::to_string(N) + " are used", std::string(kAskBbs));
  if (!platform::HoldsControlBytes(field.view())) return;  // the usual case, in one pass
  if (platform::HoldsControlBytesBesideNul(field.view()))
    out.Warning("control bytes", Place(where), std::string(name) + " " + Quoted(field.view()) + " holds control bytes",
                std::string(where_used), std::string(kAskBbs));
  if (listed && platform::HoldsNul(field.view()))
    out.Warning("NUL byte", Place(where), std::string(name) + " " + Quoted(field.view()) + " holds a NUL byte",
                "it is written into FList.txt as it is, where text tools and viewers may cut the line at it",
                std::string(kAskBbs));
}

class Check {
 public:
  explicit Check(CheckResult& result) : result_(result), out_(result.findings) {}

  bool Settings(ListSettings& settings) {
    const std::string name(kSettingsName);
    const std::string looked_for = SettingsFileName();
    const std::string why = "without it a run opens the menu screen instead of writing the lists";
    const std::string fix =
        "start quorvane here without AUTO and save the settings with Configure, or set them with quorvane --set";
    platform::RecordFile file;
    if (!OpenRecords(file, looked_for, name, common::RecordSize<ListSettings>(), why, fix, out_)) return false;
    const std::int64_t size = file.ByteSize();
    constexpr auto kSize = static_cast<std::int64_t>(common::RecordSize<ListSettings>());
    if (size < kSize) {
      out_.Error("cut record", name,
                 "holds " + std::to_string(size) + " bytes, " + std::to_string(kSize - size) +
                     " short of its 210-byte record",
                 "a run stops at once with Runtime error 100",
                 "remove it and save the settings again (Configure, or quorvane --set), since no start reads it");
      return false;
    }
    if (size > kSize) {
      const std::size_t first = out_.All().size();
      out_.Warning("long file", name, "holds " + std::to_string(size) + " bytes; only the first 210 are read",
                   "the rest is no setting of this program", "save the settings again with Configure");
      if (const auto damage =
              platform::LookForTextTransfer(file.Descriptor(), size, common::RecordSize<ListSettings>()))
        platform::SayTextTransfer(out_, first, name, *damage, false,
                                  "a run reads the settings after the first LF garbled");
    }
    common::Decode<ListSettings>(file.ReadView(static_cast<std::size_t>(kSize)), settings);
    file.Close();
    Path(settings.BoardsPath.view(), "BoardsPath", "FBOARDS.DAT");
    Path(settings.HeaderFile.view(), "HeaderFile", "");
    Path(settings.MsgListPath.view(), "MsgListPath", "TOP10.MSG");
    Path(settings.ClrListPath.view(), "ClrListPath", "TOP10.CLR");
    if (settings.HeaderFile.empty())
      out_.Warning("setting", name + " setting HeaderFile", "is empty", "FList.txt begins without a header text",
                   "name the header file with Configure");
    return true;
  }

  void Header(std::string_view name) {
    if (name.empty() || platform::HoldsNul(name)) return;
    platform::TextInput header;
    if (const auto failure = OpenHeader(header, name))
      out_.Error("missing file", std::string(name), platform::CannotOpenText(name, failure->reason),
                 "a run stops with \"File not found: " + std::string(name) + "\"",
                 platform::FixForName(name, "create the header file, or correct HeaderFile with Configure"));
    else HeaderContents(name, header);
  }

  // A named pipe is not read: its bytes would be taken from the run that is
  // to copy them. A file too large to be sure of is read as the run reads
  // it, since a 1Ah ends its text, and so the copy, sooner.
  void HeaderContents(std::string_view name, platform::TextInput& header) {
    platform::LookAtLetterCase(name, std::string(name), out_);
    const platform::ResolvedPath resolved = platform::ResolveExisting(name);
    struct stat st {};
    if (resolved.error || ::stat(resolved.host.c_str(), &st) != 0) return;
    if (S_ISFIFO(st.st_mode)) {
      out_.Warning("named pipe", std::string(name), "is a named pipe",
                   "a run waits at most 30 s for its writer, then stops with Runtime error 100; what comes through "
                   "is known only then",
                   "see that its writer runs before the lists, or name a regular file");
      return;
    }
    if (static_cast<std::uint64_t>(st.st_size) <= kMostHeaderBytes) return;
    try {
      while (!header.AtEnd()) (void)ReadHeaderLine(header);
    } catch (const platform::RunFailure& stop) {
      if (stop.failure().error != platform::dos_error::kAccessDenied) {
        out_.ErrorFromStop(stop.failure());
        return;
      }
      out_.Error("too long", std::string(name),
                 "holds " + std::to_string(st.st_size) +
                     " bytes, and its text (up to a 1Ah byte) is longer than the 1048576 (1 MiB) a header may be",
                 "a run stops with Runtime error 5 and leaves the earlier lists as they are",
                 "name a shorter header file with Configure");
    }
  }

  void Areas(std::string_view boards) {
    if (platform::HoldsNul(boards)) return;
    const std::string shown = BoardsTableShownName(boards);
    platform::RecordFile table;
    if (!OpenRecords(table, BoardsTableName(boards), shown, common::RecordSize<AreaRecord>(),
                     "a run stops with \"File not found: " + shown + "\"",
                     "correct BoardsPath with Configure (the folder of FBOARDS.DAT, ending with a backslash)", out_))
      return;
    const std::size_t first = out_.All().size();
    const std::int64_t count = WholeRecords(table, shown, "area record", out_);
    const std::string stop = "a run lists garbled areas and stops, at the latest with Runtime error 100 at the end";
    const std::string garbled = "a run lists garbled areas, their listings looked for under garbled names";
    if (!IsWhole(table) && SaidTextTransfer(table, shown, first, stop, garbled)) return;
    if (count == 0)
      out_.Warning("no areas", shown, "holds no whole area record", "FList.txt lists no file",
                   "set up the file areas in the BBS");
    // The table is read first, up to a failed read, which stops the check
    // once the areas before it are looked at.
    std::vector<AreaRecord> areas;
    std::exception_ptr table_stop;
    try {
      for (std::int64_t number = 0; number < count; ++number) ReadRecord(table, areas.emplace_back());
    } catch (const platform::RunFailure&) {
      areas.pop_back();
      table_stop = std::current_exception();
    }
    result_.areas += static_cast<std::int64_t>(areas.size());
    AllAreas(areas, shown);
    if (table_stop) std::rethrow_exception(table_stop);
    if (out_.All().size() > first) (void)SaidTextTransfer(table, shown, first, stop, garbled);
    table.Close();
  }

  // Each area with its listing, on a few threads, as each reads a file of its
  // own; the findings in the table's order, as if looked at one by one. A
  // stop in one area ends the check after the findings before it.
  void AllAreas(const std::vector<AreaRecord>& areas, const std::string& shown) {
    struct Looked {
      CheckResult result;
      std::exception_ptr stop;
    };
    std::vector<Looked> looked(areas.size());
    platform::RunJobs(areas.size(), [&](std::size_t i) {
      Check check(looked[i].result);
      try {
        check.Area(areas[i], shown + " record " + std::to_string(i));
      } catch (...) {
        looked[i].stop = std::current_exception();
      }
    });
    for (Looked& l : looked) {
      for (platform::Finding& finding : l.result.findings.TakeAll()) out_.Add(std::move(finding));
      result_.files += l.result.files;
      if (l.stop) std::rethrow_exception(l.stop);
    }
  }

  void Outputs(const ListSettings& settings, const ExportFiles& exports) {
    Output("FList.txt", "run the lists in a folder their user may write");
    if (!platform::HoldsNul(settings.MsgListPath.view()))
      Output(settings.MsgListPath.str() + "TOP10.MSG",
             "correct MsgListPath with Configure, or let its folder be written");
    if (!platform::HoldsNul(settings.ClrListPath.view()))
      Output(settings.ClrListPath.str() + "TOP10.CLR",
             "correct ClrListPath with Configure, or let its folder be written");
    const std::pair<const std::string*, const char*> asked[] = {{&exports.html, "--html"},
                                                                {&exports.json, "--json"},
                                                                {&exports.utf8_text, "--utf8"}};
    for (const auto& [file, word] : asked)
      if (!file->empty()) Export(*file, word);
    if (const auto clash = ClashWithLists(exports, settings))
      out_.Error("export", "the command line", *clash, "a run refuses the words with exit code 64 and writes nothing",
                 "name the export another file");
  }

 private:
  void Path(std::string_view value, std::string_view setting, std::string_view file) {
    const std::string where = std::string(kSettingsName) + " setting " + std::string(setting);
    if (platform::HoldsControlBytesBesideNul(value))
      out_.Warning("control bytes", where, Quoted(value) + " holds control bytes",
                   "the file is looked for with them in its name", "correct it with Configure");
    if (platform::HoldsNul(value)) {
      out_.Error("setting", where, Quoted(value) + " holds a NUL byte",
                 "no file has such a name: a run stops with Runtime error 3", "correct it with Configure");
      return;
    }
    if (!file.empty() && !EndsAsFolder(value))
      out_.Warning("setting", where, Quoted(value) + " does not end with a backslash",
                   "no separator is put in: the file is " + std::string(value) + std::string(file),
                   "end the folder with \\ in Configure, unless that name is meant");
  }

  void Area(const AreaRecord& area, const std::string& where_record) {
    const std::string where = where_record + " (area " + Quoted(area.AreaName.view()) + ")";
    const std::string used = "they are written into FList.txt, where a caller's terminal acts on them";
    LookAtText(area.AreaName, where, "AreaName", used, out_, true);
    LookAtText(area.DirName, where, "DirName", "the listing is looked for with them in its name", out_);
    LookAtText(area.AreaPath, where, "AreaPath", "the listing is looked for with them in its name", out_);
    if (area.AreaName.empty())
      out_.Warning("bad field", where, "AreaName is empty", "the area's box in FList.txt has no name",
                   std::string(kAskBbs));
    if (platform::HoldsNul(area.AreaPath.view()) || platform::HoldsNul(area.DirName.view())) {
      out_.Error("bad field", where, "AreaPath or DirName holds a NUL byte",
                 "no file has such a name: a run stops with Runtime error 3", std::string(kAskBbs));
      return;
    }
    const std::string listing = ListingName(area);
    if (area.DirName.empty())
      out_.Warning("bad field", where, "DirName is empty", "the listing is looked for as " + listing,
                   std::string(kAskBbs));
    if (!EndsAsFolder(area.AreaPath.view()))
      out_.Warning("bad field", where, "AreaPath " + Quoted(area.AreaPath.view()) + " does not end with a backslash",
                   "no separator is put in: the listing is " + listing, std::string(kAskBbs));
    Listing(listing, where_record, area);
  }

  void Listing(const std::string& name, const std::string& area_where, const AreaRecord& area) {
    platform::RecordFile dir;
    if (!OpenRecords(dir, name, name, common::RecordSize<DirEntry>(),
                     "the listing of " + area_where + "; a run stops with \"File not found: " + name + "\"",
                     "create the listing, or correct AreaPath and DirName of that area in the BBS's own set-up", out_))
      return;
    const std::size_t first = out_.All().size();
    const std::int64_t count = WholeRecords(dir, name, "record", out_);
    const std::string stop = "a run lists garbled files, then stops with Runtime error 100";
    const std::string garbled = "a run lists garbled files";
    if (!IsWhole(dir) && SaidTextTransfer(dir, name, first, stop, garbled)) return;
    if (count == 0 && dir.ByteSize() == 0)
      out_.Error("cut record", name + " record 0", "the listing is empty: record 0 is missing",
                 "a run stops with Runtime error 100", "let the BBS's file manager write the listing again");
    DirEntry entry;
    for (std::int64_t number = 0; number < count; ++number) {
      ReadRecord(dir, entry);
      if (number == 0) continue;  // record 0 describes the listing itself
      ++result_.files;
      Entry(entry,
            [&] { return name + " record " + std::to_string(number) + " (" + Quoted(entry.FileName.view()) + ")"; });
    }
    // A listing whose records all read as whole yet look wrong may have
    // been shifted by a text-mode transfer; only then is it read again.
    if (out_.All().size() > first) (void)SaidTextTransfer(dir, name, first, stop, garbled);
    dir.Close();
    (void)area;
  }

  // One file of a listing; nothing is built for a clean one.
  template <typename Where>
  void Entry(const DirEntry& entry, const Where& where) {
    constexpr std::string_view kFix = "correct it with the BBS's file manager";
    constexpr std::string_view kUsed = "they are written into FList.txt, where a caller's terminal acts on them";
    LookAtText(entry.FileName, where, "FileName", kUsed, out_, true);
    LookAtText(entry.Description, where, "Description", kUsed, out_, true);
    if (entry.FileName.empty())
      out_.Warning("bad field", Place(where), "FileName is empty", "FList.txt shows a file without a name",
                   std::string(kFix));
    if (!CalendarDay(entry.FileDate)) {
      const std::string date(entry.FileDate.begin(), entry.FileDate.end());
      out_.Warning("bad date", Place(where), "date " + Quoted(date) + " is not a date (MM-DD-YY)",
                   "the page and the JSON show it as stored, without a date, and the new mark counts its age from "
                   "the numbers as they stand",
                   std::string(kFix));
    }
    if (entry.Downloads < 0)
      out_.Warning("negative count", Place(where), "download count is " + std::to_string(entry.Downloads),
                   "FList.txt shows [000] and the top 10 leaves the file out", std::string(kFix));
  }

  static bool IsWhole(platform::RecordFile& file) {
    return file.ByteSize() % static_cast<std::int64_t>(file.RecordSize()) == 0;
  }

  // Whether `file` went through a text-mode transfer; if so that is said, in
  // place of the findings from `first` on, which it explains.
  bool SaidTextTransfer(platform::RecordFile& file, const std::string& shown, std::size_t first,
                        const std::string& stop, const std::string& garbled) {
    const auto damage = platform::LookForTextTransfer(file.Descriptor(), file.ByteSize(), file.RecordSize());
    if (!damage) return false;
    const bool whole = IsWhole(file);
    platform::SayTextTransfer(out_, first, shown, *damage, !whole, whole ? garbled : stop);
    return true;
  }

  void Output(const std::string& name, const std::string& fix) {
    const auto refused = platform::StagedOutputs::WouldRefuse(name);
    if (!refused) return;
    const auto drive = platform::FaultyDrive(name);
    out_.Error("not writable", name, "cannot be written: " + (drive ? drive->what : refused->reason),
               "a run writes all the lists or none: it stops with Runtime error " + std::to_string(refused->error) +
                   " and leaves the earlier lists as they are",
               platform::FixForName(name, refused->error == platform::dos_error::kPathNotFound
                                              ? "create its folder for the user who runs the lists, or " + fix
                                              : fix));
  }

  // An export is a host path, staged as the lists are.
  void Export(const std::string& host_path, const char* word) {
    const auto refused = platform::StagedOutputs::WouldRefuseHost(host_path);
    if (!refused) return;
    out_.Error("not writable", host_path, std::string(word) + " file cannot be written: " + refused->reason,
               "a run writes all the lists and exports or none: it stops with Runtime error " +
                   std::to_string(refused->error) + " and leaves the earlier ones as they are",
               refused->error == platform::dos_error::kPathNotFound
                   ? "create its folder for the user who runs the lists (install -d -o USER FOLDER), or name another "
                     "file"
                   : "name another file, or let its folder be written");
  }

  CheckResult& result_;
  Findings& out_;
};

}  // namespace

CheckResult CheckInstallation(const ExportFiles& exports) {
  CheckResult result;
  Check check(result);
  ListSettings settings;
  try {
    if (!check.Settings(settings)) return result;
    check.Header(settings.HeaderFile.view());
    check.Areas(settings.BoardsPath.view());
    check.Outputs(settings, exports);
  } catch (const platform::RunFailure& stop) {
    result.findings.ErrorFromStop(stop.failure());
  }
  return result;
}

std::string CheckSummaryLine(const CheckResult& result) {
  return "quorvane --check: " + platform::Counted(result.areas, "area") + ", " +
         platform::Counted(result.files, "file") + "; " + platform::ProblemCounts(result.findings);
}

std::string CheckReportText(const CheckResult& result) {
  std::string text;
  for (const platform::Finding& finding : result.findings.All()) text += platform::FindingLine(finding) + "\n";
  return text + CheckSummaryLine(result) + "\n";
}

int RunCheck(const ExportFiles& exports) {
  const CheckResult result = CheckInstallation(exports);
  auto& console = platform::Console::Instance();
  for (const platform::Finding& finding : result.findings.All()) console.WriteLine(platform::FindingLine(finding));
  console.WriteLine(CheckSummaryLine(result));
  console.FlushOrStop();
  return result.findings.ExitCode();
}

}  // namespace quorvane
