// HTTP GETs through libcurl: several at once on one multi handle, driven by
// the calling thread, each bounded in size and time.
//
// Only https is spoken, except plain http to a loopback address (a local test
// server). Every redirect is checked before its request is sent: from https
// it may only lead to https, from a loopback server only to loopback or
// https, and a get bound to a host never leaves that host. A body larger than its bound, a
// connection that stays silent for too long and a transfer that runs past its
// whole-time bound all end as incomplete, so a server that never answers or
// never stops cannot hang the caller or fill the disk.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glifora::platform {

struct HttpLimits {
  std::chrono::milliseconds connect{std::chrono::seconds(30)};
  // No byte received for this long ends the transfer.
  std::chrono::milliseconds idle{std::chrono::seconds(60)};
  std::chrono::milliseconds whole{std::chrono::hours(1)};
};

struct HttpGet {
  std::string url;
  std::uint64_t maxBytes = 0;  // a longer body makes the transfer incomplete
  int bodyFd = -1;             // the body is written here when >= 0, else kept in `body`
  std::string host;            // when not empty, the only host the get and its redirects may reach
};

struct HttpReply {
  long status = 0;        // the HTTP status; 0 when no response arrived
  bool complete = false;  // the whole body arrived within the limits, no transport error
  std::uint64_t bodyBytes = 0;
  std::string body;  // only for gets without a file descriptor
};

// Runs every get at once and calls `finished(index, reply)` on the calling
// thread as each ends, in the order they end. Returns when all have ended.
// A URL that is not allowed (see above) ends at once with status 0.
void httpGetAll(const std::vector<HttpGet>& gets, const HttpLimits& limits,
                const std::function<void(std::size_t, HttpReply)>& finished);

// The text with every byte outside the unreserved set percent-encoded, as a
// query value must be ("Open Sans" → "Open%20Sans").
std::string percentEncoded(std::string_view text);

// The scheme (lower case) and host of an absolute URL; nothing when it does
// not parse.
struct UrlParts {
  std::string scheme;
  std::string host;
};
std::optional<UrlParts> parseUrl(const std::string& url);

// Whether a get may go to `url`: https anywhere, http only to a loopback address.
bool allowedUrl(const std::string& url);

}  // namespace glifora::platform
