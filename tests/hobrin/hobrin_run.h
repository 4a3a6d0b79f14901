// A node's folder and drive C: in a scratch directory, a private copy of the
// built hobrin (configuration rewrites it) and ways to run it at a fixed
// moment and read back what it wrote.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "common/record_layout.h"
#include "fixtures/hobrin/installation.h"
#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"
#include "hobrin/core/history_records.h"
#include "tests/support/provided.h"
#include "tests/support/run_program.h"
#include "tests/support/unprivileged.h"


// "YYYY-MM-DD hh:mm:ss" of a count of seconds since 1970, in UTC.
inline std::string UtcText(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  ::gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

class HobrinRun : public ::testing::Test {
 protected:
  fixtures::ScratchDir dir;
  std::filesystem::path program = dir / "node" / "hobrin";
  // Every run as nobody (unprivileged.h): a test run as root that must see
  // what the host refuses a BBS's own user sets it, after GiveToNobody.
  bool as_nobody = false;

  void SetUp() override {
    if (testsupport::FakeTimeLibrary().empty())
      BBS_SKIP_UNPROVIDED("libfaketime is not installed (scripts/install-deps installs it)");
    std::filesystem::create_directories(dir / "node");
    std::filesystem::copy_file(testsupport::BuiltProgram("hobrin"), program);
  }

  hobrin_fixtures::HostLayout Layout(const std::string& node_dir = "node") const { return {dir / node_dir, dir / "C"}; }
  void Install(const hobrin_fixtures::Installation& installation) {
    hobrin_fixtures::WriteInstallation(installation, Layout());
  }

  // Runs the copy in the node's folder with the clock frozen at `utc` (TZ=UTC),
  // drive C: the scratch folder's unless `env` maps it.
  testsupport::ProgramResult RunAt(const std::string& utc, std::vector<std::string> words, std::string input = "",
                                   const std::string& node_dir = "node", std::vector<std::string> env = {}) const {
    std::vector<std::string> args = {program.string()};
    args.insert(args.end(), words.begin(), words.end());
    bool drive_given = false;
    for (const auto& e : env) drive_given |= e.starts_with("DOSDRIVE_C=");
    if (!drive_given) env.push_back("DOSDRIVE_C=" + (dir / "C").string());
    // A library the caller preloads (the fault library) comes first.
    bool preload_given = false, asan_given = false, tz_given = false;
    for (auto& e : env) {
      if (e.rfind("LD_PRELOAD=", 0) == 0) {
        e += ":" + testsupport::FakeTimeLibrary();
        preload_given = true;
      }
      asan_given |= e.rfind("ASAN_OPTIONS=", 0) == 0;
      tz_given |= e.rfind("TZ=", 0) == 0;
    }
    if (!preload_given) env.push_back("LD_PRELOAD=" + testsupport::FakeTimeLibrary());
    env.push_back("FAKETIME=" + utc);
    if (!asan_given) env.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
    if (!tz_given) env.push_back("TZ=UTC");
    if (as_nobody) {
      // The preload goes to the program alone, through env(1): setpriv, root
      // under it, would make the clock library's shared memory for the
      // process id the program takes over as nobody, who may not open it.
      std::vector<std::string> through_env = {"/usr/bin/env"};
      through_env.insert(through_env.end(), env.begin(), env.end());
      through_env.insert(through_env.end(), args.begin(), args.end());
      return testsupport::RunProgram({testsupport::AsNobody(through_env), {}, {}, std::move(input), dir / node_dir});
    }
    return testsupport::RunProgram({args, env, {}, std::move(input), dir / node_dir});
  }
  testsupport::ProgramResult Logon(const std::string& utc, const std::string& node = "1") const {
    return RunAt(utc, {"/O", node});
  }
  testsupport::ProgramResult Logoff(const std::string& utc, const std::string& node = "1") const {
    return RunAt(utc, {node});
  }

  std::filesystem::path Host(const std::string& dos_name) const { return Layout().HostPathOf(dos_name); }
  std::string Read(const std::string& dos_name) const { return fixtures::ReadFile(Host(dos_name)); }
  bool Exists(const std::string& dos_name) const { return std::filesystem::exists(Host(dos_name)); }

  std::int64_t HistoryCount() const {
    return static_cast<std::int64_t>(std::filesystem::file_size(Host("C:\\FD\\inbound.his"))) / 102;
  }
  hobrin::HistoryRecord HistoryAt(std::int64_t n) const {
    const std::string all = Read("C:\\FD\\inbound.his");
    // A number past the history fails the test instead of reading beyond it.
    if (n < 0 || (n + 1) * 102 > static_cast<std::int64_t>(all.size())) {
      ADD_FAILURE() << "inbound.his holds no record " << n << " (" << all.size() << " bytes)";
      return common::Decode<hobrin::HistoryRecord>(std::span<const std::uint8_t>(std::array<std::uint8_t, 102>{}));
    }
    const auto* p = reinterpret_cast<const std::uint8_t*>(all.data()) + n * 102;
    return common::Decode<hobrin::HistoryRecord>(std::span<const std::uint8_t>(p, 102));
  }
  hobrin::LastCallBlock LastCall() const {
    const std::string all = Read("C:\\FD\\lastcall.fd");
    return common::Decode<hobrin::LastCallBlock>(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(all.data()), 84));
  }
};
