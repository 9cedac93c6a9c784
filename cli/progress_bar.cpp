/*
 * Draws a progress bar on one terminal line, and does nothing when the descriptor is not a
 * terminal. Threads may report at once: atomic counters keep the progress, a time slot limits
 * redraws, and a mutex keeps drawings apart. Finishing erases the line, after which reports draw
 * nothing; the destructor finishes too, and a second finish has no effect.
 */
#include "cli/progress_bar.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace glifora::cli {

namespace {

std::int64_t nowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

constexpr int kMinBarWidth = 10;
constexpr int kMaxBarWidth = 40;

}  // namespace

ProgressBar::ProgressBar(int fd, std::string label)
    : fd_(fd), label_(std::move(label)), active_(isatty(fd) == 1) {
  if (!active_) return;
  winsize size{};
  // If the size is unknown or 0, columns_ keeps its initial value.
  if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) columns_ = size.ws_col;
  std::lock_guard lock(drawing_);
  write("\r" + label_ + "...\x1b[K");
}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::report(std::int64_t done, std::int64_t total) {
  if (!active_) return;
  // Keeps the highest count, since reports can arrive out of order: 5 after 7 leaves 7. A failed
  // exchange reloads seen.
  std::int64_t seen = done_.load(std::memory_order_relaxed);
  while (done > seen && !done_.compare_exchange_weak(seen, done, std::memory_order_relaxed)) {
  }
  total_.store(total, std::memory_order_relaxed);

  const std::int64_t now = nowNanoseconds();
  std::int64_t last = lastDraw_.load(std::memory_order_relaxed);
  // The last step skips the time limit, so the full count is drawn.
  const bool lastStep = done >= total;
  if (!lastStep) {
    const auto interval = std::chrono::nanoseconds(kRedrawInterval).count();
    if (now - last < interval) return;
    // One reporter wins the slot; the others leave the drawing to it.
    if (!lastDraw_.compare_exchange_strong(last, now, std::memory_order_relaxed)) return;
  }
  std::lock_guard lock(drawing_);
  if (finished_) return;
  // Read again under the lock, so a thread that waited draws the newest counts.
  draw(done_.load(std::memory_order_relaxed), total_.load(std::memory_order_relaxed));
}

void ProgressBar::finish() {
  if (!active_) return;
  std::lock_guard lock(drawing_);
  if (finished_) return;
  finished_ = true;
  write("\r\x1b[K");
}

void ProgressBar::draw(std::int64_t done, std::int64_t total) {
  const std::string count = std::to_string(done) + "/" + std::to_string(total);
  std::string line = "\r" + label_ + " ";
  // The 5 covers two spaces, two brackets and a spare column. With 80 columns, an 8-letter label
  // and "50/200", room is 61, width 40 and filled 10.
  const int room = columns_ - static_cast<int>(label_.size() + count.size()) - 5;
  if (room >= kMinBarWidth && total > 0) {
    const int width = std::min(room, kMaxBarWidth);
    const auto filled = static_cast<int>(std::clamp<std::int64_t>(done * width / total, 0, width));
    line += "[" + std::string(filled, '#') + std::string(width - filled, '.') + "] ";
  }
  write(line + count + "\x1b[K");
}

void ProgressBar::write(const std::string& text) const {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + written, text.size() - written);
    // Interrupted writes are retried and partial ones continued; other errors drop the rest.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    written += static_cast<std::size_t>(n);
  }
}

}  // namespace glifora::cli
