/*
 * Runs a batch of GETs on one curl multi handle from the calling thread. Each get has a Transfer,
 * whose address curl holds as the context of its callbacks and as the private pointer that leads
 * from a finished message back to it. The URL is tested by allowedUrl before the transfer starts
 * and again by checkHop before each request, both through curl's own URL parser. A get is reported
 * when it is refused, when it ends, or in the last sweep after the loop.
 */
#include "platform/http/http_transfers.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <mutex>

namespace glifora::platform {

namespace {

// The cleanup function is a template argument, so the unique_ptr need not store a function
// pointer.
template <typename T, auto Free>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using Easy = std::unique_ptr<CURL, Deleter<CURL, curl_easy_cleanup>>;
using Multi = std::unique_ptr<CURLM, Deleter<CURLM, curl_multi_cleanup>>;
using Url = std::unique_ptr<CURLU, Deleter<CURLU, curl_url_cleanup>>;

// Called from httpGetAll and from parseUrl, since either may be the first use of curl in the
// process; call_once also makes threads that arrive together wait for the one initialisation.
void initialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool loopbackHost(const std::string& host) {
  in_addr ipv4{};
  return host == "localhost" || host == "[::1]" ||
         (::inet_pton(AF_INET, host.c_str(), &ipv4) == 1 && (ntohl(ipv4.s_addr) >> 24) == 127);
}

// A set `easy` marks a transfer that has not been reported yet; httpGetAll resets it before it
// calls finished, and its last sweep relies on that.
struct Transfer {
  const HttpGet* get = nullptr;
  std::size_t index = 0;
  HttpReply reply;
  Easy easy;
};

// write may take only part of the data, so the loop moves on by what was taken. An interrupted
// call is repeated; another error, or a write of nothing, counts as failure.
bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Returning less than was given aborts the transfer with CURLE_WRITE_ERROR.
std::size_t receive(char* data, std::size_t, std::size_t size, void* context) {
  Transfer& transfer = *static_cast<Transfer*>(context);
  // Checked before the bytes are stored, so neither the file nor the body grows past maxBytes,
  // even when the server announced no length.
  if (transfer.reply.bodyBytes + size > transfer.get->maxBytes) return 0;
  if (transfer.get->bodyFd >= 0) {
    if (!writeAll(transfer.get->bodyFd, data, size)) return 0;
  } else {
    transfer.reply.body.append(data, size);
  }
  transfer.reply.bodyBytes += size;
  return size;
}

// Called before each request of a transfer is sent, the first and every
// redirect; refusing aborts the transfer before anything reaches the host.
int checkHop(void* context, char*, char*, int, int) {
  // The effective URL is that of the request about to go out, which after a redirect is the new
  // target and no longer get->url.
  const Transfer& transfer = *static_cast<Transfer*>(context);
  char* current = nullptr;
  curl_easy_getinfo(transfer.easy.get(), CURLINFO_EFFECTIVE_URL, &current);
  const std::optional<UrlParts> hop = current ? parseUrl(current) : std::nullopt;
  const bool ok = hop && allowedUrl(current) &&
                  (transfer.get->host.empty() || hop->host == transfer.get->host);
  return ok ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

// Rounds up, and to at least 1, because curl takes this limit in whole seconds and reads 0 as no
// limit: 1500 ms becomes 2, 0 ms becomes 1.
long wholeSeconds(std::chrono::milliseconds duration) {
  return std::max<long>(1, static_cast<long>((duration.count() + 999) / 1000));
}

// The handle keeps the address of `transfer` for its callbacks, so the Transfer must stay where it
// is until the handle is gone.
Easy makeEasy(Transfer& transfer, const HttpLimits& limits) {
  Easy easy(curl_easy_init());
  if (!easy) return easy;
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, transfer.get->url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  // A loopback test server may redirect to itself over plain http; the hop
  // check keeps such redirects on loopback.
  const std::optional<UrlParts> start = parseUrl(transfer.get->url);
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, start && start->scheme == "http" ? "http,https" : "https");
  curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, checkHop);
  curl_easy_setopt(e, CURLOPT_PREREQDATA, &transfer);
  // Keeps curl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Glifora");
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.whole.count()));
  // Together with the next option: less than one byte per second over the idle time, in effect
  // silence, ends the transfer.
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, wholeSeconds(limits.idle));
  // Ends a transfer early when the announced length is already too large; receive counts the bytes
  // that really come.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.get->maxBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, receive);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(e, CURLOPT_PRIVATE, &transfer);
  return easy;
}

}  // namespace

