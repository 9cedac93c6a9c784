// An exclusive lock shared by every process of the user: `flock` on a lock
// file. The kernel releases it when the holder's descriptor closes, also when
// the process dies, so a killed process never leaves it held.
#pragma once

#include <string>

#include "platform/regular_file.hpp"

namespace glifora::platform {

// Holds the lock on `path` (created when missing) for its lifetime. Waits for
// another holder to let go; an object that could not open or lock the file
// holds nothing and says so through `held()`. A holder may remove the lock
// file while it holds it; a waiter then locks the file made anew.
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  FileLock(FileLock&&) noexcept = default;
  FileLock& operator=(FileLock&&) noexcept = default;

  bool held() const { return static_cast<bool>(fd_); }

 private:
  FileDescriptor fd_;
};

}  // namespace glifora::platform
