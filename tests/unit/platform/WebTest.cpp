/*
 * Runs the web client against a TestServer whose Route function gives each path its own behaviour:
 * a plain answer, a redirect, silence, a trickle or a huge body. A test starts a request with a
 * callback, drives the client with Poll or Wait, then checks the status the callback got. The
 * server's request and byte counters show what really went over the wire, which the response alone
 * cannot tell. The last test goes through the platform's client instead, where running engine
 * frames does the polling.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "TestPictures.h"
#include "TestServer.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Image.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Web.h"

using namespace engine;

namespace {

// 64 MiB, large enough that a client stopping at its cap leaves the sent count below half of it.
// Bytes that only reached the socket buffers count as sent too, so the bound has to be generous.
constexpr long long kHugeBody = 64LL * 1024 * 1024;

// Builds opaque RGBA pixels in which red grows with x, green with y, and blue alternates, so
// swapped axes or channels would show in a comparison. For 4 x 3 the red values are 0, 40, 80 and
// 120; from x = 7 on they would wrap, as 280 becomes 24.
std::vector<uint8_t> Checker(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x * 40);
      p[1] = static_cast<uint8_t>(y * 40);
      p[2] = (x + y) % 2 ? 255 : 0;
      p[3] = 255;
    }
  return px;
}

// Everything the tests ask the server for.
void Route(int fd, const std::string& path, TestServer& s) {
  if (path == "/hello") {
    s.Send(fd, TestServer::Answer(200, "OK", "hello, web"));
  } else if (path == "/missing") {
    s.Send(fd, TestServer::Answer(404, "Not Found", "no such page"));
  } else if (path == "/moved") {
    s.Send(fd, TestServer::Answer(302, "Found", "", "Location: /hello\r\n"));
  } else if (path == "/loop") {
    s.Send(fd, TestServer::Answer(302, "Found", "", "Location: /loop\r\n"));
  } else if (path == "/to-user-part") {
    // Reads as good.example, goes to the loopback: refused as a first address, so as a redirect too.
    const std::string to = "http://good.example@127.0.0.1:" + std::to_string(s.Port()) + "/hello";
    s.Send(fd, TestServer::Answer(302, "Found", "", "Location: " + to + "\r\n"));
  } else if (path == "/to-bad-port") {
    // 99999 is above 65535, the highest port there is, so the address itself is malformed.
    s.Send(fd, TestServer::Answer(301, "Moved", "", "Location: http://127.0.0.1:99999/hello\r\n"));
  } else if (path == "/to-moved") {
    // Two hops from a real page: /moved redirects once more, to /hello.
    s.Send(fd, TestServer::Answer(307, "Temporary Redirect", "", "Location: /moved\r\n"));
  } else if (path == "/to-file") {
    s.Send(fd, TestServer::Answer(302, "Found", "", "Location: file:///etc/passwd\r\n"));
  } else if (path == "/silent") {
    // Sends nothing at all; the handler returns when the client hangs up or the server is
    // stopping.
    s.HoldUntilClientLeaves(fd);
  } else if (path == "/trickle") {
    // About 160 bytes a second, well under the low-speed limit.
    if (!s.Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n")) return;
    // At this pace the announced 100000 bytes would take over ten minutes, so the body cannot
    // complete within the test's wait. Send returning false ends the loop once the client has cut
    // the connection.
    while (!s.Stopping() && s.Send(fd, "0123456789abcdef"))
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } else if (path == "/huge" || path == "/huge-announced") {
    // Without a length the client cannot refuse up front; it has to cut the transfer itself.
    std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    if (path == "/huge-announced") head += "Content-Length: " + std::to_string(kHugeBody) + "\r\n";
    if (!s.Send(fd, head + "\r\n")) return;
    const std::string chunk(64 * 1024, 'x');
    // The whole body would be 1024 chunks of 64 KiB. The check on Stopping lets the server's
    // destructor join this thread without waiting for the rest.
    for (long long sent = 0; sent < kHugeBody && !s.Stopping(); sent += chunk.size())
      if (!s.Send(fd, chunk)) return;
  } else if (path == "/picture.png") {
    s.Send(fd, TestServer::Answer(200, "OK", TestPng(4, 3, Checker(4, 3))));
  } else {
    // Any other path, such as /text, gets a successful answer whose body is no image, so a failure
    // can only come from decoding.
    s.Send(fd, TestServer::Answer(200, "OK", "not a picture at all"));
  }
}

// Gives each test a fresh server and client, so the request counter starts at 0. Members are
// destroyed in reverse order: the client is gone before the server's destructor joins its
// connection threads.
class WebTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A proxy from the environment would take our loopback requests elsewhere.
    for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
      unsetenv(v);
  }

  // Runs one request to the end and returns what its callback got.
  WebResponse Fetch(const std::string& url, const WebOptions& options = {}, double waitSeconds = 15) {
    // An optional tells a callback that never ran from one that delivered a default response.
    std::optional<WebResponse> got;
    client.Get(
        url, [&](const WebResponse& r) { got = r; }, options);
    EXPECT_TRUE(client.Wait(waitSeconds)) << url << " still pending";
    EXPECT_TRUE(got.has_value()) << url << " never called back";
    // After a missing callback the test goes on with an empty response and fails its checks,
    // rather than reading an empty optional.
    return got.value_or(WebResponse{});
  }

  TestServer server{&Route};
  WebClient client;
};

TEST_F(WebTest, AnswersArriveWithStatusCodeAndBody) {
  const WebResponse ok = Fetch(server.Url("/hello"));
  EXPECT_EQ(ok.status, WebStatus::Ok) << ok.error;
  EXPECT_EQ(ok.httpCode, 200);
  EXPECT_EQ(ok.body, "hello, web");
  EXPECT_TRUE(ok.error.empty());

  const WebResponse moved = Fetch(server.Url("/moved"));
  EXPECT_EQ(moved.status, WebStatus::Ok) << moved.error;
  EXPECT_EQ(moved.body, "hello, web");

  const WebResponse missing = Fetch(server.Url("/missing"));
  EXPECT_EQ(missing.status, WebStatus::HttpError);
  EXPECT_EQ(missing.httpCode, 404);
  EXPECT_EQ(missing.body, "no such page");
  // A 404 is still an answer: the server was reached, and its body is passed on.
  EXPECT_FALSE(missing.IsConnectionError());
}

TEST_F(WebTest, NobodyListeningIsAConnectionError) {
  int port;
  {
    // Lives only for this block. It supplies a port that was free a moment ago, and its destructor
    // closes the listening socket before the fetch is made.
    TestServer gone{&Route};
    port = gone.Port();
  }
  const WebResponse r = Fetch("http://127.0.0.1:" + std::to_string(port) + "/hello");
  EXPECT_EQ(r.status, WebStatus::ConnectionError) << r.error;
  EXPECT_TRUE(r.IsConnectionError());
  EXPECT_FALSE(r.error.empty());
}

TEST_F(WebTest, SilentServerTimesOut) {
  WebOptions quick;
  // One second is well inside the 10 second wait, so a timeout that does not work shows up as a
  // request still pending.
  quick.timeoutSeconds = 1;
  const WebResponse r = Fetch(server.Url("/silent"), quick, 10);
  EXPECT_EQ(r.status, WebStatus::Timeout) << r.error;
  EXPECT_TRUE(r.IsConnectionError());
  EXPECT_TRUE(r.body.empty());
}

TEST_F(WebTest, TricklingServerHitsTheLowSpeedLimit) {
  WebOptions o;
  o.timeoutSeconds = 60;  // far beyond the wait below: only the speed limit can end it in time
  o.lowSpeedSeconds = 1;
  const WebResponse r = Fetch(server.Url("/trickle"), o, 20);
  EXPECT_EQ(r.status, WebStatus::TooSlow) << r.error;
  EXPECT_TRUE(r.body.empty()) << "a cut-off body must not pass for the real one";
}

TEST_F(WebTest, BodyOverTheCapStopsTheTransfer) {
  for (const char* path : {"/huge", "/huge-announced"}) {
    SCOPED_TRACE(path);
    // The byte counter runs over the server's whole life, so each path is measured from its own
    // start.
    const long long before = server.BytesSent();
    const WebResponse r = Fetch(server.Url(path));
    EXPECT_EQ(r.status, WebStatus::TooLarge) << r.error;
    EXPECT_TRUE(r.body.empty());
    // The server stops sending once the client has hung up, long before the whole body.
    for (int i = 0; i < 1000 && server.Active() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop above gives up after 1000 x 10 ms, about 10 seconds. Serve lowers the count only
    // after the handler has returned, so at 0 the byte counter has settled and can be compared.
    EXPECT_EQ(server.Active(), 0);
    EXPECT_LT(server.BytesSent() - before, kHugeBody / 2);
  }
}

TEST_F(WebTest, SmallerCapIsHonoured) {
  WebOptions o;
  // The body has 10 bytes. A cap of 5 refuses it and a cap of 10 lets it through, so the limit is
  // inclusive.
  o.maxBytes = 5;
  EXPECT_EQ(Fetch(server.Url("/hello"), o).status, WebStatus::TooLarge);
  o.maxBytes = 10;  // exactly the body's length
  EXPECT_EQ(Fetch(server.Url("/hello"), o).body, "hello, web");
}

TEST_F(WebTest, RedirectLoopStopsAfterThreeRedirects) {
  const WebResponse r = Fetch(server.Url("/loop"));
  EXPECT_EQ(r.status, WebStatus::TooManyRedirects) << r.error;
  EXPECT_EQ(server.Requests(), 4);  // the first request and three redirects
}

TEST_F(WebTest, EveryRedirectTargetPassesTheAddressChecks) {
  for (const char* path : {"/to-user-part", "/to-bad-port"}) {
    SCOPED_TRACE(path);
    const int before = server.Requests();
    const WebResponse r = Fetch(server.Url(path));
    EXPECT_EQ(r.status, WebStatus::Refused) << r.error;
    // The message has to speak of the redirect, because the address the caller gave was itself
    // acceptable.
    EXPECT_NE(r.error.find("redirect"), std::string::npos) << r.error;
    EXPECT_TRUE(r.body.empty());
    // The one request is for the redirecting page. The target of /to-user-part is this same
    // server, so following it would be counted as a second.
    EXPECT_EQ(server.Requests() - before, 1) << "the target was never asked";
  }
  // Sound redirects are still followed, a chain of them too, and the answer names the first address.
  const int before = server.Requests();
  const WebResponse r = Fetch(server.Url("/to-moved"));
  EXPECT_EQ(r.status, WebStatus::Ok) << r.error;
  EXPECT_EQ(r.body, "hello, web");
  EXPECT_EQ(r.url, server.Url("/to-moved"));
  // /to-moved, /moved and /hello make three requests with two redirects, within the limit of three
  // that the loop test finds.
  EXPECT_EQ(server.Requests() - before, 3);
}

TEST_F(WebTest, OnlyHttpAndHttpsAreFetched) {
  // The upper-case scheme and the bare path are there because a check that compares only the exact
  // text "file:" would let them by.
  const std::string cases[] = {
      "file:///etc/passwd",   "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/",
      "FILE:///etc/passwd",   "/etc/passwd",
      server.Url("/to-file"),  // a redirect to a local file
  };
  for (const std::string& url : cases) {
    SCOPED_TRACE(url);
    const WebResponse r = Fetch(url);
    EXPECT_EQ(r.status, WebStatus::Refused) << r.error;
    // A Unix password file normally has a line starting with "root:", so finding it would mean
    // that the local file had been read.
    EXPECT_EQ(r.body.find("root:"), std::string::npos);
    EXPECT_FALSE(r.error.empty());
  }
  EXPECT_EQ(server.Requests(), 1) << "only the redirecting address reaches the server";
}

TEST_F(WebTest, CallbacksRunOnlyInsidePoll) {
  int refused = 0, cancelled = 0, chained = 0;
  client.Get("file:///etc/passwd", [&](const WebResponse&) { ++refused; });
  EXPECT_EQ(refused, 0) << "a refusal is still delivered by Poll, never inside Get";
  // Cancelled before the first Poll, so its callback must stay silent even though the server would
  // have answered.
  const WebRequestId id = client.Get(server.Url("/hello"), [&](const WebResponse&) { ++cancelled; });
  client.Cancel(id);
  // A callback may start another request; it is delivered by a later Poll.
  client.Get(server.Url("/hello"), [&](const WebResponse&) {
    client.Get(server.Url("/hello"), [&](const WebResponse& r) { chained += r.Ok(); });
  });
  // One Poll is enough for the refusal, which needs no network; the other requests may take
  // several.
  client.Poll();
  EXPECT_EQ(refused, 1);
  // Wait has to cover the request started inside a callback as well, or chained would still be 0
  // here.
  ASSERT_TRUE(client.Wait(15));
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(chained, 1);
  EXPECT_EQ(client.Pending(), 0u);
}

TEST_F(WebTest, PicturesAreDecoded) {
  std::optional<Image> picture, garbage;
  // Starts as a value the test does not expect, so a callback that never runs cannot pass.
  WebStatus garbageStatus = WebStatus::Ok;
  client.GetImage(server.Url("/picture.png"), [&](const WebResponse& r, Image img) {
    EXPECT_EQ(r.status, WebStatus::Ok) << r.error;
    picture = std::move(img);
  });
  client.GetImage(server.Url("/text"), [&](const WebResponse& r, Image img) {
    garbageStatus = r.status;
    garbage = std::move(img);
  });
  ASSERT_TRUE(client.Wait(15));
  // Checked with ASSERT because the lines below dereference the optional.
  ASSERT_TRUE(picture && picture->Valid());
  EXPECT_EQ(picture->width, 4);
  EXPECT_EQ(picture->height, 3);
  // PNG is lossless, so the decoded pixels must equal the source exactly.
  EXPECT_EQ(picture->pixels, Checker(4, 3));
  EXPECT_EQ(garbageStatus, WebStatus::DecodeError);
  EXPECT_FALSE(garbage->Valid());
}

TEST_F(WebTest, DataFilesAreDeliveredLikeFetches) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "web-data";
  std::filesystem::create_directories(dir / "data" / "sub");
  std::ofstream(dir / "data" / "sub" / "Lang.txt") << "0|Yes|Da\n";
  std::ofstream(dir / "Outside.txt") << "secret";
  // The row "sub/../sub/Lang.txt" would end at a file that exists inside the folder and is refused
  // all the same: the ".." decides, not where the path leads. A file that is merely absent reports
  // ConnectionError, as an unreachable server does.
  struct Case {
    const char* name;
    WebStatus status;
    const char* body;
  } cases[] = {
      {"sub/Lang.txt", WebStatus::Ok, "0|Yes|Da\n"},   {"sub/Nothing.txt", WebStatus::ConnectionError, ""},
      {"sub/../sub/Lang.txt", WebStatus::Refused, ""}, {"../Outside.txt", WebStatus::Refused, ""},
      {"/etc/passwd", WebStatus::Refused, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<WebResponse> got;
    client.GetDataFile((dir / "data").string(), c.name, [&](const WebResponse& r) { got = r; });
    EXPECT_FALSE(got) << "delivered by Poll, not at once";
    // A single Poll delivers the file, with no waiting as for a network answer.
    client.Poll();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, c.status);
    EXPECT_EQ(got->body, c.body);
  }
}

// The platform's client is advanced by the engine's frame, not by anyone polling it.
TEST_F(WebTest, EngineFrameDeliversThePlatformsRequests) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "web-frame";
  Platform::Options o;
  o.saveDir = (dir / "save").string();
  o.dataDir = (dir / "data").string();
  ASSERT_TRUE(Platform::Initialize(o));
  // -1 means not called yet. It keeps the loop below running, and fails the final comparison if no
  // answer comes.
  int frameOfCallback = -1;
  Web::Get(server.Url("/hello"), [&](const WebResponse& r) {
    EXPECT_EQ(r.body, "hello, web");
    frameOfCallback = Time::Current().frameCount;
  });
  // The earliest frame that can deliver is the next one. The check is for this frame or a later
  // one, since the answer's arrival depends on the network thread's timing.
  const int firstFrame = Time::Current().frameCount + 1;
  // 500 rounds with a 10 ms sleep give the answer at least 5 seconds.
  for (int i = 0; i < 500 && frameOfCallback < 0; ++i) {
    Engine::RunFrame(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GE(frameOfCallback, firstFrame);

  // Shutdown drops what is still running without calling back into a game that is going away.
  bool late = false;
  Web::Get(server.Url("/silent"), [&](const WebResponse&) { late = true; });
  Platform::Shutdown();
  // Frames are what deliver callbacks, so a few are run after the shutdown to show that the
  // dropped request stays silent.
  for (int i = 0; i < 5; ++i) Engine::RunFrame(1.0f / 60);
  EXPECT_FALSE(late);
}

}  // namespace
