/*
 * Tests the platform layer: hashing, language and platform names, start-up and shutdown, and the
 * decoding and encoding of pictures. The start-up tests build a folder under the temporary
 * directory, initialize the platform on it and then look at the files left there; each Initialize
 * is paired with a Shutdown, even when it reports failure, because the platform is process-wide
 * state. The picture tests make their input in memory from a known byte pattern and then damage
 * chosen bytes of it, so each refusal can be matched to its reason. PNG input comes from the
 * engine's own encoder, so those tests rest on it as well.
 */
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
  // The lengths matter. 56 bytes plus the padding byte and the 8-byte length make 65, one more
  // than a block of 64, so a second block is needed. A million bytes fill exactly 15625 blocks,
  // and the padding then takes a block of its own.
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
  // Only the first 20 characters go into the message, which keeps the million letters out of it.
  for (const Case& c : cases) EXPECT_EQ(Sha256Hex(c.input), c.digest) << c.input.substr(0, 20);
  EXPECT_NE(Sha256Hex(std::string("a\0b", 3)), Sha256Hex("a")) << "bytes after a zero count";
}

TEST(Language, CodeFromLocale) {
  // The code is the run of letters before the first separator, in lower case: "pt_BR.utf8@euro"
  // gives "pt" and "fil_PH" gives "fil". "C" and "POSIX" name no language, and the digit in "r1"
  // spoils the code, so these give an empty string.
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
  // The optional keeps an unset variable apart from one set to an empty string, so the loop at the
  // end can restore either state.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const char* v : vars) {
    const char* value = std::getenv(v);
    saved.emplace_back(v, value ? std::optional<std::string>(value) : std::nullopt);
    // All four are cleared first, so the settings of the machine cannot decide the result.
    unsetenv(v);
  }
  setenv("LANG", "ru_RU.UTF-8", 1);
  EXPECT_EQ(Platform::SystemLanguage(), "ru");
  // LANG still says "ru" here, so the answer shows that LC_ALL goes first.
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
    // 99 is no platform number, so a successful call that forgot to write the result would be
    // noticed.
    int n = 99;
    EXPECT_EQ(Platform::ParsePlatform(c.name, n), c.number >= 0) << c.name;
    if (c.number >= 0) {
      EXPECT_EQ(n, c.number) << c.name;
    }
  }
}

TEST(PlatformStartUp, FillsTheFoldersOpensTheStoreAndSavesAtShutdown) {
  const fs::path root = fs::path(::testing::TempDir()) / "platform-start";
  // A store saved by an earlier run would already hold the key that this test expects Shutdown to
  // write.
  fs::remove_all(root);
  fs::create_directories(root / "data");
  Platform::Options o;
  // The trailing slash is deliberate: dataPath is expected without it.
  o.dataDir = (root / "data/").string();
  o.saveDir = (root / "save" / "deep").string();  // created, parents too
  o.platform = Platform::WebPlayer;
  o.addService = false;
  ASSERT_TRUE(Platform::Initialize(o));
  EXPECT_EQ(Application::dataPath, (root / "data").string());
  EXPECT_EQ(Application::persistentDataPath, (root / "save" / "deep").string());
  EXPECT_TRUE(fs::is_directory(root / "save" / "deep"));
  EXPECT_EQ(Platform::PlatformNumber(), 3);
  // regex_match has to match the whole string, so text before or after the three numbers fails.
  EXPECT_TRUE(std::regex_match(std::string(Platform::Version()), std::regex(R"(\d+\.\d+\.\d+)")));

  // Save is not called, so the value can reach the disk only through Shutdown.
  Platform::Store().SetString("forceSave", "");
  Platform::Shutdown();
  // A separate store reads the file, which shows what was written rather than what the platform
  // still holds in memory.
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

TEST(PlatformStartUp, LeftoversOfKilledSavesAreRemoved) {
  const fs::path save = fs::path(::testing::TempDir()) / "platform-leftovers";
  fs::remove_all(save);
  fs::create_directories(save);
  // The real file says 7 while the leftovers below hold an unfinished text with 1, so the value
  // read at the end tells which file was used.
  std::ofstream(save / "KeyValues.json") << R"({"Coins": 7})";
  // A save killed before its rename leaves its temporary; the real file is untouched.
  for (const char* name : {"KeyValues.json.tmp-a1B2c3", "KeyValues.json.tmp-XyZ789", "Photo.png.tmp-000000"})
    std::ofstream(save / name) << "{\"Coins\": 1";
  Platform::Options o;
  o.saveDir = save.string();
  o.addService = false;
  ASSERT_TRUE(Platform::Initialize(o));
  std::vector<std::string> left;
  // Listed before Shutdown, so the clean-up must have happened during start-up.
  for (const auto& e : fs::directory_iterator(save)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"KeyValues.json"});
  EXPECT_EQ(Platform::Store().GetInt("Coins"), 7);
  Platform::Shutdown();
}

