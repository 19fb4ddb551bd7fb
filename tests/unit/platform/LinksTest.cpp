/*
 * Checks which web addresses the program agrees to open or to follow as a redirect. A table of
 * addresses runs through the validator, pairs of addresses go through the redirect check, and a
 * last test calls the opening function with a recording opener in place of the real one.
 * Throughout the tables, a reason is given exactly when an address is refused. The opener is
 * shared by the whole process, so the fixture that sets it also resets it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/platform/Links.h"

using namespace engine;

namespace {

struct LinkCase {
  std::string url;
  bool ok;
};

// Has no state of its own; each LinkCase below becomes a separate test, so one wrong decision does
// not hide the others.
class LinkValidation : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkValidation, Decides) {
  const LinkCase& c = GetParam();
  std::string reason;
  EXPECT_EQ(Links::Validate(c.url, &reason), c.ok) << c.url << " reason: " << reason;
  // The reason stays empty for an accepted address and must be filled for a refused one.
  EXPECT_EQ(reason.empty(), c.ok);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, LinkValidation,
    ::testing::Values(
        // What promotions and buttons really open.
        LinkCase{"https://example.com", true}, LinkCase{"http://example.com/", true},
        LinkCase{"HTTPS://Example.COM/Path", true},
        LinkCase{"https://shop.example.org/app?id=12&ref=menu#top", true},
        LinkCase{"https://example.com/a%20b/(1)*+,;=!~_.-", true}, LinkCase{"http://127.0.0.1:8080/x", true},
        LinkCase{"http://[::1]:80/", true},
        // Options and other programs' arguments.
        LinkCase{"-a", false}, LinkCase{"--help", false}, LinkCase{"-https://example.com", false},
        // Other schemes and no scheme.
        LinkCase{"", false}, LinkCase{"file:///etc/passwd", false}, LinkCase{"javascript:alert(1)", false},
        LinkCase{"ftp://example.com/", false}, LinkCase{"mailto:a@example.com", false},
        LinkCase{"data:text/html,hi", false}, LinkCase{"http:example.com", false},
        LinkCase{"example.com", false}, LinkCase{"httpx://example.com", false},
        // No host, or a host that is not one.
        LinkCase{"http://", false}, LinkCase{"https:///etc/passwd", false}, LinkCase{"https://?q", false},
        LinkCase{"http://:80/", false}, LinkCase{"http://-oProxy/", false}, LinkCase{"http://[::1/", false},
        LinkCase{"http://[]/", false}, LinkCase{"http://exa_mple.com/", false},
        LinkCase{"https://good.example@bad.example/", false}, LinkCase{"http://example.com:0/", false},
        LinkCase{"http://example.com:99999/", false}, LinkCase{"http://example.com:8o/", false},
        LinkCase{"http://example.com:/", false},
        // White space and control characters anywhere.
        LinkCase{" https://example.com", false}, LinkCase{"https://example.com ", false},
        LinkCase{"https://exa mple.com", false}, LinkCase{"https://example.com/\tx", false},
        LinkCase{"https://example.com/\n--new-window", false}, LinkCase{"https://example.com/\r", false},
        LinkCase{std::string("https://example.com/\0x", 22), false},
        LinkCase{"https://example.com/\x1b[2J", false}, LinkCase{"https://example.com/\x7f", false},
        // Characters a shell or the opener script could act on, and non-ASCII look-alikes.
        LinkCase{"https://example.com/`id`", false}, LinkCase{"https://example.com/$(id)", false},
        LinkCase{"https://example.com/'x'", false}, LinkCase{"https://example.com/\"x\"", false},
        LinkCase{"https://example.com/a|b", false}, LinkCase{"https://example.com/<x>", false},
        LinkCase{"https://example.com/a\\b", false},
        LinkCase{"https://exa\xc2\xa0mple.com/", false},  // no-break space
        LinkCase{"https://\xd0\xb5xample.com/", false},   // Cyrillic letter that looks Latin
        // Broken escapes.
        LinkCase{"https://example.com/%", false}, LinkCase{"https://example.com/%4", false},
        LinkCase{"https://example.com/%zz", false},
        LinkCase{"https://example.com/" + std::string(5000, 'a'), false}));

// A redirect target passes the same checks, and a request on https never steps down to plain http.
TEST(LinkValidation, RedirectsStayOnHttps) {
  // Starting from http, both http and https targets pass. Starting from https, only https does:
  // capitals in the scheme do not hide the step down, and the loopback address gets no exception,
  // though plain http to it is valid by itself.
  const struct {
    const char *from, *to;
    bool ok;
  } cases[] = {
      {"https://example.com/a", "https://example.com/b", true},
      {"http://example.com/a", "https://example.com/b", true},
      {"http://example.com/a", "http://example.com/b", true},
      {"https://example.com/a", "http://example.com/b", false},
      {"HTTPS://example.com/a", "HTTP://example.com/b", false},
      {"https://example.com/a", "http://127.0.0.1:8080/b", false},
      {"http://example.com/a", "file:///etc/passwd", false},
  };
  for (const auto& c : cases) {
    std::string reason;
    EXPECT_EQ(Links::ValidateRedirect(c.from, c.to, &reason), c.ok) << c.from << " to " << c.to;
    EXPECT_EQ(reason.empty(), c.ok) << reason;
  }
}

// Puts a recording function in place of the opener, so no browser starts and a test can see
// exactly which addresses got through.
class OpenLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Links::SetOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    // Messages of every level are kept, so the test does not depend on the level a refusal is
    // logged at.
    listener = Debug::AddListener([this](LogLevel, std::string_view m) { log += std::string(m) + "\n"; });
  }
  void TearDown() override {
    // Both callbacks capture this fixture, and the places they are registered in outlive it.
    Links::SetOpener(nullptr);
    Debug::RemoveListener(listener);
  }
  std::vector<std::string> opened;
  std::string log;
  int listener = 0;
};

TEST_F(OpenLinkTest, OnlyValidAddressesReachTheOpener) {
  EXPECT_TRUE(Links::OpenURL("https://example.com/promo?id=3"));
  EXPECT_FALSE(Links::OpenURL("--version"));
  EXPECT_FALSE(Links::OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(Links::OpenURL("https://example.com/\n\x1b[31m"));
  // An assertion rather than an expectation, because opened[0] is read next and must exist.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://example.com/promo?id=3");
  // Each refusal is logged, without the raw control characters of the hostile address.
  EXPECT_NE(log.find("--version"), std::string::npos);
  EXPECT_NE(log.find("file:///etc/passwd"), std::string::npos);
  // Only the escape byte is looked for. The fixture ends each message with a line break of its
  // own, so one from the address could not be told apart.
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
}

}  // namespace
