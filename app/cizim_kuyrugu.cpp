/*
 * Runs queued drawing work on a single thread, which takes it from the back of a deque that
 * callers append to. The mutex guards the deque and the end flag, while the work and the drop
 * callbacks run outside it. ekle starts the thread on its first call, and the destructor joins it.
 */
#include "app/cizim_kuyrugu.hpp"

#include <utility>
#include <vector>

namespace glifora {

namespace {

void sessizce(const std::function<void()>& f) {
  if (!f) return;
  try {
    f();
  } catch (...) {
    // Nothing is left to tell: the request's answer is what failed.
  }
}

}  // namespace

CizimKuyrugu::~CizimKuyrugu() {
  {
    std::lock_guard k(kilit_);
    bitti_ = true;
    isler_.clear();
  }
  uyandir_.notify_one();
  if (iplik_.joinable()) iplik_.join();
}

void CizimKuyrugu::ekle(std::string yer, std::string istek, std::function<void()> ciz,
                        std::function<void()> birak) {
  std::vector<Is> eskiler;
  {
    std::lock_guard k(kilit_);
    for (auto i = isler_.begin(); i != isler_.end();) {
      if (i->yer == yer && i->istek != istek) {
        eskiler.push_back(std::move(*i));
        i = isler_.erase(i);
      } else {
        ++i;
      }
    }
    isler_.push_back({std::move(yer), std::move(istek), std::move(ciz), std::move(birak)});
    if (!iplik_.joinable()) iplik_ = std::thread([this] { calis(); });
  }
  uyandir_.notify_one();
  // Called with the lock released, so that a drop callback that itself calls ekle does not lock
  // the mutex twice.
  for (const Is& eski : eskiler) sessizce(eski.birak);
}

void CizimKuyrugu::calis() {
  for (;;) {
    Is is;
    {
      std::unique_lock k(kilit_);
      uyandir_.wait(k, [this] { return bitti_ || !isler_.empty(); });
      if (bitti_) return;
      is = std::move(isler_.back());
      isler_.pop_back();
    }
    // An exception must not end the thread, nor with it the program.
    try {
      is.ciz();
    } catch (...) {
      sessizce(is.birak);
    }
  }
}

}  // namespace glifora
