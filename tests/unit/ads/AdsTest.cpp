#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../gui/RecordingBackend.h"
#include "../platform/TestPictures.h"
#include "../platform/TestServer.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/gui/GuiPasses.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/platform/Links.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Web.h"
#include "engine/render/Render.h"
#include "engine/render/Texture.h"
#include "game/ads/AdRandom.h"
#include "game/ads/GameAds.h"
#include "game/ads/Pelora.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"

using namespace engine;

namespace {

// Four bytes a pixel, all of them 200, alpha included.
std::vector<uint8_t> Solid(int w, int h) {
  return std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 200);
}

// The links the rotator may answer with that must never reach the system's opener.
const char* const kHostileLinks[] = {
    "file:///tmp/http-run.sh",
    "javascript:alert(1)//http",
    "http://127.0.0.1:1/a b",
    "ftp://http.example/x",
};

class Ads : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A proxy set in the environment could draw the requests away from the local server. Cleared
    // once, before the first test makes a request.
    for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
      unsetenv(v);
  }
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    RegisterRenderTypes();
    RegisterGameCoreTypes();
    RegisterGameAdsTypes();
    // Process number and test name together give each test its own folder, even when several test
    // programs run at once.
    saveDir = std::filesystem::temp_directory_path() /
              ("tarnel-ads-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Platform::Options o;
    o.dataDir = TARNEL_DATA_DIR;
    o.saveDir = saveDir.string();
    Platform::Initialize(o);
    Platform::SetPlatformNumber(Platform::Desktop);
    InputModule::Initialize(true);
    Input::Reset();
    // The rectangles and press positions expected below are worked out for this 1000 x 500 screen.
    Input::SetScreenSize(1000, 500);
    Engine::InstallScene(new Scene("Level"));
    Pelora::Reset();
    Pelora::PageAddress.clear();
    Random::InitState(1);
    // Keeps every logged message so that Count and Logged can search them; the lock also covers
    // the hit counts.
    listener = Debug::AddListener([this](LogLevel, std::string_view m) {
      std::lock_guard<std::mutex> lock(logMutex);
      log.emplace_back(m);
    });
    // Records the link and reports success, so no browser is started.
    Links::SetOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The opener and the listener both hold a pointer to this fixture, so they are taken away
    // before it is destroyed.
    Links::SetOpener(nullptr);
    Debug::RemoveListener(listener);
    Pelora::Reset();
    Engine::InstallScene(nullptr);
    Input::Reset();
    InputModule::Shutdown();
    Platform::Shutdown();
    Platform::SetPlatformNumber(Platform::Desktop);
    std::filesystem::remove_all(saveDir);
  }

  // The rotator's answers, by path.
  void Route(int fd, const std::string& path, TestServer& s) {
    {
      // The lock covers only the count and is released before answering: some answers below last
      // long, and the test must be able to read the hits meanwhile.
      std::lock_guard<std::mutex> lock(logMutex);
      ++hits[path];
    }
    auto text = [&](const std::string& body) { s.Send(fd, TestServer::Answer(200, "OK", body)); };
    // Two promotions, the first in single quotes and the second in double ones, to show that both
    // are read.
    if (path == "/pair") {
      text("<a href='" + s.Url("/l1") + "'><img src='" + s.Url("/p1.png") + "'></a>\n<a href=\"" + s.Url("/l2") +
           "\"><img src=\"" + s.Url("/p2.jpg") + "\"></a>");
    } else if (path == "/p1.png") {
      // This picture is 3 wide and the JPEG 5, so the banner's width tells which one was
      // downloaded.
      s.Send(fd, TestServer::Answer(200, "OK", TestPng(3, 2, Solid(3, 2))));
    } else if (path == "/p2.jpg") {
      s.Send(fd, TestServer::Answer(200, "OK", TestJpeg(5, 4, Solid(5, 4))));
    } else if (path == "/gif") {
      text("<a href=\"" + s.Url("/l") + "\"><img src=\"" + s.Url("/moving.gif") + "\"></a>");
    } else if (path == "/broken") {
      text("<a href=\"" + s.Url("/l") + "\"><img src=\"" + s.Url("/broken.png") + "\"></a>");
    } else if (path == "/nothing") {
      text("no addresses here, only 'quotes' and \"more quotes\"");
    } else if (path.rfind("/link/", 0) == 0) {
      // Skips the 6 characters of "/link/", so "/link/2" gives 2. An index past the list gets the
      // one plain link.
      const size_t i = static_cast<size_t>(std::atoi(path.c_str() + 6));
      const std::string link = i < std::size(kHostileLinks) ? kHostileLinks[i] : s.Url("/game");
      text("<a href=\"" + link + "\"><img src=\"" + s.Url("/p1.png") + "\"></a>");
    } else if (path == "/silent") {
      // Accepts the request and never answers, to stand for a rotator that hangs.
      s.HoldUntilClientLeaves(fd);
    } else if (path == "/huge") {
      // No length is announced, so the client can learn only while reading that the answer is too
      // long.
      if (!s.Send(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) return;
      const std::string chunk(64 * 1024, '"');
      // Up to 800 chunks of 64 KiB, all quote marks. The loop ends early once the client hangs up
      // and Send fails.
      for (long long sent = 0; sent < 50LL * 1024 * 1024 && !s.Stopping(); sent += chunk.size())
        if (!s.Send(fd, chunk)) return;
    } else {
      // Any other path gets a successful answer in plain text. That makes /broken.png a download
      // that is no picture, and /missing-page a page without addresses.
      s.Send(fd, TestServer::Answer(200, "OK", "not a picture at all"));
    }
  }
  int Hits(const std::string& path) {
    std::lock_guard<std::mutex> lock(logMutex);
    // Indexing adds a zero entry for a path never requested, so it simply counts as 0.
    return hits[path];
  }
  int Count(const std::string& text) {
    std::lock_guard<std::mutex> lock(logMutex);
    int n = 0;
    // Adds 1 for each message that holds the text, however often the text occurs in it.
    for (const std::string& l : log) n += l.find(text) != std::string::npos;
    return n;
  }
  bool Logged(const std::string& text) {
    std::lock_guard<std::mutex> lock(logMutex);
    for (const std::string& l : log)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  // A rotator object whose snippets are set before it wakes, as scene data would set them.
  Pelora* Rotator(std::vector<std::string> snippets, bool showAtStart = true) {
    GameObject* go = GameObject::Create("Ads");
    go->SetActive(false);
    auto* p = go->AddComponent<Pelora>();
    p->ShowAtStart = showAtStart;
    for (size_t i = 0; i < snippets.size(); ++i) {
      p->AdvertiserCode[i] = snippets[i];
      // Admits the snippet whatever language the system speaks, so the tests do not depend on the
      // machine's settings.
      p->AllLangs[i] = true;
    }
    p->Cross = Texture::FromPixels(2, 2, Solid(2, 2));
    go->SetActive(true);
    return p;
  }
  std::string Snippet(const std::string& path) {
    return "<script src=\"" + server.Url(path) + "\"></script>";
  }
  // Frames until the state is reached or 10 s have passed.
  bool FramesUntil(const std::function<bool()>& done) {
    // Measured in real time, not frames, because downloads go on in the background; the short
    // sleep in the loop leaves them time to advance.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      Engine::RunFrame(1.0f / 60);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // The statuses met in these tests are 4 while an ad shows, 0 while the rotator is awaited, -1
  // when idle and 10 when the page has ads switched off.
  static bool Showing() { return Pelora::AdStatus == 4; }
  void Gui(Pelora* p) {
    // Dropping the earlier calls makes TextureRects describe this one drawing pass.
    rec.calls.clear();
    passes.Run([&] { p->OnGUI(); });
  }
  std::vector<Rect> TextureRects() const {
    std::vector<Rect> out;
    for (const auto& c : rec.calls)
      if (c.kind == guitest::DrawCall::kTexture) out.push_back(c.rect);
    return out;
  }
  // Only injects the input. Callers run a frame and then Gui, so that OnGUI finds the press
  // already taken in.
  void Press(const Vector2& topLeft) {
    Input::InjectMouseMove(topLeft);
    Input::InjectMouseButton(0, true);
  }

  std::filesystem::path saveDir;
  std::mutex logMutex;
  std::vector<std::string> log;
  std::map<std::string, int> hits;
  std::vector<std::string> opened;
  int listener = 0;
  // Declared after the mutex and the maps that Route uses: members are destroyed in reverse order,
  // so the server goes before them.
  TestServer server{[this](int fd, const std::string& path, TestServer& s) { Route(fd, path, s); }};
  guitest::RecordingBackend rec;
  GuiPasses passes{rec};
};

TEST_F(Ads, LinksPairWithPicturesInReverseOrderAndTheChosenOneShows) {
  rec.screen = {1000, 500};
  Pelora* p = Rotator({Snippet("/pair")});
  ASSERT_TRUE(FramesUntil(Showing));
  // Single quotes count as double ones; the later promotion in the text comes first.
  ASSERT_EQ(p->AdUrl.size(), 2u);
  ASSERT_EQ(p->AdPicUrl.size(), 2u);
  // The page lists l1 first and l2 second, so index 0 must hold l2. Links and pictures are turned
  // round together and still match by index.
  EXPECT_EQ(p->AdUrl[0], server.Url("/l2"));
  EXPECT_EQ(p->AdPicUrl[0], server.Url("/p2.jpg"));
  EXPECT_EQ(p->AdUrl[1], server.Url("/l1"));
  EXPECT_EQ(p->AdPicUrl[1], server.Url("/p1.png"));
  EXPECT_EQ(Pelora::RotatorGetCode, server.Url("/pair"));
  // Only the chosen promotion's picture is downloaded, and it is the banner.
  const bool second = Pelora::AdChoisen == 1;
  EXPECT_EQ(Hits("/p1.png"), second ? 1 : 0);
  EXPECT_EQ(Hits("/p2.jpg"), second ? 0 : 1);
  ASSERT_TRUE(p->Banner);
  EXPECT_EQ(p->Banner->width, second ? 3 : 5);
  // A 1000 x 500 screen: the picture area and the cross, drawn in that order.
  EXPECT_EQ(p->CanselCross, Rect(750, 25, 50, 50));
  EXPECT_EQ(p->AdPlacePicR, Rect(250, 50, 500, 445));
  Gui(p);
  const std::vector<Rect> drawn = TextureRects();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0], Rect(250, 50, 500, 445));
  EXPECT_EQ(drawn[1], Rect(750, 25, 50, 50));
  // The cross closes it without opening anything.
  Press(Vector2(775, 50));
  // The press was at the middle of the cross: 750 + 25 across and 25 + 25 down. This frame hands
  // it to the input before OnGUI looks.
  Engine::RunFrame(1.0f / 60);
  Gui(p);
  EXPECT_EQ(Pelora::AdStatus, -1);
  EXPECT_TRUE(opened.empty());
  // A second pass, since the pass that handled the press may still have drawn the ad.
  Gui(p);
  EXPECT_TRUE(TextureRects().empty());
}

