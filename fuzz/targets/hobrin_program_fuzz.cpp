// The whole of a Hobrin logon or logoff run on a scratch node made from the
// input, run as a child with a time limit. Afterwards inbound.his is a whole
// number of records with at most one record added or rewritten, lastcall.fd
// has its length and changed at most in its first 84 bytes, only those two,
// the note beside the history (empty after a run that ended well) and the
// node's state file were touched, nothing outside the installation
// was created or changed, and the run ended with code 0 or its error report.
//
// Input sections (see fuzz/support/sections.h): 'F' and 'P' the FrontDoor and
// BBS directory settings, 'K' the drop file name setting, 'T' status.dat,
// 'U' user.lst, 'R' door.sys, 'I' inbound.his, 'L' lastcall.fd, 'N' the node
// text, 'M' the mode ("O" logon, anything else logoff), 'S' the node's state
// file, 'Z' the TZ variable. Paths are made safe for a real run
// (fuzz::SafeDosPath): drive C: is the installation's folder "C".
#include <cstdlib>

#include "common/record_layout.h"
#include "fixtures/support/file_bytes.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/program_run.h"
#include "fuzz/support/sections.h"
#include "hobrin/app/command_line.h"
#include "hobrin/app/program_start.h"
#include "hobrin/core/bbs_records.h"
#include "hobrin/core/history_records.h"
#include "hobrin/core/settings_block.h"
#include "platform/runtime_error.h"

