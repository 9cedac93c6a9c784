// A one-line progress bar on a terminal, fed from any thread.
//
// Workers report (done, total) and go on at once: the values land in atomics
// and whichever report first finds the redraw interval passed draws the line;
// the others return without waiting. Reports may arrive out of order, so the
// bar never moves backwards.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

namespace glifora::cli {

class ProgressBar {
 public:
  static constexpr std::chrono::milliseconds kRedrawInterval{100};

  // Draws on the file descriptor only when it is a terminal; otherwise every
  // call does nothing.
  ProgressBar(int fd, std::string label);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  bool active() const { return active_; }
  // Thread-safe and cheap; redraws at most once per interval, and always
  // for the last step.
  void report(std::int64_t done, std::int64_t total);
  // Clears the line; later reports draw nothing.
  void finish();

 private:
  void draw(std::int64_t done, std::int64_t total);
  void write(const std::string& text) const;

  const int fd_;
  const std::string label_;
  const bool active_;
  int columns_ = 80;

  std::atomic<std::int64_t> done_{0};
  std::atomic<std::int64_t> total_{0};
  std::atomic<std::int64_t> lastDraw_{0};  // steady clock, nanoseconds
  std::mutex drawing_;
  bool finished_ = false;  // guarded by drawing_
};

}  // namespace glifora::cli