TEST_F(Ads, APressOnThePictureOpensOnlyPlainWebLinks) {
  rec.screen = {1000, 500};
  // Runs one round past the end of the list: with 4 refused links, round 4 is the plain one, which
  // proves that the opener can be reached at all.
  for (size_t i = 0; i <= std::size(kHostileLinks); ++i) {
    const bool good = i == std::size(kHostileLinks);
    SCOPED_TRACE(good ? "a plain link" : kHostileLinks[i]);
    opened.clear();
    // Clears the previous round's ad, so that Showing cannot be true from the start.
    Pelora::Reset();
    Engine::InstallScene(new Scene("Level"));
    Pelora* p = Rotator({Snippet("/link/" + std::to_string(i))});
    ASSERT_TRUE(FramesUntil(Showing));
    // Inside the picture, which covers 250 to 750 across and 50 to 495 down, and clear of the
    // cross.
    Press(Vector2(500, 300));
    Engine::RunFrame(1.0f / 60);
    Gui(p);
    // Released so that the next round's press counts as a new one.
    Input::InjectMouseButton(0, false);
    // The ad closes after a press whether or not its link was opened.
    EXPECT_EQ(Pelora::AdStatus, -1);
    if (good) {
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0], server.Url("/game"));
    } else {
      EXPECT_TRUE(opened.empty());
    }
  }
}

