#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine::Links {

// True for an absolute http or https address that is safe to hand to the system's opener: a host is
// present, no user part, only characters a plain address needs (no white space, control, quote, shell
// or non-ASCII characters), well-formed %-escapes and port. Otherwise false with the reason.
bool Validate(std::string_view url, std::string* reason = nullptr);

// Validate for the target of a redirect, and one rule more: a request that is on https stays on https
// (a plain http target would send the rest of the exchange in the clear).
bool ValidateRedirect(std::string_view from, std::string_view to, std::string* reason = nullptr);

// Opens an address in the system's browser after Validate; a refused address is logged, never opened.
bool OpenURL(std::string_view url);

// Replaces the system's opener (tests, the automation console); null restores it.
using Opener = std::function<bool(const std::string& url)>;
void SetOpener(Opener opener);

}  // namespace engine::Links
