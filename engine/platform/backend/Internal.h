#pragma once

namespace engine {
class WebClient;

// Between the platform's own files.
namespace Web {
// The platform's client if one was made (the frame service polls only then).
WebClient* ExistingClient();
// Destroys the platform's client: pending requests go without their callbacks.
void ReleaseClient();
}  // namespace Web
}  // namespace engine
