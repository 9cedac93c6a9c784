// A small HTTP/1.1 server on the loopback interface for tests: real sockets,
// one thread per connection, canned responses by path. Besides ordinary
// responses it can stay silent after reading the request, or send a body
// that never ends, so time and size bounds of a client can be tested.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace glifora::platform {

// The bytes of a file, to serve or to compare with what was downloaded; ""
// when it cannot be read.
inline std::string testFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class TestHttpServer {
 public:
  enum class Mode { normal, silent, endless };
  struct Response {
    int status = 200;
    std::string body;
    Mode mode = Mode::normal;
    std::string location;  // sent as the Location header when not empty
  };

  TestHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }

  ~TestHttpServer() {
    stop_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& connection : connections_) connection.join();
    if (listener_ >= 0) ::close(listener_);
  }

  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  bool running() const { return port_ != 0; }
  // "http://127.0.0.1:PORT"
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // `target` is the request target as sent: path and query. Unknown targets get 404.
  void serve(const std::string& target, Response response) {
    std::lock_guard lock(mutex_);
    responses_[target] = std::move(response);
  }

  // The request targets received so far, in arrival order.
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void acceptLoop() {
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (::poll(&waiting, 1, 50) <= 0) continue;
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      connections_.emplace_back([this, client] {
        answer(client);
        ::close(client);
      });
    }
  }

  // Waits for the peer to send or close; false when it closed or the server stops.
  bool waitReadable(int client) const {
    while (!stop_) {
      pollfd waiting{client, POLLIN, 0};
      const int ready = ::poll(&waiting, 1, 50);
      if (ready > 0) return true;
      if (ready < 0) return false;
    }
    return false;
  }

  bool sendAll(int client, const std::string& bytes) const {
    std::size_t sent = 0;
    while (sent < bytes.size() && !stop_) {
      const ssize_t n = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return sent == bytes.size();
  }

  void answer(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      if (!waitReadable(client)) return;
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t start = request.find(' ') + 1;
    const std::string target = request.substr(start, request.find(' ', start) - start);
    Response response{404, "not found"};
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(target);
      if (auto it = responses_.find(target); it != responses_.end()) response = it->second;
    }
    const std::string statusLine = "HTTP/1.1 " + std::to_string(response.status) + " X\r\n";
    switch (response.mode) {
      case Mode::normal:
        sendAll(client, statusLine +
                            (response.location.empty() ? "" : "Location: " + response.location + "\r\n") +
                            "Content-Length: " + std::to_string(response.body.size()) +
                            "\r\nConnection: close\r\n\r\n" + response.body);
        break;
      case Mode::silent:
        while (waitReadable(client) && ::recv(client, buffer, sizeof buffer, 0) > 0) {
        }
        break;
      case Mode::endless: {
        if (!sendAll(client, statusLine + "Connection: close\r\n\r\n")) return;
        const std::string chunk(1 << 16, 'x');
        while (sendAll(client, chunk)) {
        }
        break;
      }
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // touched by the acceptor thread only, then joined
  mutable std::mutex mutex_;
  std::map<std::string, Response> responses_;
  std::vector<std::string> requests_;
};

}  // namespace glifora::platform
