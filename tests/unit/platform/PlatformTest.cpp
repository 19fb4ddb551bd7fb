#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <vector>

#include "TestPictures.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/platform/Files.h"
#include "engine/platform/Image.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Sha256.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

TEST(Sha256, MatchesThePublishedDigests) {
  struct Case {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Sha256Hex(c.input), c.digest) << c.input.substr(0, 20);
  EXPECT_NE(Sha256Hex(std::string("a\0b", 3)), Sha256Hex("a")) << "bytes after a zero count";
}

TEST(Language, CodeFromLocale) {
  struct Case {
    const char* locale;
    const char* code;
  } cases[] = {
      {"ru_RU.UTF-8", "ru"},
      {"uk_UA", "uk"},
      {"be", "be"},
      {"en-US", "en"},
      {"pt_BR.utf8@euro", "pt"},
      {"DE_de", "de"},
      {"fil_PH", "fil"},
      {"C", ""},
      {"POSIX", ""},
      {"C.UTF-8", ""},
      {"", ""},
      {"r1_RU", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Platform::LanguageFromLocale(c.locale), c.code) << c.locale;
}

TEST(Language, SystemLanguageFollowsTheEnvironment) {
  const char* vars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const char* v : vars) {
    const char* value = std::getenv(v);
    saved.emplace_back(v, value ? std::optional<std::string>(value) : std::nullopt);
    unsetenv(v);
  }
  setenv("LANG", "ru_RU.UTF-8", 1);
  EXPECT_EQ(Platform::SystemLanguage(), "ru");
  setenv("LC_ALL", "uk_UA.UTF-8", 1);
  EXPECT_EQ(Platform::SystemLanguage(), "uk");
  setenv("LC_ALL", "C", 1);
  setenv("LANG", "C", 1);
  EXPECT_EQ(Platform::SystemLanguage(), "en") << "no language known";
  for (auto& [name, value] : saved) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
}

TEST(PlatformNumber, NamesOfTheCommandLine) {
  struct Case {
    const char* name;
    int number;  // -1: refused
  } cases[] = {{"desktop", 0}, {"android", 1}, {"touch", 2}, {"web", 3}, {"Web", -1}, {"", -1}, {"4", -1}};
  for (const Case& c : cases) {
    int n = 99;
    EXPECT_EQ(Platform::ParsePlatform(c.name, n), c.number >= 0) << c.name;
    if (c.number >= 0) {
      EXPECT_EQ(n, c.number) << c.name;
    }
  }
}

TEST(PlatformStartUp, FillsTheFoldersOpensTheStoreAndSavesAtShutdown) {
  const fs::path root = fs::path(::testing::TempDir()) / "platform-start";
  fs::remove_all(root);
  fs::create_directories(root / "data");
  Platform::Options o;
  o.dataDir = (root / "data/").string();
  o.saveDir = (root / "save" / "deep").string();  // created, parents too
  o.platform = Platform::WebPlayer;
  o.addService = false;
  ASSERT_TRUE(Platform::Initialize(o));
  EXPECT_EQ(Application::dataPath, (root / "data").string());
  EXPECT_EQ(Application::persistentDataPath, (root / "save" / "deep").string());
  EXPECT_TRUE(fs::is_directory(root / "save" / "deep"));
  EXPECT_EQ(Platform::PlatformNumber(), 3);
  EXPECT_TRUE(std::regex_match(std::string(Platform::Version()), std::regex(R"(\d+\.\d+\.\d+)")));

  Platform::Store().SetString("forceSave", "");
  Platform::Shutdown();
  KeyValueStore reread((root / "save" / "deep" / "KeyValues.json").string());
  ASSERT_TRUE(reread.Load());
  EXPECT_TRUE(reread.HasKey("forceSave"));

  // A second start finds the value; without an override the platform is the desktop again.
  o.platform = -1;
  ASSERT_TRUE(Platform::Initialize(o));
  EXPECT_TRUE(Platform::Store().HasKey("forceSave"));
  EXPECT_EQ(Platform::PlatformNumber(), Platform::Desktop);
  Platform::Shutdown();
}

