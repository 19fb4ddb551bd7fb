/*
 * Listens on a loopback socket and gives every accepted connection a thread of its own, which
 * reads one request head, hands the path to the handler and closes the socket. The accept loop,
 * the head reader and HoldUntilClientLeaves poll in 50 ms slices, so they notice stopping_ soon
 * after the destructor sets it. The counters are atomic because connection threads change them
 * while the test reads them.
 */
#include "TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

TestServer::TestServer(Handler handler) : handler_(std::move(handler)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error("socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname below reads it back for Url.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 16) != 0 || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("bind/listen");
  port_ = ntohs(addr.sin_port);
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

TestServer::~TestServer() {
  stopping_ = true;
  // Joined first: once the accept thread has ended, nothing adds to connections_ while its threads
  // are joined.
  acceptThread_.join();
  ::close(listenFd_);
  std::lock_guard lock(mutex_);
  for (auto& t : connections_) t.join();
}

std::string TestServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void TestServer::AcceptLoop() {
  while (!stopping_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    // Counted before the thread starts, so the decrement in Serve cannot come first.
    ++active_;
    connections_.emplace_back([this, fd] { Serve(fd); });
  }
}

void TestServer::Serve(int fd) {
  std::string head;
  char buf[4096];
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 && !stopping_) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    head.append(buf, static_cast<size_t>(n));
  }
  // "GET /path HTTP/1.1"
  const size_t a = head.find(' ');
  // In "GET /hello HTTP/1.1" a is 3 and b is 10, so the path is the 6 characters from index 4.
  const size_t b = a == std::string::npos ? a : head.find(' ', a + 1);
  if (b != std::string::npos) {
    ++requests_;
    handler_(fd, head.substr(a + 1, b - a - 1), *this);
  }
  ::close(fd);
  --active_;
}

bool TestServer::Send(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
    // SIGPIPE, which would end the test process.
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytesSent_ += n;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string TestServer::Answer(int code, std::string_view reason, std::string_view body,
                               std::string_view extraHeaders) {
  std::string out = "HTTP/1.1 " + std::to_string(code) + " " + std::string(reason) + "\r\n";
  out += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n";
  out += extraHeaders;
  out += "\r\n";
  out += body;
  return out;
}

void TestServer::HoldUntilClientLeaves(int fd) {
  char buf[256];
  while (!stopping_) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    if (::recv(fd, buf, sizeof buf, 0) <= 0) return;
  }
}
