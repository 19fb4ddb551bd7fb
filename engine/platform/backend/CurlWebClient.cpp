// WebClient over libcurl's multi interface: every transfer is advanced a little by Poll(), never waited on.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>

#include "engine/core/Debug.h"
#include "engine/platform/Files.h"
#include "engine/platform/Image.h"
#include "engine/platform/Links.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Web.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// One request from Start until Drop. libcurl holds raw pointers to it and to errorText, so it must
// stay at one address and outlive its easy handle.
struct Transfer {
  WebRequestId id = 0;
  CURL* easy = nullptr;
  std::string url;      // as requested
  std::string current;  // where it is now, after redirects
  std::string body;
  size_t maxBytes = 0;
  bool tooLarge = false;
  int redirects = 0;
  int maxRedirects = 0;
  // Fixed at the start; each redirect gets only what is left of it.
  Clock::time_point deadline;  // of the whole request, redirects included
  WebCallback done;
  WebImageCallback doneImage;
  char errorText[CURL_ERROR_SIZE] = {};
};

// An answer waiting for its callback. It owns all it needs, so the Transfer can be destroyed
// before delivery. At most one of the two callbacks is set.
struct Finished {
  WebRequestId id = 0;
  WebResponse response;
  WebCallback done;
  WebImageCallback doneImage;
};

// The size cap lives here: this libcurl's own size option only refuses a body whose length is announced.
size_t OnWrite(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t len = size * count;
  // The body never exceeds maxBytes, so the subtraction cannot wrap. With a cap of 10 and 8 bytes
  // held, 2 more are taken and 3 stop the transfer.
  if (len > t->maxBytes - t->body.size()) {
    t->tooLarge = true;
    return 0;  // anything but len stops the transfer
  }
  t->body.append(data, len);
  return len;
}

WebStatus StatusOf(CURLcode code, const Transfer& t) {
  switch (code) {
    case CURLE_OK:
      return WebStatus::Ok;
    case CURLE_WRITE_ERROR:
      // OnWrite's refusal comes back as a write error, so the flag tells the cap from other write
      // failures.
      return t.tooLarge ? WebStatus::TooLarge : WebStatus::Failed;
    case CURLE_FILESIZE_EXCEEDED:
      return WebStatus::TooLarge;
    case CURLE_OPERATION_TIMEDOUT:
      // One code for both limits; the low-speed one says so in its text.
      return std::strstr(t.errorText, "too slow") ? WebStatus::TooSlow : WebStatus::Timeout;
    case CURLE_TOO_MANY_REDIRECTS:
      return WebStatus::TooManyRedirects;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return WebStatus::Refused;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_SSL_CONNECT_ERROR:
      return WebStatus::ConnectionError;
    default:
      return WebStatus::Failed;
  }
}

}  // namespace

// A request moves one way: running, ready, delivering, then its callback. Refused addresses and
// data files skip running and go straight to ready, which keeps every callback inside Poll.
struct WebClient::Impl {
  CURLM* multi = nullptr;
  std::map<WebRequestId, std::unique_ptr<Transfer>> running;
  std::deque<Finished> ready;       // delivered by the next Poll
  std::deque<Finished> delivering;  // being delivered by this Poll
  WebRequestId nextId = 1;
  bool polling = false;

  WebRequestId Start(std::string url, WebCallback done, WebImageCallback doneImage, const WebOptions& o);
  void Finish(Transfer& t, CURLcode code);
  // A redirect is taken (the transfer runs on) or refused (answered); anything else is not one.
  enum class Redirect { None, Taken, Answered };
  Redirect FollowRedirect(Transfer& t, CURLcode code);
  void FinishWith(Transfer& t, WebStatus status, std::string error);
  // The easy handle leaves the multi handle first and is freed next; the Transfer goes last
  // because libcurl still points into it. No callback is called, so an answer has to be queued
  // before this.
  void Drop(std::map<WebRequestId, std::unique_ptr<Transfer>>::iterator it) {
    curl_multi_remove_handle(multi, it->second->easy);
    curl_easy_cleanup(it->second->easy);
    running.erase(it);
  }
  void Queue(WebRequestId id, WebResponse r, WebCallback done, WebImageCallback doneImage) {
    ready.push_back(Finished{id, std::move(r), std::move(done), std::move(doneImage)});
  }
};