TEST(PlatformStartUp, UnusableSaveFolderIsReportedButNotFatal) {
  const fs::path root = fs::path(::testing::TempDir()) / "platform-bad-save";
  fs::remove_all(root);
  fs::create_directories(root);
  std::ofstream(root / "file") << "x";
  std::string errors;
  // The lambda refers to the local string, so the listener is removed before the function returns,
  // and after Shutdown, whose messages it still receives.
  const int id = Debug::AddListener([&](LogLevel l, std::string_view m) {
    if (l == LogLevel::Error) errors += std::string(m);
  });
  Platform::Options o;
  // A folder below a plain file cannot be created by any user, so the test also works when run as
  // root, where permissions would not stop it.
  o.saveDir = (root / "file" / "tarnel").string();
  o.addService = false;
  EXPECT_FALSE(Platform::Initialize(o));
  // False from Initialize does not mean that it is not running: the platform is up and still needs
  // its Shutdown.
  EXPECT_TRUE(Platform::Initialized());
  EXPECT_NE(errors.find((root / "file").string()), std::string::npos) << errors;
  Platform::Shutdown();
  Debug::RemoveListener(id);
}

// Fills the four channels with byte number times 7, modulo 256: the first pixel is 0, 7, 14, 21,
// and byte 37 is 259 - 256 = 3. As 7 is odd, the pattern repeats only after 256 bytes, so swapped
// channels or rows show in a small picture. Alpha varies too.
std::vector<uint8_t> Gradient(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7);
  return px;
}

TEST(Images, PngAndJpegDecodeToRgba) {
  const Image png = DecodeImage(TestPng(5, 2, Gradient(5, 2)));
  ASSERT_TRUE(png.Valid());
  EXPECT_EQ(png.width, 5);
  EXPECT_EQ(png.height, 2);
  // PNG loses nothing, so the bytes must be equal, alpha included.
  EXPECT_EQ(png.pixels, Gradient(5, 2));

  // A flat orange survives JPEG within a few levels.
  std::vector<uint8_t> orange(16 * 8 * 4);
  for (size_t i = 0; i < orange.size(); i += 4)
    orange[i] = 240, orange[i + 1] = 120, orange[i + 2] = 10, orange[i + 3] = 255;
  const Image jpg = DecodeImage(TestJpeg(16, 8, orange));
  ASSERT_TRUE(jpg.Valid());
  EXPECT_EQ(jpg.width, 16);
  EXPECT_EQ(jpg.height, 8);
  ASSERT_EQ(jpg.pixels.size(), orange.size());
  // JPEG is lossy, hence the tolerance of 6. It stores no alpha, so the decoder has to supply the
  // 255 itself.
  for (size_t i = 0; i < orange.size(); ++i) EXPECT_NEAR(jpg.pixels[i], orange[i], 6) << i;
}

