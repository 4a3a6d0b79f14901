// A preloaded library that makes chosen host calls fail, so the tests can
// see what a program leaves on disk when a write, fsync, close, rename or
// truncate fails part-way, and what it does when the file system makes no
// unnamed files. Inert unless BBS_FAULT is set.
//
// BBS_FAULT holds faults separated by ';', each a list of key=value pairs
// separated by ',':
//   call=write|fsync|close|rename|ftruncate|tmpfile
//                (write covers write and pwrite, fsync covers fdatasync,
//                tmpfile an open with O_TMPFILE, its path the folder's)
//   path=TEXT    the call fails only on files whose host path holds TEXT
//                (for rename: either name); empty or absent: every file
//   after=N      write: bytes that still get through (a write crossing the
//                limit is cut short there); other calls: matching calls that
//                still succeed. Default 0.
//   errno=NAME   ENOSPC, EIO, EDQUOT, EACCES, EPERM, EROFS, EXDEV, EBADF,
//                EINTR, EFBIG, EOPNOTSUPP, EISDIR, EINVAL, or a number;
//                `zero` makes write return 0 and leave errno as it was;
//                `kill` ends the process with SIGKILL instead of the call,
//                as a kill -9 at that moment would.
//                Default EIO.
//   times=N      how many calls fail before the fault stops; default: all.
//   dir=1        fsync and close: only on directories (a folder synced after
//                a rename), whose paths are part of their files' paths.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum class Call { kWrite, kFsync, kClose, kRename, kTruncate, kTmpfile };

struct Fault {
  Call call = Call::kWrite;
  std::string path;
  long long after = 0;
  int error = EIO;
  bool zero = false;
  bool kill = false;
  bool dirs_only = false;
  long long times = -1;
  long long passed = 0;  // bytes (write) or calls (others) let through so far
};

int ErrnoByName(const std::string& name) {
  static const struct {
    const char* name;
    int value;
  } kNames[] = {{"ENOSPC", ENOSPC}, {"EIO", EIO},     {"EDQUOT", EDQUOT},         {"EACCES", EACCES},
                {"EPERM", EPERM},   {"EROFS", EROFS}, {"EXDEV", EXDEV},           {"EBADF", EBADF},
                {"EINTR", EINTR},   {"EFBIG", EFBIG}, {"EOPNOTSUPP", EOPNOTSUPP}, {"EINVAL", EINVAL},
                {"EISDIR", EISDIR}};
  for (const auto& n : kNames)
    if (name == n.name) return n.value;
  return std::atoi(name.c_str());
}

std::vector<Fault> Parse(const char* text) {
  std::vector<Fault> faults;
  std::string all = text;
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = all.find(';', start);
    if (end == std::string::npos) end = all.size();
    const std::string one = all.substr(start, end - start);
    start = end + 1;
    if (one.empty()) continue;
    Fault f;
    std::size_t p = 0;
    while (p <= one.size()) {
      std::size_t q = one.find(',', p);
      if (q == std::string::npos) q = one.size();
      const std::string pair = one.substr(p, q - p);
      p = q + 1;
      const std::size_t eq = pair.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = pair.substr(0, eq), value = pair.substr(eq + 1);
      if (key == "call") {
        f.call = value == "fsync"       ? Call::kFsync
                 : value == "close"     ? Call::kClose
                 : value == "rename"    ? Call::kRename
                 : value == "ftruncate" ? Call::kTruncate
                 : value == "tmpfile"   ? Call::kTmpfile
                                        : Call::kWrite;
      } else if (key == "path") {
        f.path = value;
      } else if (key == "after") {
        f.after = std::atoll(value.c_str());
      } else if (key == "errno") {
        f.zero = value == "zero";
        f.kill = value == "kill";
        if (!f.zero && !f.kill) f.error = ErrnoByName(value);
      } else if (key == "dir") {
        f.dirs_only = value == "1";
      } else if (key == "times") {
        f.times = std::atoll(value.c_str());
      }
    }
    faults.push_back(f);
  }
  return faults;
}

std::vector<Fault>& Faults() {
  static std::vector<Fault> faults = [] {
    const char* text = std::getenv("BBS_FAULT");
    return text ? Parse(text) : std::vector<Fault>{};
  }();
  return faults;
}

