/*
 * A worker loop takes jobs from the back of a shared deque; one mutex guards the deque, the stop
 * flag and the thread's start on the first job.
 */
#include "app/cizim_kuyrugu.hpp"

#include <utility>

namespace glifora {

CizimKuyrugu::~CizimKuyrugu() {
  {
    std::lock_guard k(kilit_);
    bitti_ = true;
    isler_.clear();
  }
  uyandir_.notify_one();
  if (iplik_.joinable()) iplik_.join();
}

void CizimKuyrugu::ekle(std::function<void()> is) {
  {
    std::lock_guard k(kilit_);
    isler_.push_back(std::move(is));
    if (!iplik_.joinable()) iplik_ = std::thread([this] { calis(); });
  }
  uyandir_.notify_one();
}

void CizimKuyrugu::calis() {
  for (;;) {
    std::function<void()> is;
    {
      std::unique_lock k(kilit_);
      uyandir_.wait(k, [this] { return bitti_ || !isler_.empty(); });
      if (bitti_) return;
      is = std::move(isler_.back());
      isler_.pop_back();
    }
    // Run with the lock released, so ekle never waits for a drawing.
    is();
  }
}

}  // namespace glifora
