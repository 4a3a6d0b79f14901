// A preloaded library that writes down every change a program makes to the
// file system, in the order made, so a test can build each state a crash
// may leave on disk (tests/support/crash_states.h). Inert unless
// BBS_OP_RECORD names the file to append the record to.
//
// One line per call that succeeded, fields separated by tabs:
//   create  PATH             a new directory entry (open with O_CREAT)
//   write   PATH OFFSET HEX  bytes written at OFFSET (write and pwrite)
//   truncate PATH LENGTH     ftruncate, or an open with O_TRUNC
//   sync    PATH             fsync or fdatasync of a file
//   syncdir PATH             fsync of a folder
//   rename  FROM TO
//   link    FROM TO
//   unlink  PATH
// Paths are absolute, through the real folders (symbolic links resolved).
// Writes to anything but a regular file (a terminal, a pipe) are not kept.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

template <typename T>
T Next(const char* name) {
  return reinterpret_cast<T>(::dlsym(RTLD_NEXT, name));
}

using WriteFn = ssize_t (*)(int, const void*, size_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using OpenFn = int (*)(const char*, int, ...);
using OpenatFn = int (*)(int, const char*, int, ...);

WriteFn RealWrite() {
  static auto real = Next<WriteFn>("write");
  return real;
}

// The record's own descriptor, opened once; -1 when recording is off.
int RecordFd() {
  static const int fd = [] {
    const char* path = std::getenv("BBS_OP_RECORD");
    if (!path || !*path) return -1;
    static auto real_open = Next<OpenFn>("open");
    return real_open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }();
  return fd;
}

bool On() { return RecordFd() >= 0; }

void Put(const std::string& line) {
  const std::string whole = line + "\n";
  const int saved = errno;  // the program sees the errno of its own call
  std::size_t done = 0;
  while (done < whole.size()) {
    const ssize_t n = RealWrite()(RecordFd(), whole.data() + done, whole.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  errno = saved;
}

std::string PathOfFd(int fd) {
  char link[64], target[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

// `path` made absolute through its real folder; the last name is kept as
// given (it may not exist, or be a link the call acts on).
std::string Absolute(int dirfd, const char* path) {
  std::string p = path;
  if (p.empty() || p[0] != '/') {
    std::string base;
    if (dirfd == AT_FDCWD) {
      char cwd[PATH_MAX];
      base = ::getcwd(cwd, sizeof cwd) ? cwd : "";
    } else {
      base = PathOfFd(dirfd);
    }
    p = base + "/" + p;
  }
  const std::size_t slash = p.rfind('/');
  const std::string folder = slash == 0 ? "/" : p.substr(0, slash);
  const std::string name = p.substr(slash + 1);
  char real[PATH_MAX];
  const std::string real_folder = ::realpath(folder.c_str(), real) ? real : folder;
  return (real_folder == "/" ? "" : real_folder) + "/" + name;
}

bool IsRegular(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Hex(const void* data, std::size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  const auto* b = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    out += kDigits[b[i] >> 4];
    out += kDigits[b[i] & 15];
  }
  return out;
}

void NoteWrite(int fd, const void* buf, ssize_t put, off_t offset) {
  if (put <= 0 || !IsRegular(fd)) return;
  Put("write\t" + PathOfFd(fd) + "\t" + std::to_string(offset) + "\t" + Hex(buf, static_cast<std::size_t>(put)));
}

// What an open is about to do to the directory and the file, noted once it
// has succeeded.
struct OpenNote {
  std::string path;
  bool creates = false;
  bool truncates = false;
};

OpenNote BeforeOpen(int dirfd, const char* path, int flags) {
  OpenNote note;
  if (!On() || (flags & O_ACCMODE) == O_RDONLY) return note;
  note.path = Absolute(dirfd, path);
  struct stat st;
  const bool exists = ::stat(note.path.c_str(), &st) == 0;
  note.creates = (flags & O_CREAT) && !exists;
  note.truncates = (flags & O_TRUNC) && exists && S_ISREG(st.st_mode) && st.st_size > 0;
  return note;
}

void AfterOpen(int fd, const OpenNote& note) {
  if (fd < 0) return;
  if (note.creates) Put("create\t" + note.path);
  if (note.truncates) Put("truncate\t" + note.path + "\t0");
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t count) {
  if (!On()) return RealWrite()(fd, buf, count);
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  const ssize_t put = RealWrite()(fd, buf, count);
  if (at >= 0) NoteWrite(fd, buf, put, at);
  return put;
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
  static auto real = Next<PwriteFn>("pwrite");
  const ssize_t put = real(fd, buf, count, offset);
  if (On()) NoteWrite(fd, buf, put, offset);
  return put;
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset) { return pwrite(fd, buf, count, offset); }

int open(const char* path, int flags, ...) {
  static auto real = Next<OpenFn>("open");
  va_list args;
  va_start(args, flags);
  const mode_t mode = (flags & O_CREAT) ? static_cast<mode_t>(va_arg(args, int)) : 0;
  va_end(args);
  const OpenNote note = BeforeOpen(AT_FDCWD, path, flags);
  const int fd = real(path, flags, mode);
  AfterOpen(fd, note);
  return fd;
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = (flags & O_CREAT) ? static_cast<mode_t>(va_arg(args, int)) : 0;
  va_end(args);
  return open(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  static auto real = Next<OpenatFn>("openat");
  va_list args;
  va_start(args, flags);
  const mode_t mode = (flags & O_CREAT) ? static_cast<mode_t>(va_arg(args, int)) : 0;
  va_end(args);
  const OpenNote note = BeforeOpen(dirfd, path, flags);
  const int fd = real(dirfd, path, flags, mode);
  AfterOpen(fd, note);
  return fd;
}

int ftruncate(int fd, off_t length) {
  static auto real = Next<int (*)(int, off_t)>("ftruncate");
  const int result = real(fd, length);
  if (result == 0 && On()) Put("truncate\t" + PathOfFd(fd) + "\t" + std::to_string(length));
  return result;
}

int ftruncate64(int fd, off_t length) { return ftruncate(fd, length); }

int fsync(int fd) {
  static auto real = Next<int (*)(int)>("fsync");
  const int result = real(fd);
  if (result == 0 && On()) Put((IsDirectory(fd) ? "syncdir\t" : "sync\t") + PathOfFd(fd));
  return result;
}

int fdatasync(int fd) {
  static auto real = Next<int (*)(int)>("fdatasync");
  const int result = real(fd);
  if (result == 0 && On()) Put((IsDirectory(fd) ? "syncdir\t" : "sync\t") + PathOfFd(fd));
  return result;
}

int rename(const char* from, const char* to) {
  static auto real = Next<int (*)(const char*, const char*)>("rename");
  if (!On()) return real(from, to);
  const std::string a = Absolute(AT_FDCWD, from), b = Absolute(AT_FDCWD, to);
  const int result = real(from, to);
  if (result == 0) Put("rename\t" + a + "\t" + b);
  return result;
}

int link(const char* from, const char* to) {
  static auto real = Next<int (*)(const char*, const char*)>("link");
  if (!On()) return real(from, to);
  const std::string a = Absolute(AT_FDCWD, from), b = Absolute(AT_FDCWD, to);
  const int result = real(from, to);
  if (result == 0) Put("link\t" + a + "\t" + b);
  return result;
}

int unlink(const char* path) {
  static auto real = Next<int (*)(const char*)>("unlink");
  if (!On()) return real(path);
  const std::string a = Absolute(AT_FDCWD, path);
  const int result = real(path);
  if (result == 0) Put("unlink\t" + a);
  return result;
}

}  // extern "C"
