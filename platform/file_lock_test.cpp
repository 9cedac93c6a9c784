#include "platform/file_lock.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace glifora::platform {
namespace {

namespace fs = std::filesystem;

// A child process takes the lock, appends its mark slowly and lets go; the
// marks of two children never interleave, and a killed holder frees the lock.
TEST(FileLock, SerialisesProcessesAndDiesWithItsHolder) {
  const fs::path dir = fs::temp_directory_path() / ("file-lock-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string lock = (dir / "lock").string(), log = (dir / "log").string();

  auto writer = [&](char mark) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      FileLock held(lock);
      for (int i = 0; i < 5; ++i) {
        std::ofstream(log, std::ios::app) << mark;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      ::_exit(held.held() ? 0 : 1);
    }
    return pid;
  };
  const pid_t a = writer('a'), b = writer('b');
  int sa = 0, sb = 0;
  ::waitpid(a, &sa, 0);
  ::waitpid(b, &sb, 0);
  EXPECT_EQ(WEXITSTATUS(sa), 0);
  EXPECT_EQ(WEXITSTATUS(sb), 0);
  std::string marks;
  std::getline(std::ifstream(log), marks);
  EXPECT_TRUE(marks == "aaaaabbbbb" || marks == "bbbbbaaaaa") << marks;

  const pid_t holder = ::fork();
  if (holder == 0) {
    FileLock held(lock);
    ::pause();
    ::_exit(0);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_TRUE(FileLock(lock).held());

  EXPECT_FALSE(FileLock((dir / "missing" / "lock").string()).held());
  fs::remove_all(dir);
}

// A holder that removes the lock file before letting go (as a download does
// with its family folder's) still passes the lock on: the waiter and a
// newcomer, which makes the file anew, never hold it at once.
TEST(FileLock, ARemovedLockFileIsMadeAnewAndStillSerialises) {
  const fs::path dir = fs::temp_directory_path() / ("file-lock-removed-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string lock = (dir / "lock").string(), log = (dir / "log").string();
  auto appendSlowly = [&](char mark) {
    for (int i = 0; i < 5; ++i) {
      std::ofstream(log, std::ios::app) << mark;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };

  auto first = std::make_unique<FileLock>(lock);
  ASSERT_TRUE(first->held());
  std::thread waiter([&] {
    FileLock held(lock);
    EXPECT_TRUE(held.held());
    appendSlowly('w');
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  fs::remove(lock);
  first.reset();
  {
    FileLock newcomer(lock);
    EXPECT_TRUE(newcomer.held());
    appendSlowly('n');
  }
  waiter.join();
  std::string marks;
  std::getline(std::ifstream(log), marks);
  EXPECT_TRUE(marks == "wwwwwnnnnn" || marks == "nnnnnwwwww") << marks;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace glifora::platform
