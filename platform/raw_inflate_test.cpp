#include "platform/raw_inflate.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/raw_deflate.hpp"

namespace glifora::platform {
namespace {

std::string deflated(const std::string& bytes) {
  const auto d = rawDeflate(bytes);
  return d ? std::string(d->begin(), d->end()) : std::string();
}

// The limit holds at its edge: data of exactly `limit` bytes comes out whole,
// one byte more is refused (a deflate bomb is stopped there, never held), as
// are damaged and cut streams.
TEST(RawInflate, InflateWithinALimit) {
  const std::size_t limit = 300000;
  const std::string exact(limit, 'z');
  const std::string compressed = deflated(exact);
  ASSERT_LT(compressed.size(), 1000u);
  EXPECT_EQ(inflateWithin(compressed, limit), exact);
  EXPECT_EQ(inflateWithin(compressed + "after the end", limit), exact);
  EXPECT_FALSE(inflateWithin(deflated(exact + "z"), limit));
  EXPECT_FALSE(inflateWithin(compressed.substr(0, compressed.size() / 2), limit));
  EXPECT_FALSE(inflateWithin("\xFF\xFF\xFF", limit));
  EXPECT_EQ(inflateWithin(deflated(""), 0), "");
}

}  // namespace
}  // namespace glifora::platform
