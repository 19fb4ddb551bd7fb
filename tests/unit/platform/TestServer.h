#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// A tiny HTTP server on 127.0.0.1 with an ephemeral port, one thread per connection, so web requests
// can be tried against answers that are slow, silent, huge or redirecting.
class TestServer {
 public:
  // Called on the connection's thread with the request path; writes the whole answer to fd.
  using Handler = std::function<void(int fd, const std::string& path, TestServer& server)>;

  explicit TestServer(Handler handler);
  ~TestServer();

  std::string Url(std::string_view path) const;
  int Port() const { return port_; }
  int Requests() const { return requests_; }
  long long BytesSent() const { return bytesSent_; }
  bool Stopping() const { return stopping_; }
  // Connections whose handler has not returned yet.
  int Active() const { return active_; }

  // Helpers for handlers. Send fails (false) once the client has gone.
  bool Send(int fd, std::string_view bytes);
  static std::string Answer(int code, std::string_view reason, std::string_view body,
                            std::string_view extraHeaders = {});
  // Waits until the client closes the connection or the server stops.
  void HoldUntilClientLeaves(int fd);

 private:
  void AcceptLoop();
  void Serve(int fd);

  Handler handler_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
  std::atomic<int> active_{0};
  std::atomic<long long> bytesSent_{0};
  std::thread acceptThread_;
  std::mutex mutex_;
  std::vector<std::thread> connections_;
};