void httpGetAll(const std::vector<HttpGet>& gets, const HttpLimits& limits,
                const std::function<void(std::size_t, HttpReply)>& finished) {
  initialiseCurlOnce();
  // Sized once and not grown afterwards, because curl holds pointers to the elements.
  std::vector<Transfer> transfers(gets.size());
  Multi multi(curl_multi_init());
  std::size_t running = 0;
  for (std::size_t i = 0; i < gets.size(); ++i) {
    Transfer& transfer = transfers[i];
    transfer.get = &gets[i];
    transfer.index = i;
    if (multi && allowedUrl(gets[i].url)) transfer.easy = makeEasy(transfer, limits);
    if (transfer.easy && curl_multi_add_handle(multi.get(), transfer.easy.get()) == CURLM_OK) {
      ++running;
    } else {
      // Reached for a refused URL and for a handle that could not be made or added; the empty
      // reply has status 0 and is not complete.
      transfer.easy.reset();
      finished(i, {});
    }
  }
  while (running > 0) {
    int stillRunning = 0;
    if (curl_multi_perform(multi.get(), &stillRunning) != CURLM_OK) break;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      long status = 0;
      curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
      transfer->reply.status = status;
      transfer->reply.complete = message->data.result == CURLE_OK;
      // The message is no longer valid once its handle is removed, so status and result are read
      // before this. The handle must also leave the multi before it is freed.
      curl_multi_remove_handle(multi.get(), transfer->easy.get());
      transfer->easy.reset();
      --running;
      finished(transfer->index, std::move(transfer->reply));
    }
    // Sleeps until a socket is ready, for a second at most, instead of spinning on
    // curl_multi_perform.
    if (running > 0 && curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr) != CURLM_OK) break;
  }
  // Only when the multi handle itself failed: what is left ends unanswered.
  for (Transfer& transfer : transfers) {
    if (!transfer.easy) continue;
    curl_multi_remove_handle(multi.get(), transfer.easy.get());
    transfer.easy.reset();
    finished(transfer.index, {});
  }
}

bool allowedUrl(const std::string& url) {
  const std::optional<UrlParts> parts = parseUrl(url);
  if (!parts) return false;
  return parts->scheme == "https" || (parts->scheme == "http" && loopbackHost(parts->host));
}

// Works byte by byte, so a character of several UTF-8 bytes gives several escapes. The ranges are
// spelled out because isalnum would depend on the locale, and the unsigned byte keeps c >> 4
// within the 16 digits.
std::string percentEncoded(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += hex[c >> 4];
      encoded += hex[c & 15];
    }
  }
  return encoded;
}

std::optional<UrlParts> parseUrl(const std::string& url) {
  initialiseCurlOnce();
  Url handle(curl_url());
  // With no flags set, curl does not guess a missing scheme, so a text without one fails here.
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  UrlParts parts;
  for (auto [part, out] : {std::pair{CURLUPART_SCHEME, &parts.scheme},
                           std::pair{CURLUPART_HOST, &parts.host}}) {
    char* value = nullptr;
    if (curl_url_get(handle.get(), part, &value, 0) != CURLUE_OK) return std::nullopt;
    *out = value;
    curl_free(value);
  }
  std::transform(parts.scheme.begin(), parts.scheme.end(), parts.scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return parts;
}

}  // namespace glifora::platform
