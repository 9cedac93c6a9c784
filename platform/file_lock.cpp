#include "platform/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

namespace glifora::platform {

namespace {

// Whether `path` still names the file open at `fd`. A holder may remove its
// lock file before letting go (so that no stray file stays behind); whoever
// waited on the removed file holds a lock nobody else will ever see.
bool stillNamed(int fd, const std::string& path) {
  struct stat open {}, named {};
  return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

}  // namespace

FileLock::FileLock(const std::string& path) {
  for (;;) {
    FileDescriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd) return;
    int r;
    do r = ::flock(fd.get(), LOCK_EX);
    while (r != 0 && errno == EINTR);
    if (r != 0) return;
    if (stillNamed(fd.get(), path)) {
      fd_ = std::move(fd);
      return;
    }
  }
}

}  // namespace glifora::platform