TEST_F(Ads, AGifAnswerAsksTheRotatorAgainAndGivesUpInTheEnd) {
  Rotator({Snippet("/gif")});
  // A second request for the same page shows that the GIF answer led to another try.
  ASSERT_TRUE(FramesUntil([&] { return Hits("/gif") >= 2; }));
  EXPECT_TRUE(Logged("GIF is not supported."));
  ASSERT_TRUE(FramesUntil([&] { return Pelora::AdStatus == -1 && Hits("/gif") > Pelora::kMaxGifRetries; }));
  // Frames enough for one more request to show itself if the rotator had not really stopped.
  for (int i = 0; i < 30; ++i) Engine::RunFrame(1.0f / 60);
  // The first request plus the allowed retries.
  EXPECT_EQ(Hits("/gif"), Pelora::kMaxGifRetries + 1);
  // The picture is turned down by its address alone, without being downloaded.
  EXPECT_EQ(Hits("/moving.gif"), 0);
  EXPECT_EQ(Pelora::AdStatus, -1);
}

TEST_F(Ads, BadAnswersLeaveTheRotatorIdle) {
  struct Case {
    const char* path;
    // Only /broken gets as far as asking for a picture; the other answers yield no usable pair of
    // addresses.
    const char* downloaded;  // a picture request that was made, or null
  } cases[] = {{"/broken", "/broken.png"}, {"/nothing", nullptr}, {"/huge", nullptr}, {"/missing-page", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Pelora::Reset();
    Engine::InstallScene(new Scene("Level"));
    Pelora* p = Rotator({Snippet(c.path)});
    // The status is -1 before anything is asked, too, so it proves nothing alone. The hit shows
    // that the request went out, and WaitingAd that its answer has been dealt with.
    ASSERT_TRUE(FramesUntil([&] { return Hits(c.path) > 0 && Pelora::AdStatus == -1 && !Pelora::WaitingAd; }));
    for (int i = 0; i < 10; ++i) Engine::RunFrame(1.0f / 60);
    EXPECT_EQ(Pelora::AdStatus, -1);
    EXPECT_FALSE(p->Banner);
    // Matters for /huge, which offers up to 50 MiB: the stored text must stay within the limit.
    EXPECT_LE(p->AdvCode.size(), Pelora::kMaxTextBytes);
    if (c.downloaded) {
      EXPECT_EQ(Hits(c.downloaded), 1);
    }
  }
}

TEST_F(Ads, ASilentRotatorNeverHoldsTheFrames) {
  Rotator({Snippet("/silent")});
  // Waits until the server really holds the connection, so the timing below covers frames run
  // during an open request.
  ASSERT_TRUE(FramesUntil([&] { return server.Active() > 0; }));
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 60; ++i) Engine::RunFrame(1.0f / 60);
  // The frames are not paced here, so 60 of them finish quickly unless one waits for the network.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(Pelora::AdStatus, 0);  // still waiting, in the background
  EXPECT_EQ(Web::Client().Pending(), 1u);
}

