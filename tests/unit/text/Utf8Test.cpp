/*
 * Runs DecodeUtf8 over a table of byte strings and compares the resulting code points, with U+FFFD
 * expected in place of malformed input.
 */
#include <gtest/gtest.h>

#include "engine/text/Text.h"

namespace {

struct Case {
  const char* name;
  // A std::string carries its length, so the embedded nul case keeps all 3 bytes where a plain
  // literal would end at the nul.
  std::string bytes;
  std::u32string expected;
};

constexpr char32_t R = 0xFFFD;

TEST(Utf8, DecodesWellFormedAndReplacesMalformed) {
  // A cut-off but so far valid sequence collapses into one replacement: E2 82 before A gives R, A.
  // Bytes that cannot form a valid sequence are replaced one by one, so ED A0 80 gives three.
  const Case cases[] = {
      {"ascii", "Tarnel", U"Tarnel"},
      {"embedded nul", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
      {"two-byte cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
       U"\u041F\u0440\u0438\u0432\u0435\u0442"},
      {"three-byte", "\xE2\x82\xAC\xE6\x97\xA5", U"\u20AC\u65E5"},
      {"four-byte", "\xF0\x9F\x98\x80\xF0\x90\x8D\x88", U"\U0001F600\U00010348"},
      {"largest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"lone continuation", "a\x80z", {U'a', R, U'z'}},
      {"invalid lead bytes", "\xC0\xC1\xF5\xFF", {R, R, R, R}},
      {"overlong two-byte slash", "\xC0\xAF", {R, R}},
      {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
      {"overlong four-byte", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
      {"surrogate half", "\xED\xA0\x80", {R, R, R}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"truncated two-byte at end", "a\xD0", {U'a', R}},
      // The byte that broke a sequence starts the next character rather than being swallowed.
      {"truncated three-byte before ascii",
       "\xE2\x82"
       "A",
       {R, U'A'}},
      {"truncated four-byte before cyrillic", "\xF0\x9F\x98\xD0\x91", {R, U'\u0411'}},
      {"mixed", "A\xFF\xD0\x91\xE2\x82\xAC", {U'A', R, U'\u0411', U'\u20AC'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::DecodeUtf8(c.bytes), c.expected);
  }
}

}  // namespace
