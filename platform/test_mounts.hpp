// For tests: real mounts and named pipes in temporary folders.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace glifora::platform {

// A tmpfs mounted on an existing folder while the object lives (or until
// `unmount`). Mounting needs the right to mount (root with CAP_SYS_ADMIN);
// without it `mounted()` is false and `error()` says why, for GTEST_SKIP.
class TestTmpfs {
 public:
  explicit TestTmpfs(std::filesystem::path folder, const std::string& options = "size=1m")
      : folder_(std::move(folder)) {
    mount(options);
  }
  ~TestTmpfs() { unmount(); }
  TestTmpfs(const TestTmpfs&) = delete;
  TestTmpfs& operator=(const TestTmpfs&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& error() const { return error_; }

  // A fresh, empty file system.
  bool mount(const std::string& options = "size=1m") {
    if (mounted_) return true;
    mounted_ = ::mount("glifora-test", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!mounted_) error_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    return mounted_;
  }
  // New options (a size) for the mounted file system, its files kept.
  bool remount(const std::string& options) {
    return ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT, options.c_str()) == 0;
  }
  bool unmount() {
    if (mounted_ && ::umount2(folder_.c_str(), 0) == 0) mounted_ = false;
    return !mounted_;
  }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string error_;
};

// A named pipe that nobody writes to. Whoever opens it for reading waits for
// a writer, for ever; a watcher lets any such reader go at once (by opening
// the pipe for writing and closing it again) and remembers that it had to,
// so a test of code that must never open a pipe fails instead of hanging.
class TestFifo {
 public:
  explicit TestFifo(std::filesystem::path path) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0644) == 0;
    if (made_) watcher_ = std::thread([this] { watch(); });
  }
  ~TestFifo() {
    stop_ = true;
    if (watcher_.joinable()) watcher_.join();
    if (made_) ::unlink(path_.c_str());
  }
  TestFifo(const TestFifo&) = delete;
  TestFifo& operator=(const TestFifo&) = delete;

  bool made() const { return made_; }
  const std::filesystem::path& path() const { return path_; }
  // True when something opened the pipe for reading.
  bool openedForReading() const { return opened_; }

 private:
  void watch() {
    while (!stop_) {
      // Succeeds only while a reader has the pipe open.
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        opened_ = true;
        ::close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  std::filesystem::path path_;
  bool made_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<bool> opened_{false};
  std::thread watcher_;
};

}  // namespace glifora::platform
