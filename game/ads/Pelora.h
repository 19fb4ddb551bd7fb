#pragma once
// Full-screen banners for other games. The designer gives advertiser snippets, each holding the address
// of an ad-rotator service; on request one admitted snippet is picked, the rotator's text is fetched, the
// link and picture addresses in it are paired, one promotion's picture is downloaded and shown centred
// with a close cross, and a press on it opens the link in the system's browser. No address is built in:
// without snippets nothing is ever requested. Everything fetched is only read as text, never run, and a
// link is opened only through the platform's checked opener.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Texture;
}

class Pelora : public engine::Component {
  TARNEL_COMPONENT(Pelora, engine::Component)

 public:
  static constexpr int kSnippets = 10;
  static constexpr size_t kMaxAddresses = 100;      // links and pictures kept from one text
  static constexpr size_t kMaxTextBytes = 256 * 1024;
  static constexpr size_t kMaxPictureBytes = 4 * 1024 * 1024;
  static constexpr int kMaxGifRetries = 5;          // rotator answers in a row that only offer GIFs

  bool ShowAtStart = true;
  bool ForceRandom = false;
  std::vector<std::string> AdvertiserCode = std::vector<std::string>(kSnippets);
  std::array<bool, kSnippets> AllLangs{};
  std::vector<std::string> Langs = std::vector<std::string>(kSnippets);  // two-letter codes ("en", "ru")
  std::vector<std::string> DontShow = std::vector<std::string>(kSnippets);
  std::shared_ptr<engine::Texture> Cross;
  std::shared_ptr<engine::Texture> Background;
  bool SurpassCORS = false;

  std::vector<std::string> AllNetworks;
  std::string AdvCode;
  engine::Rect CanselCross, AdPlacePicR, AdPlace;
  engine::Vector2 BannerPlace{0, 0}, MousePosition{0, 0}, TouchPosition{0, 0};
  float BannerWidth = 0;
  int ScreenWidth = 0, ScreenHeight = 0;
  std::shared_ptr<engine::Texture> Banner;
  std::vector<std::string> AbsoluteURLArray, URLArray, AdUrl, AdPicUrl;

  static inline int AdStatus = -2;
  static inline bool WaitingAd = false;
  static inline int NetsAdded = 0;
  static inline int NetsChoisen = 0;
  static inline int AdChoisen = 0;
  static inline int FoundAdUrls = 0;
  static inline int FoundAdPic = 0;
  static inline std::string NameOfThisObject;
  static inline std::string AdressLine;
  static inline std::string RotatorGetCode;
  // The address of the page the web-player build runs in, given by the page.
  static inline std::string PageAddress;
  static inline int GifRetries = 0;

  static void ShowAd();
  void InterstitialAd() { ShowAd(); }
  // Text the hosting page fetched for a handed-over snippet; taken only while a fetch is awaited.
  void CathData(const std::string& Data);
  void Proccess(int Count);
  void Initilize();
  void InitSizes();
  // Back to idle with nothing pending (tests, a new page).
  static void Reset();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  void ChoosePromotion();
  static bool Pick(int n, int& out);
};