WebRequestId WebClient::Impl::Start(std::string url, WebCallback done, WebImageCallback doneImage,
                                    const WebOptions& o) {
  const WebRequestId id = nextId++;
  std::string why;
  if (!Links::Validate(url, &why)) {
    WebResponse r;
    r.status = WebStatus::Refused;
    r.error = "refused address: " + why;
    r.url = std::move(url);
    Queue(id, std::move(r), std::move(done), std::move(doneImage));
    return id;
  }
  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->url = std::move(url);
  t->current = t->url;
  t->maxBytes = o.maxBytes;
  t->maxRedirects = o.maxRedirects;
  t->deadline = Clock::now() + std::chrono::milliseconds(static_cast<long long>(o.timeoutSeconds * 1000));
  t->done = std::move(done);
  t->doneImage = std::move(doneImage);
  // A request that cannot start still answers, in the next frame like every other.
  auto failToStart = [&] {
    WebResponse r;
    r.status = WebStatus::Failed;
    r.error = "cannot start a web request";
    r.url = t->url;
    Queue(id, std::move(r), std::move(t->done), std::move(t->doneImage));
    return id;
  };
  t->easy = multi ? curl_easy_init() : nullptr;
  if (!t->easy) return failToStart();
  static const std::string agent = std::string("Tarnel/") + Platform::Version();
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, t->current.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed here, not by libcurl, so each target passes the same address checks.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(o.timeoutSeconds * 1000));
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, o.lowSpeedBytesPerSecond);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, o.lowSpeedSeconds);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBytes));
  // Compressed bodies are counted after decoding, so a small bomb still hits the cap.
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnWrite);
  // Moving t into running below moves only the pointer; the address given to libcurl here stays
  // good.
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_USERAGENT, agent.c_str());
  // Poll gets the Transfer back from a finished handle through this.
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (curl_multi_add_handle(multi, e) != CURLM_OK) {
    // Transfer does not free its handle itself, and Drop only serves entries of running.
    curl_easy_cleanup(e);
    return failToStart();
  }
  running.emplace(id, std::move(t));
  return id;
}

void WebClient::Impl::FinishWith(Transfer& t, WebStatus status, std::string error) {
  WebResponse r;
  r.url = t.url;
  r.status = status;
  r.error = std::move(error);
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.httpCode);
  Queue(t.id, std::move(r), std::move(t.done), std::move(t.doneImage));
}

// Runs before Finish for each completed transfer. Count, address and time are checked in turn;
// only then is the same easy handle used for the next hop, with the id and callbacks unchanged.
// After Answered a response is queued and Poll must still Drop the transfer.
WebClient::Impl::Redirect WebClient::Impl::FollowRedirect(Transfer& t, CURLcode code) {
  long http = 0;
  char* next = nullptr;
  if (code != CURLE_OK) return Redirect::None;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &http);
  // A 304, or a 3xx without a Location header, has no redirect address and is finished as an
  // ordinary Ok answer.
  if (http < 300 || http > 399 || curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &next) != CURLE_OK ||
      !next)
    return Redirect::None;
  // With a limit of 3 the counter passes at 0, 1 and 2; the fourth redirect finds 3 and is
  // answered.
  if (t.redirects >= t.maxRedirects) {
    FinishWith(t, WebStatus::TooManyRedirects, "more than " + std::to_string(t.maxRedirects) + " redirects");
    return Redirect::Answered;
  }
  std::string why;
  // Compared with the hop before, not with the first address: after a step from http to https, a
  // step back to http is refused.
  if (!Links::ValidateRedirect(t.current, next, &why)) {
    FinishWith(t, WebStatus::Refused, "refused redirect: " + why);
    return Redirect::Answered;
  }
  // With a 10 s timeout and a redirect after 4 s, the next hop gets about 6000 ms. Zero must not
  // reach libcurl here, where it means no limit.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t.deadline - Clock::now()).count();
  if (left <= 0) {
    FinishWith(t, WebStatus::Timeout, "timed out while redirected");
    return Redirect::Answered;
  }
  // An easy handle has to leave the multi handle before it can be added for another run.
  curl_multi_remove_handle(multi, t.easy);
  t.current = next;
  // The redirect's own body and error text must not mix with the next answer's, nor its bytes
  // count against the cap.
  t.body.clear();
  t.tooLarge = false;
  t.errorText[0] = '\0';
  ++t.redirects;
  curl_easy_setopt(t.easy, CURLOPT_URL, t.current.c_str());
  curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
  if (curl_multi_add_handle(multi, t.easy) != CURLM_OK) {
    FinishWith(t, WebStatus::Failed, "cannot follow a redirect");
    return Redirect::Answered;
  }
  return Redirect::Taken;
}

void WebClient::Impl::Finish(Transfer& t, CURLcode code) {
  WebResponse r;
  r.url = t.url;
  r.status = StatusOf(code, t);
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.httpCode);
  // libcurl treats any complete answer as a success, so the HTTP code decides here; a 404 keeps
  // its body.
  if (r.status == WebStatus::Ok && r.httpCode >= 400) {
    r.status = WebStatus::HttpError;
    r.error = "HTTP " + std::to_string(r.httpCode);
  } else if (r.status == WebStatus::TooLarge) {
    r.error = "body larger than " + std::to_string(t.maxBytes) + " bytes";
  } else if (r.status != WebStatus::Ok) {
    r.error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
  }
  // A cut-off body is of no use and must not pass for the real one.
  if (r.status == WebStatus::Ok || r.status == WebStatus::HttpError) r.body = std::move(t.body);
  Queue(t.id, std::move(r), std::move(t.done), std::move(t.doneImage));
}

