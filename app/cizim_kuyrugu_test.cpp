#include "app/cizim_kuyrugu.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace glifora {
namespace {

// Work for one row superseded while the thread is busy is dropped (and told
// so), newest first otherwise; the same request twice is drawn twice.
TEST(CizimKuyrugu, DropsSupersededWorkAndDrawsTheRestNewestFirst) {
  CizimKuyrugu kuyruk;
  std::mutex kilit;
  std::vector<std::string> cizilen, birakilan;
  std::promise<void> basla;
  std::shared_future<void> baslaBekle = basla.get_future().share();
  std::promise<void> ilkBasladi;
  // The first work holds the thread until everything else is queued.
  kuyruk.ekle("tut", "tut", [&] {
    ilkBasladi.set_value();
    baslaBekle.wait();
  }, [] {});
  ilkBasladi.get_future().wait();
  auto ekle = [&](const std::string& yer, const std::string& istek) {
    kuyruk.ekle(yer, istek, [&, istek] {
      std::lock_guard k(kilit);
      cizilen.push_back(istek);
    }, [&, istek] {
      std::lock_guard k(kilit);
      birakilan.push_back(istek);
    });
  };
  // A drag of the size slider over two rows, then a row scrolled into view.
  for (int b = 12; b <= 120; ++b) {
    ekle("p/1", "p/1?b=" + std::to_string(b));
    ekle("p/2", "p/2?b=" + std::to_string(b));
  }
  ekle("p/2", "p/2?b=120");
  ekle("p/3", "p/3?b=120");
  basla.set_value();
  std::promise<void> bitti;
  kuyruk.ekle("son", "son", [&] { bitti.set_value(); }, [] {});
  ASSERT_EQ(bitti.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  // The last work came first, so the rest may still run: wait for it.
  for (int i = 0; i < 1000; ++i) {
    {
      std::lock_guard k(kilit);
      if (cizilen.size() == 4) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::lock_guard k(kilit);
  EXPECT_EQ(cizilen, (std::vector<std::string>{"p/3?b=120", "p/2?b=120", "p/2?b=120", "p/1?b=120"}));
  EXPECT_EQ(birakilan.size(), 2u * 108);
}

// Work that throws is answered through its drop and the thread goes on.
TEST(CizimKuyrugu, AThrowingWorkIsAnsweredAndTheThreadGoesOn) {
  CizimKuyrugu kuyruk;
  std::promise<std::string> cevap;
  kuyruk.ekle("p/1", "a", [] { throw std::length_error("vector::_M_default_append"); },
              [&] { cevap.set_value("404"); });
  auto c = cevap.get_future();
  ASSERT_EQ(c.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(c.get(), "404");
  std::promise<void> sonra;
  kuyruk.ekle("p/2", "b", [&] { sonra.set_value(); }, [] { throw std::runtime_error("x"); });
  EXPECT_EQ(sonra.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

}  // namespace
}  // namespace glifora