TEST_F(Ads, WithoutSnippetsNothingIsAsked) {
  Pelora* p = Rotator({});
  for (int i = 0; i < 10; ++i) Engine::RunFrame(1.0f / 60);
  // Asks for an ad by message as well, so both the start and a later request are shown to do
  // nothing without snippets.
  p->gameObject()->SendMessage("InterstitialAd", {}, true);
  for (int i = 0; i < 10; ++i) Engine::RunFrame(1.0f / 60);
  EXPECT_EQ(Pelora::AdStatus, -1);
  EXPECT_EQ(server.Requests(), 0);
  EXPECT_EQ(Web::Client().Pending(), 0u);
}

TEST_F(Ads, SnippetsAreAdmittedByLanguageLastFirst) {
  GameObject* go = GameObject::Create("Ads");
  go->SetActive(false);
  auto* p = go->AddComponent<Pelora>();
  p->ShowAtStart = false;
  p->AdvertiserCode[0] = "zero";
  p->AllLangs[0] = true;
  p->AdvertiserCode[1] = "one";
  p->Langs[1] = "xx";  // no system speaks it
  p->AdvertiserCode[3] = "three";
  p->Langs[3] = Platform::SystemLanguage();
  p->AllLangs[5] = true;  // empty: never admitted
  go->SetActive(true);
  // Going from the last slot down, 5 is left out as empty, 3 fits the system's language, 1 fails
  // on its language, and 0 is open to all.
  EXPECT_EQ(p->AllNetworks, (std::vector<std::string>{"three", "zero"}));
  EXPECT_EQ(Pelora::NetsAdded, 2);
  EXPECT_EQ(Pelora::NameOfThisObject, "Ads");
}

