// Makes the host calls the fault library intercepts, one per argument, and
// prints what each returned: the library's own test drives it.
//   w:FILE:N   create FILE and write N bytes 'x' in one call
//   p:FILE:N   the same with pwrite at offset 0
//   s:FILE     open FILE and fsync it     c:FILE   open FILE and close it
//   r:FROM:TO  rename                     t:FILE:N truncate FILE to N bytes
//   m:DIR      open an unnamed file (O_TMPFILE) in DIR
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::vector<std::string> parts;
    for (std::size_t p = 0;;) {
      const std::size_t q = arg.find(':', p);
      parts.push_back(arg.substr(p, q == std::string::npos ? std::string::npos : q - p));
      if (q == std::string::npos) break;
      p = q + 1;
    }
    long long result = 0;
    errno = 0;
    const char op = parts[0][0];
    if (op == 'r') {
      result = ::rename(parts[1].c_str(), parts[2].c_str());
    } else if (op == 'm') {
      const int fd = ::open(parts[1].c_str(), O_TMPFILE | O_RDWR, 0600);
      result = fd < 0 ? -1 : 0;
      const int saved = errno;
      if (fd >= 0) ::close(fd);
      errno = saved;
    } else {
      const int fd = ::open(parts[1].c_str(), O_RDWR | O_CREAT, 0666);
      if (fd < 0) return 2;
      if (op == 'w' || op == 'p') {
        const std::string bytes(std::stoul(parts[2]), 'x');
        result = op == 'w' ? ::write(fd, bytes.data(), bytes.size()) : ::pwrite(fd, bytes.data(), bytes.size(), 0);
      } else if (op == 's') {
        result = ::fsync(fd);
      } else if (op == 't') {
        result = ::ftruncate(fd, std::stoll(parts[2]));
      }
      const int saved = errno;
      const int closed = ::close(fd);
      if (op == 'c') result = closed;
      else errno = saved;
    }
    std::printf("%s=%lld/%s\n", parts[0].c_str(), result, result < 0 ? std::strerror(errno) : "ok");
  }
  return 0;
}
