#include "platform/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace glifora::platform {

FileLock::FileLock(const std::string& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!fd) return;
  int r;
  do r = ::flock(fd.get(), LOCK_EX);
  while (r != 0 && errno == EINTR);
  if (r == 0) fd_ = std::move(fd);
}

}  // namespace glifora::platform