TEST_F(Ads, WebPlayerPagesSwitchAdsOffOrHandSnippetsToThePage) {
  Platform::SetPlatformNumber(Platform::WebPlayer);
  Pelora::PageAddress = "https://www.portal.example/games/tarnel";
  {
    GameObject* go = GameObject::Create("Ads");
    go->SetActive(false);
    auto* p = go->AddComponent<Pelora>();
    p->AdvertiserCode[0] = Snippet("/pair");
    p->AllLangs[0] = true;
    // Names the site that the page address above belongs to, which switches ads off there.
    p->DontShow[2] = "portal.example";
    go->SetActive(true);
  }
  EXPECT_EQ(Pelora::AdressLine, "portal");
  for (int i = 0; i < 10; ++i) Engine::RunFrame(1.0f / 60);
  // An explicit request must not bring back ads that the page has switched off.
  Pelora::ShowAd();
  for (int i = 0; i < 10; ++i) Engine::RunFrame(1.0f / 60);
  EXPECT_EQ(Pelora::AdStatus, 10);
  EXPECT_EQ(server.Requests(), 0);

  // Another site's snippet goes to the page as markup; nothing is fetched by the game.
  struct Case {
    // A script passes through unchanged, a frame gains size and scrolling attributes, and an
    // address without a tag is handed over alone.
    std::string snippet, markup;
  } cases[] = {
      {"<script type=\"text/javascript\" src=\"" + server.Url("/r.js") + "\"></script>",
       "<script type=\"text/javascript\" src=\"" + server.Url("/r.js") + "\"></script>"},
      {"<iframe src=\"" + server.Url("/r.php") + "\"></iframe>",
       "<iframe src=\"" + server.Url("/r.php") + "\" scrolling=\"no\" width = 500 height = 500 frameBorder = 0></iframe>"},
      {"see \"" + server.Url("/plain") + "\"", server.Url("/plain")},
  };
  for (const Case& c : cases) {
    Pelora::Reset();
    Engine::InstallScene(new Scene("Level"));
    Pelora::PageAddress = "https://games.example/play";
    Pelora* p = Rotator({c.snippet});
    for (int i = 0; i < 5; ++i) Engine::RunFrame(1.0f / 60);
    EXPECT_EQ(Pelora::RotatorGetCode, c.markup);
    EXPECT_EQ(Pelora::AdStatus, -1);
    p->CathData("\"" + server.Url("/l1") + "\" \"" + server.Url("/p1.png") + "\"");  // not awaited: dropped
    for (int i = 0; i < 5; ++i) Engine::RunFrame(1.0f / 60);
    EXPECT_EQ(Pelora::AdStatus, -1);
  }
  EXPECT_EQ(server.Requests(), 0);

  // A snippet of the page's own site is fetched; text the page hands in meanwhile is taken instead.
  Pelora::Reset();
  Engine::InstallScene(new Scene("Level"));
  // The test server's own host, so here the snippet counts as belonging to the page's site and the
  // game fetches it itself.
  Pelora::PageAddress = "http://127.0.0.1/play";
  Pelora* same = Rotator({Snippet("/silent")});
  EXPECT_EQ(Pelora::AdressLine, "http://127");
  ASSERT_TRUE(FramesUntil([&] { return Hits("/silent") > 0; }));
  // The request is still open, and that waiting state is what lets the text handed in next be
  // accepted.
  EXPECT_EQ(Pelora::AdStatus, 0);
  same->CathData("<a href='x'>\"" + server.Url("/l1") + "\" \"" + server.Url("/p1.png") + "\"</a>");
  ASSERT_TRUE(FramesUntil(Showing));
  // The 'x' in the handed-in text is no web address, so only l1 remains as a link.
  EXPECT_EQ(same->AdUrl, (std::vector<std::string>{server.Url("/l1")}));
}

