/*
 * Pins down which URLs may be fetched and how query values are encoded, calling the functions
 * directly so that no server is needed.
 */
#include "platform/http/http_transfers.hpp"

#include <gtest/gtest.h>

namespace glifora::platform {
namespace {

TEST(HttpTransfers, PlainHttpOnlyToLoopback) {
  // 127.0.0.1.example.com begins like a loopback address but is a name, which a test of the prefix
  // alone would let through. The upper-case scheme passes only because parseUrl lowers it.
  const std::pair<const char*, bool> cases[] = {
      {"https://fonts.gstatic.com/s/a.ttf", true},
      {"HTTPS://fonts.google.com/download/list?family=A", true},
      {"http://127.0.0.1:8080/a.ttf", true},
      {"http://localhost/a.ttf", true},
      {"http://[::1]:80/a.ttf", true},
      {"http://fonts.gstatic.com/s/a.ttf", false},
      {"http://127.0.0.1.example.com/a.ttf", false},
      {"ftp://127.0.0.1/a.ttf", false},
      {"file:///etc/passwd", false},
      {"not a url", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(allowedUrl(url), allowed) << url;
}

TEST(HttpTransfers, QueryValuesArePercentEncoded) {
  EXPECT_EQ(percentEncoded("Open Sans"), "Open%20Sans");
  EXPECT_EQ(percentEncoded("a&b=c/ğ"), "a%26b%3Dc%2F%C4%9F");
  EXPECT_EQ(percentEncoded("Noto_Sans-JP.~"), "Noto_Sans-JP.~");
}

}  // namespace
}  // namespace glifora::platform
