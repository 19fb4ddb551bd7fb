#pragma once
#include <string>

// What the platform asks of the operating system; SdlSystem.cpp answers through SDL.
namespace engine::platform_backend {
// Hands the address to the system's opener as one argument (no shell). True when it was started.
bool OpenURL(const std::string& url);
// The user's first preferred locale ("ru_RU", "en"), empty when the system does not say.
std::string PreferredLocale();
}  // namespace engine::platform_backend