TEST_F(Ads, AdRandomRequestsOnceAtItsMenuState) {
  // Desktop and the web player request an ad; Android and Touch do not, whatever the mode.
  // Show1to2 depends on RandomVal: 1 requests and 0 does not.
  struct Case {
    int platform;
    AdMode mode;
    int randomVal;
    int requests;
  } cases[] = {
      {Platform::WebPlayer, AdMode::ShowAlways, 0, 1}, {Platform::Desktop, AdMode::OnceOnLevel, 0, 1},
      {Platform::Desktop, AdMode::Show1to2, 1, 1},     {Platform::Desktop, AdMode::Show1to2, 0, 0},
      {Platform::Android, AdMode::ShowAlways, 1, 0},   {Platform::Touch, AdMode::ShowAlways, 1, 0},
  };
  for (const Case& c : cases) {
    Pelora::Reset();
    Engine::InstallScene(new Scene("Level"));
    Platform::SetPlatformNumber(c.platform);
    Pelora::PageAddress = "https://games.example/play";
    // With no snippets and no showing at start, a "Showing ad" message can come only from the
    // trigger.
    Pelora* p = Rotator({}, false);
    auto* trigger = GameObject::Create("Trigger")->AddComponent<AdRandom>();
    trigger->ShowAtMenState = 2;
    trigger->AdScript = p->gameObject();
    trigger->Behavior = c.mode;
    trigger->RandomVal = c.randomVal;
    // The log keeps growing through the cases, so only the difference belongs to this one.
    const int before = Count("Showing ad");
    GameStat::MenState = 0;
    for (int i = 0; i < 20; ++i) {
      // The menu state is reached at frame 5, left at 10 and reached again at 15; the second
      // arrival must not cause a second request.
      if (i == 5) GameStat::MenState = 2;
      if (i == 10) GameStat::MenState = 0;
      if (i == 15) GameStat::MenState = 2;
      Engine::RunFrame(1.0f / 60);
    }
    EXPECT_EQ(Count("Showing ad") - before, c.requests) << c.platform << " " << static_cast<int>(c.mode);
    EXPECT_EQ(GameStat::AdShown, c.requests);
  }
  // The menu state is static and ends the loop at 2, so it is put back for the tests that follow.
  GameStat::MenState = 0;
}

}  // namespace
