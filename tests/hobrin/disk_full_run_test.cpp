// Runs on a file system that is really full: a small tmpfs mounted in a mount
// namespace of the test's own (so nothing outside sees it, and it goes away
// with the test). Only root may do that; CI runs the tests as root.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "hobrin_run.h"

namespace {

using fixtures::ReadFile;
namespace fs = std::filesystem;

constexpr const char* kHistory = "C:\\FD\\inbound.his";
constexpr const char* kLastCall = "C:\\FD\\lastcall.fd";

class DiskFull : public HobrinRun {
 protected:
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

  void SetUp() override {
    HobrinRun::SetUp();
    if (IsSkipped()) return;
    if (::geteuid() != 0) GTEST_SKIP() << "only root can mount the small file system these runs fill";
    if (::unshare(CLONE_NEWNS) != 0) GTEST_SKIP() << "no mount namespace of the test's own: " << std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      GTEST_SKIP() << "mounts cannot be made private: " << std::strerror(errno);
  }
  ~DiskFull() override {
    for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) ::umount2(it->c_str(), MNT_DETACH);
  }

  // A tmpfs of `bytes` (whole pages) at `at`.
  void MountSmall(const fs::path& at, std::size_t bytes) {
    fs::create_directories(at);
    const std::string options = "size=" + std::to_string(bytes);
    ASSERT_EQ(::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()), 0) << std::strerror(errno);
    mounts_.push_back(at);
  }
  // Takes every free page of the file system holding `folder`.
  void Fill(const fs::path& folder) {
    const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::vector<char> chunk(page, 'F');
    while (::write(fd, chunk.data(), chunk.size()) > 0) {
    }
    const int err = errno;
    ::close(fd);
    ASSERT_EQ(err, ENOSPC) << "the file system did not fill up";
  }

 private:
  std::vector<fs::path> mounts_;
};

// inbound.his ends part-way into its last page, so the logon's record fits
// in part and then finds no free page: the host really writes some of it.
TEST_F(DiskFull, ALogonWhoseRecordDoesNotFitLeavesTheHistoryWhole) {
  MountSmall(dir / "C" / "FD", 16 * page);
  std::int64_t records = 1;  // the mailer's header
  while ((records * 102) % page <= page - 102) ++records;
  const std::size_t fits = page - (records * 102) % page;
  hobrin_fixtures::Installation installation;
  installation.blank_history_records = records - 1;
  Install(installation);
  Fill(dir / "C" / "FD");
  // One page for the note a logon keeps beside the history while it
  // appends, which it writes first: then the record finds none.
  const fs::path filler = dir / "C" / "FD" / "filler";
  fs::resize_file(filler, fs::file_size(filler) - page);
  const std::string history = Read(kHistory), lastcall = Read(kLastCall);

  const auto r = Logon("1994-03-07 10:00:00");
  EXPECT_EQ(r.exit_code, 101) << r.out << r.err;
  EXPECT_NE(r.out.find("Runtime error 101 at "), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("cannot write C:\\FD\\inbound.his: No space left on device after " + std::to_string(fits) +
                       " of 102 bytes; the file was cut back to its " + std::to_string(records) + " whole records"),
            std::string::npos)
      << r.err;
  // Compared whole, but not printed whole: the history is a page long.
  EXPECT_TRUE(Read(kHistory) == history) << "inbound.his changed; now " << Read(kHistory).size() << " bytes";
  EXPECT_EQ(Read(kLastCall), lastcall);
  EXPECT_EQ(ReadFile(dir / "node" / "bbs1.inf"), "");

  // The caller's logoff finds nothing to correct and touches nothing.
  EXPECT_EQ(Logoff("1994-03-07 10:30:00").exit_code, 106);
  EXPECT_TRUE(Read(kHistory) == history);

  // Once there is room again the next call goes through, at the right number.
  fs::remove(dir / "C" / "FD" / "filler");
  ASSERT_EQ(Logon("1994-03-07 11:00:00").exit_code, 0);
  ASSERT_EQ(Logoff("1994-03-07 11:10:00").exit_code, 0);
  EXPECT_EQ(HistoryCount(), records + 1);
  EXPECT_TRUE(Read(kHistory).substr(0, history.size()) == history) << "the old records are kept";
  EXPECT_EQ(HistoryAt(records).OnlineSeconds, 600);
}

// Configuration writes its patched copy beside the program on a full disk.
TEST_F(DiskFull, ConfigurationThatCannotWriteItsCopyLeavesTheProgramAsItWas) {
  const std::size_t size = fs::file_size(program);
  MountSmall(dir / "bin", (2 * (size / page) + 16) * page);  // room for the copy once the filler goes
  const fs::path copy = dir / "bin" / "hobrin";
  fs::copy_file(program, copy);
  fs::permissions(copy, fs::status(program).permissions());
  program = copy;
  Fill(dir / "bin");
  const std::string before = ReadFile(program);

  const auto r = RunAt("1994-03-07 10:00:00", {"/C"}, "d:\\fd\nd:\\bbs\n");
  EXPECT_EQ(r.exit_code, 101) << r.out << r.err;
  EXPECT_NE(r.out.find("D:\\BBS\\\nRuntime error 101 at "), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("No space left on device; the paths are not stored"), std::string::npos) << r.err;
  EXPECT_TRUE(ReadFile(program) == before) << "the program file changed";
  std::vector<std::string> entries;
  for (const auto& e : fs::directory_iterator(dir / "bin")) entries.push_back(e.path().filename().string());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"filler", "hobrin"})) << "no copy left beside it";

  fs::remove(dir / "bin" / "filler");
  ASSERT_EQ(RunAt("1994-03-07 10:00:00", {"/C"}, "d:\\fd\nd:\\bbs\n").exit_code, 0);
  EXPECT_EQ(hobrin_fixtures::ReadExecutableSettings(program).FdPath.view(), "D:\\FD\\");
}

}  // namespace