// PNG's chunk checksum (CRC-32 of the type and the data).
uint32_t Crc32(std::string_view bytes) {
  // Starts from all ones and inverts at the end, as this checksum requires.
  uint32_t c = ~0u;
  for (unsigned char b : bytes) {
    c ^= b;
    // One bit at a time: 0 - (c & 1) is all ones when the low bit is set and zero otherwise, so
    // the constant is mixed in only for a set bit.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

// Sets the size written in a PNG's header (big-endian, right after "IHDR"), with a matching checksum,
// so that only the size can be refused.
std::string WithClaimedSize(std::string png, uint32_t w, uint32_t h) {
  // After the 4 letters of the type come 13 bytes of data, of which the first 8 are width and
  // height. 8000 is 0x1F40 and is written as 00 00 1F 40.
  const size_t type = png.find("IHDR"), at = type + 4;
  for (int i = 0; i < 4; ++i) {
    png[at + i] = static_cast<char>(w >> (24 - 8 * i));
    png[at + 4 + i] = static_cast<char>(h >> (24 - 8 * i));
  }
  // Must follow the size change, since it covers the type and the 13 data bytes. The checksum
  // itself lies right behind them, at 4 + 13 = 17.
  const uint32_t crc = Crc32(std::string_view(png).substr(type, 4 + 13));
  for (int i = 0; i < 4; ++i) png[type + 17 + i] = static_cast<char>(crc >> (24 - 8 * i));
  return png;
}

// The same for a baseline JPEG's frame header (FF C0, length, precision, height, width).
std::string WithClaimedJpegSize(std::string jpg, uint16_t w, uint16_t h) {
  // Two bytes of marker, two of length and one of precision put the height at offset 5, with the
  // width after it. 9000 is 0x2328 and is written as 23 28.
  const size_t at = jpg.find("\xFF\xC0") + 5;
  jpg[at] = static_cast<char>(h >> 8), jpg[at + 1] = static_cast<char>(h);
  jpg[at + 2] = static_cast<char>(w >> 8), jpg[at + 3] = static_cast<char>(w);
  return jpg;
}

// A file that cannot be read gives an empty string, so the caller has to check for that; otherwise
// the picture would be refused merely for having no data.
std::string Fixture(const std::string& name) {
  return Files::ReadFile(std::string(TARNEL_TEST_FIXTURES) + "/pictures/" + name).value_or("");
}

TEST(Images, DamagedOrHugePicturesAreRefusedWithAReason) {
  const std::string png = TestPng(2, 2, Gradient(2, 2));
  const std::string jpg = TestJpeg(16, 16, Gradient(16, 16));
  // One-bit codes for three symbols: a Huffman table that cannot exist, which once made a decoder
  // write past its tables.
  const std::string badHuffman = Fixture("bad-huffman.jpg");
  ASSERT_FALSE(badHuffman.empty());
  std::string pngBadCrc = png;
  // The type takes 4 bytes, so this is the third byte of the block's data. Its stored checksum
  // stays as it was and no longer matches.
  pngBadCrc[png.find("IDAT") + 6] ^= 0x55;
  // The reasons show how far a picture gets. 9000 x 1 is only 9000 pixels, so the width alone is
  // refused. Three bytes of a JPEG are enough to recognize the format, so that case counts as
  // damaged, not as unknown.
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"nothing", "", "no data"},
      {"text", "plain text", "not a PNG or JPEG"},
      {"gif", "GIF89a\x01\x00\x01\x00\x80\x00\x00", "not a PNG or JPEG"},
      {"half a PNG", png.substr(0, png.size() / 2), "damaged PNG"},
      {"PNG with a damaged block", pngBadCrc, "damaged PNG"},
      {"PNG of 64 million pixels", WithClaimedSize(png, 8000, 8000), "too large: 8000 x 8000"},
      {"PNG 9000 wide", WithClaimedSize(png, 9000, 1), "too large: 9000 x 1"},
      {"JPEG 9000 wide", WithClaimedJpegSize(jpg, 9000, 1), "too large: 9000 x 1"},
      {"JPEG of 64 million pixels", WithClaimedJpegSize(jpg, 8000, 8000), "too large"},
      {"half a JPEG", jpg.substr(0, jpg.size() / 2), "damaged JPEG"},
      {"JPEG header alone", jpg.substr(0, 3), "damaged JPEG"},
      {"bad Huffman table", badHuffman, "damaged JPEG: Bogus Huffman table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The old text must be replaced by the reason; a decoder that left it alone would fail the
    // search below.
    std::string why = "stale";
    const Image img = DecodeImage(c.bytes, &why);
    EXPECT_FALSE(img.Valid());
    EXPECT_TRUE(img.pixels.empty());
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
  // The sound fixture itself decodes, so it is the table that is refused.
  std::string undamaged = badHuffman;
  // Marker, length and table number take 5 bytes; then come the counts of codes of 1, 2, 3 and
  // more bits. The next line sets the one-bit count to 0 and the three-bit count to 5, which can
  // exist, as three bits allow 8 codes.
  const size_t counts = undamaged.find("\xFF\xC4") + 5;
  undamaged[counts] = 0, undamaged[counts + 2] = 5;
  EXPECT_TRUE(DecodeImage(undamaged).Valid());
}

TEST(Images, PngRoundTripsThroughTheEncoder) {
  std::string why;
  EXPECT_FALSE(engine::EncodePng(0, 4, {}, &why).has_value());
  EXPECT_EQ(why, "empty picture");
  // 3 x 3 pixels need 36 bytes and only 8 are given, so the encoder must refuse rather than read
  // past the end.
  EXPECT_FALSE(engine::EncodePng(3, 3, std::vector<uint8_t>(8), &why).has_value()) << "short pixel data";
  const std::optional<std::string> png = engine::EncodePng(7, 3, Gradient(7, 3), &why);
  ASSERT_TRUE(png.has_value()) << why;
  const Image back = DecodeImage(*png);
  EXPECT_EQ(back.width, 7);
  EXPECT_EQ(back.pixels, Gradient(7, 3));
}

TEST(Images, FlipPutsTheBottomRowFirst) {
  Image img = DecodeImage(TestPng(2, 3, Gradient(2, 3)));
  FlipVertically(img);
  const std::vector<uint8_t> src = Gradient(2, 3);
  // A row is 2 pixels of 4 bytes, so 8 bytes. For y = 0, bytes 0 to 7 must equal source bytes 16
  // to 23; with three rows the middle one stays where it was.
  for (int y = 0; y < 3; ++y)
    EXPECT_TRUE(
        std::equal(img.pixels.begin() + y * 8, img.pixels.begin() + y * 8 + 8, src.begin() + (2 - y) * 8))
        << y;
}

}  // namespace