WebClient::WebClient() : impl_(std::make_unique<Impl>()) {
  curl_global_init(CURL_GLOBAL_DEFAULT);  // counted; safe to call again
  impl_->multi = curl_multi_init();
  // The client still answers: a valid address then gets a Failed response from Start.
  if (!impl_->multi) Debug::LogError("Cannot start web requests: libcurl multi handle failed");
}

// The easy handles go first, then the multi handle that held them, then this client's share of the
// global state.
WebClient::~WebClient() {
  CancelAll();
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
  curl_global_cleanup();
}

WebRequestId WebClient::Get(std::string url, WebCallback done, const WebOptions& options) {
  return impl_->Start(std::move(url), std::move(done), nullptr, options);
}

WebRequestId WebClient::GetImage(std::string url, WebImageCallback done, const WebOptions& options) {
  return impl_->Start(std::move(url), nullptr, std::move(done), options);
}

// The file is read during this call; only the callback waits for the next Poll. The id comes from
// the same counter as for transfers, so Cancel works on it too.
WebRequestId WebClient::GetDataFile(std::string folder, std::string_view name, WebCallback done) {
  const WebRequestId id = impl_->nextId++;
  WebResponse r;
  r.url = std::string(name);
  if (!Files::IsSafeRelativeName(name)) {
    r.status = WebStatus::Refused;
    r.error = "not a name inside the data folder";
  } else {
    const std::string path = Files::Join(folder, name);
    if (std::optional<std::string> text = Files::ReadFile(path)) {
      r.status = WebStatus::Ok;
      r.body = std::move(*text);
    } else {
      r.status = WebStatus::ConnectionError;
      r.error = "cannot read " + path;
    }
  }
  impl_->Queue(id, std::move(r), std::move(done), nullptr);
  return id;
}

// An unknown or already answered id changes nothing.
void WebClient::Cancel(WebRequestId id) {
  if (auto it = impl_->running.find(id); it != impl_->running.end()) {
    impl_->Drop(it);
    return;
  }
  auto same = [id](const Finished& f) { return f.id == id; };
  // delivering counts too: when two requests finish in one Poll, the first callback can still
  // cancel the second.
  for (auto* q : {&impl_->ready, &impl_->delivering})
    q->erase(std::remove_if(q->begin(), q->end(), same), q->end());
}

void WebClient::CancelAll() {
  while (!impl_->running.empty()) impl_->Drop(impl_->running.begin());
  impl_->ready.clear();
  impl_->delivering.clear();
}

// Advances the transfers, turns the finished ones into answers, then delivers. Callbacks come
// last, when no libcurl message or map iterator is in use, so a Cancel from a callback can drop
// any running transfer.
void WebClient::Poll() {
  Impl& s = *impl_;
  if (s.polling) return;  // a callback that polls would deliver out of order
  s.polling = true;
  if (s.multi && !s.running.empty()) {
    int still = 0;
    curl_multi_perform(s.multi, &still);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      const CURLcode code = msg->data.result;  // msg is invalid once the handle is removed
      auto it = s.running.find(t->id);
      const Impl::Redirect redirect = s.FollowRedirect(*t, code);
      if (redirect == Impl::Redirect::Taken) continue;
      if (redirect == Impl::Redirect::None) s.Finish(*t, code);
      s.Drop(it);
    }
  }
  // Callbacks may start or cancel requests; what they start is delivered next time.
  s.delivering.swap(s.ready);
  while (!s.delivering.empty()) {
    // Taken off the queue before the call, so a callback that cancels everything cannot destroy
    // the answer it is reading.
    Finished f = std::move(s.delivering.front());
    s.delivering.pop_front();
    if (f.doneImage) {
      // Stays empty unless the body decodes, and is passed along either way.
      Image picture;
      if (f.response.status == WebStatus::Ok) {
        std::string why;
        picture = DecodeImage(f.response.body, &why);
        if (!picture.Valid()) {
          f.response.status = WebStatus::DecodeError;
          f.response.error = "cannot use the picture: " + why;
        }
      }
      f.doneImage(f.response, std::move(picture));
    } else if (f.done) {
      f.done(f.response);
    }
  }
  s.polling = false;
}

// The time is checked after a poll, so even 0 seconds gives one delivery. Requests started by
// callbacks are waited for as well.
bool WebClient::Wait(double maxSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(maxSeconds);
  for (;;) {
    Poll();
    if (Pending() == 0) return true;
    const auto now = Clock::now();
    if (now >= deadline) return false;
    // Sleeps until a socket is active, in slices of 1 to 50 ms: with 200 ms left it waits at most
    // 50, and a remainder cut to 0 still waits 1 instead of spinning.
    if (!impl_->running.empty() && impl_->multi) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
      curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(std::clamp<long long>(left, 1, 50)),
                      nullptr);
    }
  }
}

// Inside a callback, its own request is no longer counted.
size_t WebClient::Pending() const {
  return impl_->running.size() + impl_->ready.size() + impl_->delivering.size();
}

}  // namespace engine
