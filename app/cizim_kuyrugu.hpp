// Drawing work done off the main thread, on one thread of its own, newest
// first: while the list scrolls, the rows now on screen were asked for last,
// and rows already scrolled past can wait.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace glifora {

// The thread starts with the first work: a run without a window (the login
// item) never has one.
class CizimKuyrugu {
 public:
  CizimKuyrugu() = default;
  // Work not yet begun is dropped; the running one is waited for.
  ~CizimKuyrugu();
  CizimKuyrugu(const CizimKuyrugu&) = delete;
  CizimKuyrugu& operator=(const CizimKuyrugu&) = delete;

  void ekle(std::function<void()> is);

 private:
  void calis();

  std::mutex kilit_;
  std::condition_variable uyandir_;
  std::deque<std::function<void()>> isler_;
  bool bitti_ = false;
  std::thread iplik_;
};

}  // namespace glifora
