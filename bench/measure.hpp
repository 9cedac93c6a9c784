// Small tools the benchmarks share: a stopwatch, memory figures of this
// process, throw-away folders and child processes.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace glifora::bench {

class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()) {}
  double seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

double median(std::vector<double> values);
double minimum(const std::vector<double>& values);

// Resident and peak resident memory of this process in bytes (VmRSS, VmHWM);
// 0 when /proc does not tell.
std::int64_t residentBytes();
std::int64_t peakResidentBytes();
// Resident pages of mapped files (RssFile): the kernel may drop them at any time.
std::int64_t residentFileBytes();
double mebibytes(std::int64_t bytes);

// Processor seconds of this process (all threads), of the calling thread and
// of the children waited for: on a machine shared with other work the wall
// clock grows, these do not.
double processCpuSeconds();
double threadCpuSeconds();
double childrenCpuSeconds();

// A fresh folder under the temporary folder, removed with everything in it
// when the object goes.
class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Starts every command at once (argv[0] searched on PATH), each writing its
// standard output to its own file (standard error is dropped), and waits for
// all. Returns the exit statuses in order; -1 for a command that could not
// start or did not exit normally.
std::vector<int> runAll(const std::vector<std::vector<std::string>>& commands,
                        const std::vector<std::filesystem::path>& outputs);

// Runs one command and returns its standard output; `status` gets what
// runAll would give.
std::string runCapture(const std::vector<std::string>& command, int& status);

std::int64_t countLines(const std::filesystem::path& file);

}  // namespace glifora::bench