std::string PathOfFd(int fd) {
  char link[64], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

bool IsDirectory(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

bool Matches(const Fault& f, const std::string& a, const std::string& b = {}, bool is_dir = false) {
  if (f.times == 0) return false;
  if (f.dirs_only && !is_dir) return false;
  if (f.path.empty()) return true;
  return a.find(f.path) != std::string::npos || (!b.empty() && b.find(f.path) != std::string::npos);
}

// The faults' counts are shared by the program's threads (its outputs are
// written on threads of their own).
std::mutex& CountsMutex() {
  static std::mutex m;
  return m;
}

// The fault a non-write call meets, or null when the call goes through.
Fault* FailingCall(Call call, const std::string& a, const std::string& b = {}, bool is_dir = false) {
  const std::lock_guard lock(CountsMutex());
  for (auto& f : Faults()) {
    if (f.call != call || !Matches(f, a, b, is_dir)) continue;
    if (f.passed < f.after) {
      ++f.passed;
      continue;
    }
    if (f.times > 0) --f.times;
    if (f.kill) ::kill(::getpid(), SIGKILL);
    return &f;
  }
  return nullptr;
}

template <typename T>
T Next(const char* name) {
  return reinterpret_cast<T>(::dlsym(RTLD_NEXT, name));
}

// How many of `count` bytes a write to `fd` may pass; -1 when it fails at once.
// Sets *fault to the fault that cuts it.
long long WriteAllowance(int fd, std::size_t count, Fault** fault) {
  *fault = nullptr;
  if (Faults().empty()) return static_cast<long long>(count);
  const std::string path = PathOfFd(fd);
  const std::lock_guard lock(CountsMutex());
  for (auto& f : Faults()) {
    if (f.call != Call::kWrite || !Matches(f, path)) continue;
    const long long left = f.after - f.passed;
    if (left >= static_cast<long long>(count)) {
      f.passed += static_cast<long long>(count);
      continue;
    }
    *fault = &f;
    if (left > 0) {
      f.passed += left;
      return left;
    }
    if (f.times > 0) --f.times;
    return -1;
  }
  return static_cast<long long>(count);
}

// The mode an open passes after its flags, when they create a file.
mode_t CreateMode(int flags, va_list args) {
  const bool creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
  return creates ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

ssize_t FailWrite(const Fault& f) {
  if (f.kill) ::kill(::getpid(), SIGKILL);
  if (f.zero) return 0;
  errno = f.error;
  return -1;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t count) {
  static auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
  Fault* fault;
  const long long allow = WriteAllowance(fd, count, &fault);
  if (allow < 0) return FailWrite(*fault);
  return real(fd, buf, static_cast<size_t>(allow));
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
  static auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  Fault* fault;
  const long long allow = WriteAllowance(fd, count, &fault);
  if (allow < 0) return FailWrite(*fault);
  return real(fd, buf, static_cast<size_t>(allow), offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset) { return pwrite(fd, buf, count, offset); }

int fsync(int fd) {
  static auto real = Next<int (*)(int)>("fsync");
  if (!Faults().empty())
    if (Fault* f = FailingCall(Call::kFsync, PathOfFd(fd), {}, IsDirectory(fd))) {
      errno = f->error;
      return -1;
    }
  return real(fd);
}

int fdatasync(int fd) {
  static auto real = Next<int (*)(int)>("fdatasync");
  if (!Faults().empty())
    if (Fault* f = FailingCall(Call::kFsync, PathOfFd(fd), {}, IsDirectory(fd))) {
      errno = f->error;
      return -1;
    }
  return real(fd);
}

int close(int fd) {
  static auto real = Next<int (*)(int)>("close");
  Fault* f = nullptr;
  if (!Faults().empty()) f = FailingCall(Call::kClose, PathOfFd(fd), {}, IsDirectory(fd));
  const int result = real(fd);
  // As on Linux, the descriptor is gone even when close reports an error.
  if (f && result == 0) {
    errno = f->error;
    return -1;
  }
  return result;
}

int rename(const char* from, const char* to) {
  static auto real = Next<int (*)(const char*, const char*)>("rename");
  if (!Faults().empty())
    if (Fault* f = FailingCall(Call::kRename, from, to)) {
      errno = f->error;
      return -1;
    }
  return real(from, to);
}

int ftruncate(int fd, off_t length) {
  static auto real = Next<int (*)(int, off_t)>("ftruncate");
  if (!Faults().empty())
    if (Fault* f = FailingCall(Call::kTruncate, PathOfFd(fd))) {
      errno = f->error;
      return -1;
    }
  return real(fd, length);
}

int ftruncate64(int fd, off_t length) { return ftruncate(fd, length); }

int open(const char* path, int flags, ...) {
  static auto real = Next<int (*)(const char*, int, ...)>("open");
  va_list args;
  va_start(args, flags);
  const mode_t mode = CreateMode(flags, args);
  va_end(args);
  if (!Faults().empty() && (flags & O_TMPFILE) == O_TMPFILE)
    if (Fault* f = FailingCall(Call::kTmpfile, path)) {
      errno = f->error;
      return -1;
    }
  return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = CreateMode(flags, args);
  va_end(args);
  return open(path, flags, mode);
}

}  // extern "C"
