/*
 * Reads memory and processor figures of the running process from /proc and the system clocks, and
 * runs child processes with their output sent to files. The batch runner starts every child before
 * it waits for the first, which is what lets them overlap. Capturing one command's output is a
 * batch of one in a throw-away folder, read back before the folder goes.
 */
#include "bench/measure.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

extern char** environ;

namespace glifora::bench {
namespace fs = std::filesystem;

namespace {

// A "Name:   1234 kB" line of /proc/self/status, in bytes.
std::int64_t statusField(std::string_view name) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The colon check keeps a name from matching a longer field that begins with it. For "VmRSS:
    // 1234 kB", strtoll skips the blanks and stops at " kB"; 1234 * 1024 gives 1263616.
    if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':') {
      return std::strtoll(line.c_str() + name.size() + 1, nullptr, 10) * 1024;
    }
  }
  return 0;
}

pid_t spawn(const std::vector<std::string>& command, const fs::path& output) {
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // On failure the content of pid is not to be relied on, so it is set back to -1, the mark runAll
  // tests for.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

// Works on a copy, so sorting leaves the caller's order alone. For 4, 1, 3, 2 the sorted middle
// pair gives (2 + 3) / 2 = 2.5; an odd count gives the middle value itself.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double minimum(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

std::int64_t residentBytes() { return statusField("VmRSS"); }
std::int64_t residentFileBytes() { return statusField("RssFile"); }

namespace {
double clockSeconds(clockid_t clock) {
  timespec t{};
  ::clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
}  // namespace

double processCpuSeconds() { return clockSeconds(CLOCK_PROCESS_CPUTIME_ID); }
double threadCpuSeconds() { return clockSeconds(CLOCK_THREAD_CPUTIME_ID); }

double childrenCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}
std::int64_t peakResidentBytes() { return statusField("VmHWM"); }
double mebibytes(std::int64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

TempFolder::TempFolder(std::string_view prefix) {
  std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp replaces the X's in pattern with the name it made. On failure path_ stays empty and
  // the destructor removes nothing.
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

std::vector<int> runAll(const std::vector<std::vector<std::string>>& commands,
                        const std::vector<fs::path>& outputs) {
  std::vector<pid_t> pids;
  for (std::size_t i = 0; i < commands.size(); ++i) pids.push_back(spawn(commands[i], outputs[i]));
  std::vector<int> statuses;
  for (pid_t pid : pids) {
    int status = 0;
    // The pid < 0 test must come first: waitpid with -1 would wait for any child and could take
    // another command's status.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
      statuses.push_back(-1);
    } else {
      statuses.push_back(WEXITSTATUS(status));
    }
  }
  return statuses;
}

std::string runCapture(const std::vector<std::string>& command, int& status) {
  TempFolder folder("glifora-bench-run");
  fs::path output = folder.path() / "out";
  status = runAll({command}, {output}).front();
  std::ifstream in(output);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::int64_t countLines(const fs::path& file) {
  std::ifstream in(file);
  std::int64_t n = 0;
  // A last line without a newline counts too; a file that cannot be opened gives 0.
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

}  // namespace glifora::bench
