/*
 * Turns numbers and texts into the saved-game form and back, using conversions that ignore the
 * locale. Both readers share ReadWhole and write their result only on success, so a caller's
 * default survives a failed read.
 */
#include "game/core/SaveText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace SaveText {

std::string Number(float value) {
  if (std::isnan(value)) value = 0;
  if (std::isinf(value))
    value = value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
  std::string out(buf, r.ptr);
  // The conversion writes a small exponent letter; the files use the capital, as in 1E+07.
  for (char& c : out)
    if (c == 'e') c = 'E';
  return out;
}

std::string Text(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == kValueEnd || c == kFieldSeparator) c = '_';
  return out;
}

// The parts are views into the given text, which must outlive them. "a@@b" split at "@" gives "a",
// an empty part and "b".
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

namespace {
template <class T>
bool ReadWhole(std::string_view text, T& out) {
  if (text.empty() || text.size() > 64) return false;
  char buf[64];
  for (size_t i = 0; i < text.size(); ++i) buf[i] = text[i] == ',' ? '.' : text[i];
  const char* end = buf + text.size();
  const auto r = std::from_chars(buf, end, out, std::chars_format::general);
  // The number must use up the whole text: "12x" stops after 12 and is refused.
  return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

bool ReadFloat(std::string_view text, float& out) {
  float v = 0;
  if (!ReadWhole(text, v) || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ReadInt(std::string_view text, int& out) {
  // A double holds every int exactly, so range and fraction are checked before the cast, which is
  // undefined for values out of range. "2,5" fails.
  double v = 0;
  if (!ReadWhole(text, v) || !std::isfinite(v) || v < INT_MIN || v > INT_MAX || v != std::floor(v))
    return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace SaveText
