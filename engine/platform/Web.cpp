/*
 * Keeps one WebClient for the whole platform and forwards the free functions of Web to it. The
 * slot lives in EngineContext's core layer; the first call that needs a client makes it, and
 * ReleaseClient empties the slot, so a later request makes a new one. Cancel and ExistingClient
 * never create a client.
 */
#include "engine/platform/Web.h"

#include "engine/core/Application.h"
#include "engine/core/EngineContext.h"
#include "engine/platform/backend/Internal.h"

namespace engine {

const char* WebStatusName(WebStatus status) {
  switch (status) {
    case WebStatus::Ok:
      return "ok";
    case WebStatus::HttpError:
      return "http error";
    case WebStatus::ConnectionError:
      return "connection error";
    case WebStatus::Timeout:
      return "timeout";
    case WebStatus::TooSlow:
      return "too slow";
    case WebStatus::TooLarge:
      return "too large";
    case WebStatus::TooManyRedirects:
      return "too many redirects";
    case WebStatus::Refused:
      return "refused";
    case WebStatus::DecodeError:
      return "decode error";
    case WebStatus::Failed:
      return "failed";
  }
  // Reached only by a number outside the enum; without a default label the compiler can warn about
  // a status that has no name.
  return "failed";
}

namespace Web {

namespace {
std::unique_ptr<WebClient>& Slot() {
  return EngineContext::Get<std::unique_ptr<WebClient>>(StateLayer::Core);
}
}  // namespace

WebClient& Client() {
  auto& c = Slot();
  if (!c) c = std::make_unique<WebClient>();
  return *c;
}

WebClient* ExistingClient() {
  return Slot().get();
}
void ReleaseClient() {
  Slot().reset();
}

WebRequestId Get(std::string url, WebCallback done, const WebOptions& options) {
  return Client().Get(std::move(url), std::move(done), options);
}

WebRequestId GetImage(std::string url, WebImageCallback done, const WebOptions& options) {
  return Client().GetImage(std::move(url), std::move(done), options);
}

WebRequestId GetDataFile(std::string_view name, WebCallback done) {
  return Client().GetDataFile(Application::dataPath, name, std::move(done));
}

void Cancel(WebRequestId id) {
  // No client means there is no request to cancel.
  if (Slot()) Slot()->Cancel(id);
}

}  // namespace Web
}  // namespace engine
