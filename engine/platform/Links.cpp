/*
 * Checks web addresses against a strict http/https form and passes accepted ones to an opener.
 * Validate tests the characters first, then the scheme, and gives the part up to the path to
 * CheckAuthority, which uses CheckPort for a port. OpenURL runs Validate before either opener is
 * called, and ValidateRedirect adds a rule about leaving https. The custom opener is process-wide
 * state.
 */
#include "engine/platform/Links.h"

#include <cctype>

#include "engine/core/Debug.h"
#include "engine/platform/backend/System.h"

namespace engine::Links {

namespace {

constexpr size_t kMaxLength = 4096;

// Takes unsigned char because the <cctype> functions are undefined for negative values other than
// EOF.
bool IsAlnum(unsigned char c) {
  return std::isalnum(c) != 0;
}
bool IsHex(unsigned char c) {
  return std::isxdigit(c) != 0;
}

// The characters an address is made of. Quotes, "$", "`", "\", braces, "<", ">" and "|" are left out:
// addresses do not need them bare (they can be %-escaped) and the opener is a shell script.
bool IsAddressChar(unsigned char c) {
  if (IsAlnum(c)) return true;
  switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case ':':
    case '/':
    case '?':
    case '#':
    case '[':
    case ']':
    case '@':
    case '!':
    case '&':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
    case '%':
      return true;
    default:
      return false;
  }
}

// Always returns false, so a check can record its reason and leave in one statement. reason may be
// null.
bool Refuse(std::string* reason, std::string why) {
  if (reason) *reason = std::move(why);
  return false;
}

bool CheckPort(std::string_view port, std::string* reason) {
  // Five digits at most keep value within int: 99999 is the largest it can reach before the range
  // test. A colon with nothing after it is refused as well.
  if (port.empty() || port.size() > 5) return Refuse(reason, "bad port");
  int value = 0;
  for (unsigned char c : port) {
    if (!std::isdigit(c)) return Refuse(reason, "bad port");
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return Refuse(reason, "bad port");
  return true;
}

bool CheckAuthority(std::string_view authority, std::string* reason) {
  if (authority.empty()) return Refuse(reason, "no host");
  // "http://trusted.example@elsewhere" reads as one site and opens another.
  if (authority.find('@') != std::string_view::npos) return Refuse(reason, "user part in address");
  std::string_view host, rest;
  if (authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return Refuse(reason, "unclosed [ in host");
    // The host starts at index 1, so with "]" at index 4 it is close - 1 = 3 characters long. What
    // follows the bracket must be empty or a port.
    host = authority.substr(1, close - 1);
    rest = authority.substr(close + 1);
    if (host.empty()) return Refuse(reason, "no host");
    for (unsigned char c : host) {
      if (!IsHex(c) && c != ':' && c != '.') return Refuse(reason, "bad address in [ ]");
    }
    if (!rest.empty() && rest.front() != ':') return Refuse(reason, "junk after host");
  } else {
    // Splits at the first colon: "host:80" gives "host" and ":80". In "host:1:2" the port becomes
    // "1:2", which CheckPort refuses at the second colon.
    const size_t colon = authority.find(':');
    host = authority.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view{} : authority.substr(colon);
    if (host.empty()) return Refuse(reason, "no host");
    if (host.front() == '-' || host.front() == '.') return Refuse(reason, "bad host");
    for (unsigned char c : host) {
      if (!IsAlnum(c) && c != '-' && c != '.') return Refuse(reason, "bad character in host");
    }
  }
  // In both forms a non-empty rest starts with ":", which is dropped here.
  if (!rest.empty()) return CheckPort(rest.substr(1), reason);
  return true;
}

Opener& CustomOpener() {
  static Opener opener;
  return opener;
}

// A refused address came from outside: log a tame copy of it.
std::string Printable(std::string_view url) {
  std::string out;
  // Bytes outside printable ASCII become "?", so line breaks cannot split the log entry. At most
  // 200 bytes are copied.
  for (unsigned char c : url.substr(0, 200)) out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
  if (url.size() > 200) out += "...";
  return out;
}

}  // namespace

bool Validate(std::string_view url, std::string* reason) {
  if (url.empty()) return Refuse(reason, "empty address");
  if (url.size() > kMaxLength) return Refuse(reason, "address too long");
  // A command-line opener could take a leading "-" for an option.
  if (url.front() == '-') return Refuse(reason, "starts with '-'");
  for (size_t i = 0; i < url.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
      return Refuse(reason, "white space");
    if (c < 0x20 || c == 0x7f) return Refuse(reason, "control character");
    if (c >= 0x80) return Refuse(reason, "non-ASCII character");
    if (!IsAddressChar(c)) return Refuse(reason, std::string("character '") + static_cast<char>(c) + "'");
    // Both hex digits must lie inside the address; the size test comes first so a "%" near the end
    // does not read past it. The escape is checked for form only, not decoded.
    if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2])))
      return Refuse(reason, "bad %-escape");
  }
  const size_t sep = url.find("://");
  if (sep == std::string_view::npos) return Refuse(reason, "not an http or https address");
  std::string scheme(url.substr(0, sep));
  // Schemes ignore case, so "HTTPS" is accepted. Only this copy is lowered; the opener gets the
  // address as given.
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") return Refuse(reason, "not an http or https address");
  const std::string_view after = url.substr(sep + 3);
  // Cutting at the first "/", "?" or "#" keeps an "@" or ":" in a path or query from being taken
  // for part of the host. Without any of them the whole remainder is the authority.
  return CheckAuthority(after.substr(0, after.find_first_of("/?#")), reason);
}

// from is used only to see whether it starts with https and is not validated itself. Moving from
// http to https, or staying on either, is allowed.
bool ValidateRedirect(std::string_view from, std::string_view to, std::string* reason) {
  if (!Validate(to, reason)) return false;
  auto secure = [](std::string_view url) {
    if (url.size() < 8) return false;
    for (size_t i = 0; i < 8; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != "https://"[i]) return false;
    return true;
  };
  if (secure(from) && !secure(to)) return Refuse(reason, "from https to plain http");
  return true;
}

bool OpenURL(std::string_view url) {
  std::string why;
  if (!Validate(url, &why)) {
    Debug::LogWarning("Refused to open link \"" + Printable(url) + "\": " + why);
    return false;
  }
  const std::string address(url);
  // A custom opener replaces the platform's, and its result is returned unchanged.
  if (const Opener& custom = CustomOpener()) return custom(address);
  return platform_backend::OpenURL(address);
}

void SetOpener(Opener opener) {
  // Setting an empty Opener brings the platform's own back.
  CustomOpener() = std::move(opener);
}

}  // namespace engine::Links
