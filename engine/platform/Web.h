#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct Image;

enum class WebStatus {
  Ok,               // 2xx (or 1xx/3xx that was not followed) with the body
  HttpError,        // the server answered 4xx/5xx; httpCode and body are set
  ConnectionError,  // name lookup, connect or a broken connection
  Timeout,          // the whole request took longer than its timeout
  TooSlow,          // below the low-speed limit for too long
  TooLarge,         // the body passed the size cap; the transfer was stopped
  TooManyRedirects,
  Refused,      // not an http/https address, or redirected to something else
  DecodeError,  // an image request got bytes that are not a picture we read
  Failed,       // any other failure; see error
};
const char* WebStatusName(WebStatus status);

struct WebOptions {
  double timeoutSeconds = 10;  // the whole request, redirects included
  long lowSpeedBytesPerSecond = 1024;
  long lowSpeedSeconds = 5;  // below the speed this long aborts
  size_t maxBytes = 2 * 1024 * 1024;
  int maxRedirects = 3;
};

struct WebResponse {
  WebStatus status = WebStatus::Failed;
  long httpCode = 0;
  std::string body;
  std::string error;  // empty on success
  std::string url;    // as requested

  bool Ok() const { return status == WebStatus::Ok; }
  // The server could not be reached or stopped answering (as opposed to answering with an error).
  bool IsConnectionError() const {
    return status == WebStatus::ConnectionError || status == WebStatus::Timeout ||
           status == WebStatus::TooSlow;
  }
};

using WebRequestId = uint64_t;
using WebCallback = std::function<void(const WebResponse&)>;
using WebImageCallback = std::function<void(const WebResponse&, Image image)>;

// Asynchronous GET requests. Nothing blocks: Poll() advances every transfer a little and calls the
// callbacks of those that finished, on the caller's thread. A callback never runs inside Get(), even
// for a refused address; it may start or cancel requests.
class WebClient {
 public:
  WebClient();
  ~WebClient();  // cancels what is still running, without callbacks
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  WebRequestId Get(std::string url, WebCallback done, const WebOptions& options = {});
  // The body is decoded as PNG or JPEG; the callback gets the picture (invalid unless status is Ok).
  WebRequestId GetImage(std::string url, WebImageCallback done, const WebOptions& options = {});
  // A file of the shipped data folder delivered like a fetch (the touch and web builds read their texts
  // this way). The name must stay inside the folder; a missing file is a ConnectionError.
  WebRequestId GetDataFile(std::string folder, std::string_view name, WebCallback done);

  // Its callback is never called.
  void Cancel(WebRequestId id);
  void CancelAll();

  void Poll();
  // Polls until nothing is pending or the time is up; true when idle. For tests and tools.
  bool Wait(double maxSeconds);
  size_t Pending() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The platform's client, advanced at the start of every frame once the platform is initialised.
namespace Web {
WebClient& Client();
WebRequestId Get(std::string url, WebCallback done, const WebOptions& options = {});
WebRequestId GetImage(std::string url, WebImageCallback done, const WebOptions& options = {});
// From Application::dataPath.
WebRequestId GetDataFile(std::string_view name, WebCallback done);
void Cancel(WebRequestId id);
}  // namespace Web

}  // namespace engine