TEST(PlatformStartUp, UnusableSaveFolderIsReportedButNotFatal) {
  const fs::path root = fs::path(::testing::TempDir()) / "platform-bad-save";
  fs::remove_all(root);
  fs::create_directories(root);
  std::ofstream(root / "file") << "x";
  std::string errors;
  const int id = Debug::AddListener([&](LogLevel l, std::string_view m) {
    if (l == LogLevel::Error) errors += std::string(m);
  });
  Platform::Options o;
  o.saveDir = (root / "file" / "tarnel").string();
  o.addService = false;
  EXPECT_FALSE(Platform::Initialize(o));
  EXPECT_TRUE(Platform::Initialized());
  EXPECT_NE(errors.find((root / "file").string()), std::string::npos) << errors;
  Platform::Shutdown();
  Debug::RemoveListener(id);
}

std::vector<uint8_t> Gradient(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7);
  return px;
}

TEST(Images, PngAndJpegDecodeToRgba) {
  const Image png = DecodeImage(EncodePng(5, 2, Gradient(5, 2)));
  ASSERT_TRUE(png.Valid());
  EXPECT_EQ(png.width, 5);
  EXPECT_EQ(png.height, 2);
  EXPECT_EQ(png.pixels, Gradient(5, 2));

  // A flat orange survives JPEG within a few levels.
  std::vector<uint8_t> orange(16 * 8 * 4);
  for (size_t i = 0; i < orange.size(); i += 4)
    orange[i] = 240, orange[i + 1] = 120, orange[i + 2] = 10, orange[i + 3] = 255;
  const Image jpg = DecodeImage(EncodeJpeg(16, 8, orange));
  ASSERT_TRUE(jpg.Valid());
  EXPECT_EQ(jpg.width, 16);
  EXPECT_EQ(jpg.height, 8);
  ASSERT_EQ(jpg.pixels.size(), orange.size());
  for (size_t i = 0; i < orange.size(); ++i) EXPECT_NEAR(jpg.pixels[i], orange[i], 6) << i;
}

// Sets the size written in a PNG's header (big-endian, right after "IHDR").
std::string WithClaimedSize(std::string png, uint32_t w, uint32_t h) {
  const size_t at = png.find("IHDR") + 4;
  for (int i = 0; i < 4; ++i) {
    png[at + i] = static_cast<char>(w >> (24 - 8 * i));
    png[at + 4 + i] = static_cast<char>(h >> (24 - 8 * i));
  }
  return png;
}

TEST(Images, DamagedOrHugePicturesAreRefusedWithAReason) {
  const std::string png = EncodePng(2, 2, Gradient(2, 2));
  const std::string gif = "GIF89a\x01\x00\x01\x00\x80\x00\x00";
  const std::string cases[] = {
      "",
      "plain text",
      png.substr(0, png.size() / 2),
      gif,
      WithClaimedSize(png, 8000, 8000),  // sides allowed, 64 million pixels not
      WithClaimedSize(png, 9000, 1),
  };
  for (const std::string& bytes : cases) {
    std::string why;
    const Image img = DecodeImage(bytes, &why);
    EXPECT_FALSE(img.Valid()) << bytes.size();
    EXPECT_TRUE(img.pixels.empty());
    EXPECT_FALSE(why.empty()) << bytes.size();
  }
}

TEST(Images, FlipPutsTheBottomRowFirst) {
  Image img = DecodeImage(EncodePng(2, 3, Gradient(2, 3)));
  FlipVertically(img);
  const std::vector<uint8_t> src = Gradient(2, 3);
  for (int y = 0; y < 3; ++y)
    EXPECT_TRUE(
        std::equal(img.pixels.begin() + y * 8, img.pixels.begin() + y * 8 + 8, src.begin() + (2 - y) * 8))
        << y;
}

}  // namespace