namespace {

namespace fs = std::filesystem;

std::string SectionOr(const std::vector<fuzz::Section>& sections, char tag, const std::string& fallback) {
  const auto* s = fuzz::FindSection(sections, tag);
  return s ? s->bytes : fallback;
}

std::string WithoutNul(std::string s) {
  std::erase(s, '\0');
  return s;
}

// inbound.his after the run: whole records, the same ones with at most one
// added at the end or one rewritten.
void CheckHistory(const std::string& was, const std::string& now) {
  constexpr std::size_t kRecord = hobrin::kHistoryRecordSize;
  fuzz::Check(was.size() % kRecord == 0, "only a history of whole records is written to");
  fuzz::Check(now.size() % kRecord == 0, "inbound.his stays a whole number of records");
  fuzz::Check(now.size() == was.size() || now.size() == was.size() + kRecord, "at most one record is added");
  std::size_t differing = now.size() - was.size();
  for (std::size_t at = 0; at < was.size(); at += kRecord)
    differing += was.compare(at, kRecord, now, at, kRecord) != 0 ? kRecord : 0;
  fuzz::Check(differing <= kRecord, "one call writes one record");
}

void CheckLastCall(const std::string& was, const std::string& now) {
  fuzz::Check(now.size() == was.size(), "lastcall.fd keeps its length");
  fuzz::Check(was.size() >= hobrin::kLastCallRecordSize, "an empty lastcall.fd is not written");
  fuzz::Check(now.compare(hobrin::kLastCallBlockSize, std::string::npos, was, hobrin::kLastCallBlockSize) == 0,
              "lastcall.fd changes only in its first 84 bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [scratch, inst, drive, logs] = fuzz::MakeScratchRun("hobrin");
  const fixtures::HostLayout layout{inst, drive};

  const auto sections = fuzz::ParseSections(fuzz::AsText(data, size));
  const std::string fd_path = fuzz::SafeDosPath(SectionOr(sections, 'F', "C:\\FD\\").substr(0, 255));
  const std::string bbs_path = fuzz::SafeDosPath(SectionOr(sections, 'P', "C:\\BBS\\").substr(0, 255));
  const std::string drop_name = SectionOr(sections, 'K', "door.sys").substr(0, 255);
  const std::string node = WithoutNul(SectionOr(sections, 'N', "1"));
  const bool logon = SectionOr(sections, 'M', "O") == "O";
  std::vector<std::string> words = logon ? std::vector<std::string>{"/O", node} : std::vector<std::string>{node};
  // Configuration would rewrite the running program: here, the fuzzer.
  if (hobrin::ReadCommandLine(words).mode == hobrin::RunMode::Configure) return 0;

  std::string user_dir;
  if (const auto* t = fuzz::FindSection(sections, 'T')) {
    std::string status = t->bytes;
    if (status.size() >= 815) {
      // Made safe in place: never longer, so the record keeps its length.
      const std::size_t length = static_cast<unsigned char>(status[814]);
      user_dir = fuzz::SafeDosPath(std::string_view(status).substr(815, length));
      status[814] = static_cast<char>(user_dir.size());
      status.replace(815, user_dir.size(), user_dir);
    }
    fuzz::PlaceFixtureFile(bbs_path + "status.dat", layout, status);
  }
  if (const auto* u = fuzz::FindSection(sections, 'U')) fuzz::PlaceFixtureFile(user_dir + "user.lst", layout, u->bytes);
  if (const auto* r = fuzz::FindSection(sections, 'R')) fixtures::WriteFile(inst / "door.sys", r->bytes);
  if (const auto* i = fuzz::FindSection(sections, 'I'))
    fuzz::PlaceFixtureFile(fd_path + "inbound.his", layout, i->bytes);
  if (const auto* l = fuzz::FindSection(sections, 'L'))
    fuzz::PlaceFixtureFile(fd_path + "lastcall.fd", layout, l->bytes);
  const std::string state_name = "bbs" + hobrin::ReadCommandLine(words).node_text + ".inf";
  if (const auto* s = fuzz::FindSection(sections, 'S')) fuzz::PlaceFixtureFile(state_name, layout, s->bytes);
  const std::string tz = WithoutNul(SectionOr(sections, 'Z', "UTC"));

  const fuzz::TreeSnapshot before = fixtures::SnapshotTree(scratch);
  const fuzz::ChildEnd end = fuzz::RunInChild(inst, logs, 10, [&] {
    ::setenv("DOSDRIVE_C", drive.c_str(), 1);
    for (char d = 'A'; d <= 'Z'; ++d)
      if (d != 'C') ::unsetenv((std::string("DOSDRIVE_") + d).c_str());
    ::setenv("TZ", tz.c_str(), 1);
    platform::SetProgramName("hobrin");
    hobrin::SettingsBlock settings = hobrin::LoadedSettings();
    settings.FdPath = fd_path;
    settings.BbsPath = bbs_path;
    settings.DropFileName = drop_name;
    try {  // as main does
      return hobrin::Start(words, settings);
    } catch (const platform::RunFailure& stop) {
      return stop.Report();
    }
  });
  const fuzz::TreeSnapshot after = fixtures::SnapshotTree(scratch);

  fuzz::CheckOnlyAllowedChanges(before, after, "inst", [&](const std::string& rel) {
    const std::string name = fuzz::LowerBaseName(rel);
    const auto was = before.find(rel), now = after.find(rel);
    // The directory setting is a plain prefix, so the name may run on from it.
    if (name.ends_with("inbound.his") || name.ends_with("lastcall.fd")) {
      fuzz::Check(was != before.end() && now != after.end(), "FrontDoor's files are never made or removed");
      if (name.ends_with("inbound.his")) CheckHistory(was->second, now->second);
      if (name.ends_with("lastcall.fd")) CheckLastCall(was->second, now->second);
      return true;
    }
    // The note of a record being appended, made once beside the history: a
    // run that ended well leaves it empty.
    if (name.ends_with("hobrin.int")) {
      if (end.code == 0 && now != after.end()) fuzz::Check(now->second.empty(), "a run that ended well keeps no note");
      return true;
    }
    // The node's state file, in the current directory.
    return rel.find('/', 5) == std::string::npos && name.starts_with("bbs") && name.ends_with(".inf");
  });
  fuzz::CheckEndedAsReported(end);
  return 0;
}
