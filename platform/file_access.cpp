#include "platform/file_access.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool IsWritable(const std::string& host_path) {
  struct stat st;
  if (::stat(host_path.c_str(), &st) != 0) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return ::access(host_path.c_str(), W_OK) == 0;
}

}  // namespace platform
