// Drawing work done off the main thread, on one thread of its own, newest
// first: while the list scrolls, the rows now on screen were asked for last,
// and rows already scrolled past can wait. Work for a place (a row's face)
// that newer work for the same place has superseded is dropped, not drawn:
// typing a sample text or dragging the size slider asks again at each step,
// and only the last step is still wanted.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace glifora {

// The thread starts with the first work: a run without a window (the login
// item) never has one.
class CizimKuyrugu {
 public:
  CizimKuyrugu() = default;
  // Work not yet begun is dropped silently; the running one is waited for.
  ~CizimKuyrugu();
  CizimKuyrugu(const CizimKuyrugu&) = delete;
  CizimKuyrugu& operator=(const CizimKuyrugu&) = delete;

  // Queues `ciz` for `yer`. Work for the same `yer` that has not begun and
  // asks for something else (another `istek`) is superseded: its `birak` is
  // called instead, on this thread, before ekle returns. The same request
  // twice is drawn for both. When `ciz` throws, its `birak` is called on the
  // drawing thread; an exception of `birak` is swallowed.
  void ekle(std::string yer, std::string istek, std::function<void()> ciz,
            std::function<void()> birak);

 private:
  struct Is {
    std::string yer, istek;
    std::function<void()> ciz, birak;
  };
  void calis();

  std::mutex kilit_;
  std::condition_variable uyandir_;
  std::deque<Is> isler_;
  bool bitti_ = false;
  std::thread iplik_;
};

}  // namespace glifora
