#include "platform/processes.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace glifora::platform {
namespace {

namespace fs = std::filesystem;

// A program is known by its executable's name, as an office suite's
// "soffice.bin" would be.
TEST(RunningPrograms, SeesAChildByItsExecutableName) {
  fs::path dir = fs::temp_directory_path() / ("glifora-proc-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path program = dir / "soffice.bin";
  fs::copy_file("/bin/sleep", program, fs::copy_options::overwrite_existing);

  auto count = [] {
    auto names = runningProgramNames();
    return std::count(names.begin(), names.end(), "soffice.bin");
  };
  const auto before = count();
  pid_t child = ::fork();
  if (child == 0) {
    ::execl(program.c_str(), "soffice.bin", "30", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(child, 0);
  // exec takes a moment; the name changes when it has happened.
  for (int i = 0; i < 200 && count() == before; ++i) ::usleep(10000);
  EXPECT_EQ(count(), before + 1);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(count(), before);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace glifora::platform
