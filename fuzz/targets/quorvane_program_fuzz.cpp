// The whole of an unattended Quorvane run on a scratch installation made
// from the input, run as a child with a time limit, after `quorvane --check`
// on the same installation. Afterwards FList.cnf and every input file are as
// they were, only FList.txt, TOP10.MSG and TOP10.CLR were written, nothing
// outside the installation was created or changed, the run ended with code 0
// and a whole list, or with its error report, and the check found an error
// exactly when the run stopped.
//
// A header file of more than 1 MiB (without a 1Ah byte to end it sooner) is
// never copied whole: the run stops with its report instead.
//
// Input sections (see fuzz/support/sections.h): 'S' FList.cnf, 'H' the header
// text, 'X' how many times the header text stands in the header file (a
// 16-bit little-endian count, 1 without it; the file is cut at 4 MiB),
// 'B' FBOARDS.DAT, 'D' the .DIR files of the areas in table order.
// Paths in the settings and the areas are made safe to hand to a real run
// (fuzz::SafeDosPath): drive C: is the installation's folder "C".
#include <cstdio>
#include <cstdlib>

#include "common/record_layout.h"
#include "fixtures/support/file_bytes.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/program_run.h"
#include "fuzz/support/sections.h"
#include "platform/console.h"
#include "platform/runtime_error.h"
#include "quorvane/app/program_start.h"
#include "quorvane/core/area_records.h"
#include "quorvane/core/list_settings.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMostHeader = 1024 * 1024;  // what a list's header may be
constexpr std::size_t kMostFuzzHeader = 4 * kMostHeader;

template <std::size_t N>
void MakeSafe(common::ShortString<N>& s) {
  s = fuzz::SafeDosPath(s.view());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [scratch, inst, drive, logs] = fuzz::MakeScratchRun("quorvane");
  const fixtures::HostLayout layout{inst, drive};

  const auto sections = fuzz::ParseSections(fuzz::AsText(data, size));
  constexpr std::size_t kSettings = common::RecordSize<quorvane::ListSettings>();
  quorvane::ListSettings settings;
  if (const auto* s = fuzz::FindSection(sections, 'S')) {
    std::string bytes = s->bytes;
    if (bytes.size() >= kSettings) {
      auto span = std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(bytes.data()), kSettings);
      common::Decode<quorvane::ListSettings>(span, settings);
      MakeSafe(settings.BoardsPath);
      MakeSafe(settings.HeaderFile);
      MakeSafe(settings.ClrListPath);
      MakeSafe(settings.MsgListPath);
      common::Encode(settings, span);
    }
    fixtures::WriteFile(inst / "FList.cnf", bytes);
  }
  std::string header;
  if (const auto* h = fuzz::FindSection(sections, 'H')) {
    std::size_t times = 1;
    if (const auto* x = fuzz::FindSection(sections, 'X'); x && x->bytes.size() >= 2)
      times = static_cast<unsigned char>(x->bytes[0]) |
              static_cast<std::size_t>(static_cast<unsigned char>(x->bytes[1])) << 8;
    for (std::size_t i = 0; i < times && !h->bytes.empty() && header.size() < kMostFuzzHeader; ++i) header += h->bytes;
    if (header.size() > kMostFuzzHeader) header.resize(kMostFuzzHeader);
    fuzz::PlaceFixtureFile(settings.HeaderFile.str(), layout, header);
  }
  std::vector<std::string> listings;
  if (const auto* b = fuzz::FindSection(sections, 'B')) {
    std::string bytes = b->bytes;
    constexpr std::size_t kArea = common::RecordSize<quorvane::AreaRecord>();
    for (std::size_t at = 0; at + kArea <= bytes.size(); at += kArea) {
      auto span = std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(bytes.data()) + at, kArea);
      auto area = common::Decode<quorvane::AreaRecord>(span);
      MakeSafe(area.AreaPath);
      // The base name stays one name: no separators, no dots to join a ".." with.
      std::string dir(area.DirName.view());
      for (char& c : dir)
        if (c == '\\' || c == '/' || c == ':' || c == '.') c = '_';
      area.DirName = dir;
      common::Encode(area, span);
      listings.push_back(area.AreaPath.str() + area.DirName.str() + ".DIR");
    }
    fuzz::PlaceFixtureFile(settings.BoardsPath.str() + "FBOARDS.DAT", layout, bytes);
  }
  std::size_t next = 0;
  for (const auto& s : sections)
    if (s.tag == 'D' && next < listings.size()) fuzz::PlaceFixtureFile(listings[next++], layout, s.bytes);

  const auto run_quorvane = [&](const char* word) {
    return fuzz::RunInChild(inst, logs, 10, [&] {
      ::setenv("DOSDRIVE_C", drive.c_str(), 1);
      for (char d = 'A'; d <= 'Z'; ++d)
        if (d != 'C') ::unsetenv((std::string("DOSDRIVE_") + d).c_str());
      ::unsetenv("TERM");
      platform::SetProgramName("quorvane");
      std::string program = "quorvane", first = word;
      char* argv[] = {program.data(), first.data(), nullptr};
      int code = 0;
      try {  // as main does
        code = quorvane::RunQuorvane(2, argv);
      } catch (const platform::RunFailure& stop) {
        code = stop.Report();
      }
      platform::Console::Instance().Flush();
      return code;
    });
  };
  const fuzz::TreeSnapshot before = fixtures::SnapshotTree(scratch);
  // The check first: it changes nothing, so the run finds what it found.
  const fuzz::ChildEnd check = run_quorvane("--check");
  const fuzz::ChildEnd end = run_quorvane("AUTO");
  const fuzz::TreeSnapshot after = fixtures::SnapshotTree(scratch);

  fuzz::CheckOnlyAllowedChanges(before, after, "inst", [&](const std::string& rel) {
    const std::string name = fuzz::LowerBaseName(rel);
    if (rel == "inst/FList.txt" || (name == "flist.txt" && rel.find('/', 5) == std::string::npos)) return true;
    // A path setting is a plain prefix: without a closing backslash its last
    // name and TOP10.MSG run together.
    return (name.ends_with("top10.msg") || name.ends_with("top10.clr")) && before.count(rel) <= after.count(rel);
  });
  // Without settings the menu screen would open, and without a terminal it
  // says so and ends with code 1.
  fuzz::CheckEndedAsReported(end, [](const fuzz::ChildEnd& e) { return e.code == 1 && !e.err.empty(); });
  const bool header_placed = !settings.HeaderFile.view().empty() && !layout.PlaceOf(settings.HeaderFile.view()).empty();
  if (header_placed && header.size() > kMostHeader && header.find('\x1a') > kMostHeader)
    fuzz::Check(end.code != 0, "a header of more than 1 MiB is not copied whole");
  // The check says what the run does: an error exactly when the run stops.
  fuzz::Check(check.exited && !check.timed_out && (check.code == 0 || check.code == 1),
              "the check ends on its own with code 0 or 1");
  if ((check.code == 1) != (end.code != 0))
    std::fprintf(stderr, "check %d:\n%s\nAUTO %d:\n%s%s\n", check.code, check.out.c_str(), end.code, end.out.c_str(),
                 end.err.c_str());
  fuzz::Check((check.code == 1) == (end.code != 0), "the check fails exactly when the run stops");
  if (end.code == 0) {
    const auto list = after.find("inst/FList.txt");
    fuzz::Check(list != after.end() && list->second.ends_with("This file list was created by \"Quorvane 2.0\"\r\n"),
                "a run that ends with code 0 leaves a whole FList.txt");
  }
  return 0;
}
