#include <cstdint>

#include "engine/text/Text.h"

namespace engine {

// Well-formed sequences as the Unicode standard lists them. A bad byte ends the sequence in progress
// (one U+FFFD for what was read so far) and is then looked at again as a possible lead byte, so a
// truncated sequence never swallows the character after it.
std::u32string DecodeUtf8(std::string_view utf8) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::u32string out;
  out.reserve(utf8.size());
  const auto* p = reinterpret_cast<const uint8_t*>(utf8.data());
  const size_t n = utf8.size();
  size_t i = 0;
  while (i < n) {
    const uint8_t lead = p[i];
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int extra = 0;
    char32_t cp = 0;
    uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      cp = lead & 0x0F;
      if (lead == 0xE0)
        lo = 0xA0;  // no overlong forms
      else if (lead == 0xED)
        hi = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      cp = lead & 0x07;
      if (lead == 0xF0)
        lo = 0x90;
      else if (lead == 0xF4)
        hi = 0x8F;  // nothing above U+10FFFF
    } else {
      out.push_back(kReplacement);  // stray continuation byte, C0, C1 or F5..FF
      ++i;
      continue;
    }
    ++i;
    bool ok = true;
    for (int k = 0; k < extra; ++k) {
      const uint8_t lower = k == 0 ? lo : 0x80, upper = k == 0 ? hi : 0xBF;
      if (i >= n || p[i] < lower || p[i] > upper) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (p[i] & 0x3F);
      ++i;
    }
    out.push_back(ok ? cp : kReplacement);
  }
  return out;
}

}  // namespace engine
