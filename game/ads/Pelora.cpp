/*
 * Takes one banner through a class-wide state number, AdStatus, which Update moves forward and
 * OnGUI draws at 4. A request is -1 together with WaitingAd; 0 waits for the text, 1 has it, 2 has
 * it split, 3 waits for the picture, and 10 is switched off. Web answers arrive in callbacks that
 * fill the shared Requests record and leave the state to Update. Awake has to admit snippets
 * before Initilize can pick one.
 */
#include "game/ads/Pelora.h"

#include <ctime>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/platform/Image.h"
#include "engine/platform/Links.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Web.h"
#include "engine/render/Texture.h"

using namespace engine;

void Pelora::Reflect(TypeBuilder<Pelora>& t) {
  t.Field("ShowAtStart", &Pelora::ShowAtStart);
  t.Field("ForceRandom", &Pelora::ForceRandom);
  t.Field("AdvertiserCode", &Pelora::AdvertiserCode);
  t.Field("AllLangs", &Pelora::AllLangs);
  t.Field("Langs", &Pelora::Langs);
  t.Field("DontShow", &Pelora::DontShow);
  t.Field("Cross", &Pelora::Cross);
  t.Field("Background", &Pelora::Background);
  t.Field("SurpassCORS", &Pelora::SurpassCORS);
  t.Field("AllNetworks", &Pelora::AllNetworks);
  t.Field("AdUrl", &Pelora::AdUrl);
  t.Field("AdPicUrl", &Pelora::AdPicUrl);
  t.Static("AdStatus", &Pelora::AdStatus);
  t.Static("WaitingAd", &Pelora::WaitingAd);
  t.Static("NetsAdded", &Pelora::NetsAdded);
  t.Static("AdChoisen", &Pelora::AdChoisen);
  t.Static("RotatorGetCode", &Pelora::RotatorGetCode);
  t.Static("AdressLine", &Pelora::AdressLine);
  t.Static("PageAddress", &Pelora::PageAddress);
  t.Function("ShowAd", &Pelora::ShowAd);
  t.Handler("InterstitialAd", &Pelora::InterstitialAd);
  t.Handler("CathData", &Pelora::CathData);
}
TARNEL_IMPLEMENT(Pelora, "Pelora")

namespace {
// ShowAd refuses in this state and Awake does not clear it, so it outlasts a scene change until
// Reset.
constexpr int kSwitchedOff = 10;

// The answers of the platform's requests, kept class-wide like the state they belong to.
struct Pending {
  WebRequestId text = 0, picture = 0;
  bool textDone = false, pictureDone = false;
  std::string body;
  Image picture_;
};
// The callbacks reach this record without capturing the component, so an answer may arrive after
// the object that asked is gone.
Pending& Requests() {
  static Pending p;
  return p;
}

bool Has(const std::string& s, std::string_view part) {
  return s.find(part) != std::string::npos;
}

// The result has at least one part, even for empty text, and a closing separator adds an empty
// part at the end.
std::vector<std::string> Split(const std::string& s, char at) {
  std::vector<std::string> parts(1);
  for (char c : s) {
    if (c == at)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

bool IsWebPlayer() {
  return Platform::PlatformNumber() == Platform::WebPlayer;
}
}  // namespace

void Pelora::Reset() {
  // Cancelled before the record is replaced, because the ids are lost with it; an id of 0 means
  // nothing is running.
  Pending& r = Requests();
  if (r.text) Web::Cancel(r.text);
  if (r.picture) Web::Cancel(r.picture);
  r = Pending();
  AdStatus = -2;
  WaitingAd = false;
  NetsAdded = NetsChoisen = AdChoisen = FoundAdUrls = FoundAdPic = GifRetries = 0;
  NameOfThisObject.clear();
  AdressLine.clear();
  RotatorGetCode.clear();
}

// Only notes the wish: the next Update sees -1 with WaitingAd and calls Initilize.
void Pelora::ShowAd() {
  if (AdStatus == kSwitchedOff) return;
  WaitingAd = true;
  AdStatus = -1;
}

// The upper bound is left out of the draw, so the result serves directly as an index; with nothing
// to choose from, out stays untouched.
bool Pelora::Pick(int n, int& out) {
  if (n <= 0) return false;
  out = engine::Random::Range(0, n);
  return true;
}

// Count is an index into AdvertiserCode that the caller has already checked.
void Pelora::Proccess(int Count) {
  AllNetworks.push_back(AdvertiserCode[static_cast<size_t>(Count)]);
  ++NetsAdded;
}

void Pelora::Awake() {
  NetsAdded = 0;
  AllNetworks.clear();
  if (IsWebPlayer()) {
    AdressLine = PageAddress;
    Debug::Log(PageAddress);
    AbsoluteURLArray = Split(PageAddress, '.');
    // Walks backwards, so the earliest part holding "//" decides. Parts "//www", "games", "com"
    // give "games"; parts "//games", "com" give "//games".
    for (int i = static_cast<int>(AbsoluteURLArray.size()) - 1; i >= 0; --i) {
      const std::string& part = AbsoluteURLArray[static_cast<size_t>(i)];
      if (!Has(part, "//")) continue;
      const bool www = Has(part, "www") && i + 1 < static_cast<int>(AbsoluteURLArray.size());
      AdressLine = www ? AbsoluteURLArray[static_cast<size_t>(i) + 1] : part;
    }
    // Unused entries are empty, and an empty text is found in every address, so without the test
    // for it one blank entry would switch ads off everywhere.
    for (const std::string& d : DontShow)
      if (!d.empty() && Has(PageAddress, d)) AdStatus = kSwitchedOff;
  }
  const std::string language = Platform::SystemLanguage();
  for (int i = kSnippets - 1; i >= 0; --i) {
    const size_t k = static_cast<size_t>(i);
    // The lists are editable and may be shorter than kSnippets, hence a bounds check before each
    // lookup.
    if (k >= AdvertiserCode.size() || AdvertiserCode[k].empty()) continue;
    const bool all = k < AllLangs.size() && AllLangs[k];
    if (all || (k < Langs.size() && Langs[k] == language)) Proccess(i);
  }
  NameOfThisObject = gameObject()->name();
}

void Pelora::Start() {
  if (ShowAtStart) ShowAd();
}

// Recomputed every frame to follow a resized window. At 1000 by 500 the picture spans x 250 to 750
// and the cross starts at 750, so the two do not overlap; the cross takes both sides from the
// height (50 by 50) to stay square.
void Pelora::InitSizes() {
  const float W = static_cast<float>(Input::screenWidth()), H = static_cast<float>(Input::screenHeight());
  ScreenWidth = Input::screenWidth();
  ScreenHeight = Input::screenHeight();
  AdPlace = Rect(0.2f * W, 0.05f * H, 0.6f * W, H);
  BannerPlace = Vector2(0.2f * W, 0.05f * H);
  BannerWidth = 0.6f * W;
  CanselCross = Rect(0.75f * W, 0.05f * H, 0.1f * H, 0.1f * H);
  AdPlacePicR = Rect(0.25f * W, 0.1f * H, 0.5f * W, 0.89f * H);
}

void Pelora::Initilize() {
  // The seed is the current second, 0 to 59, so the pick follows the clock.
  if (ForceRandom) {
    const std::time_t now = std::time(nullptr);
    engine::Random::InitState(static_cast<int>(now % 60));
  }
  // No snippet admitted: nothing to ask, and no address of our own to fall back on.
  if (!Pick(NetsAdded, NetsChoisen) || static_cast<size_t>(NetsChoisen) >= AllNetworks.size()) {
    AdStatus = -1;
    WaitingAd = false;
    return;
  }
  if (!WaitingAd) return;
  const std::string& snippet = AllNetworks[static_cast<size_t>(NetsChoisen)];
  URLArray = Split(snippet, '"');
  // The address is the first quoted piece with "//": src="//host/ad" splits into src=, //host/ad
  // and an empty rest, and the middle one is taken.
  for (const std::string& part : URLArray)
    if (Has(part, "//")) {
      RotatorGetCode = part;
      break;
    }
  bool fetch = !SurpassCORS;
  // A browser restricts reading answers from other sites, so in the web player the text is fetched
  // directly only when the snippet names the page's own site; this overrides the designer's
  // SurpassCORS.
  if (IsWebPlayer()) {
    fetch = Has(snippet, AdressLine);
    SurpassCORS = !fetch;
  }
  if (fetch) {
    Pending& r = Requests();
    // Cleared before asking, or Update would take the previous answer for the new one.
    r.textDone = false;
    r.body.clear();
    WebOptions options;
    options.maxBytes = kMaxTextBytes;
    r.text = Web::Get(RotatorGetCode, [](const WebResponse& answer) {
      Pending& p = Requests();
      p.text = 0;
      // Set on failure too: the body is then empty, ChoosePromotion finds no pair, and the state
      // returns to -1 instead of waiting forever.
      p.textDone = true;
      if (answer.Ok()) {
        p.body = answer.body;
      } else {
        Debug::LogWarning(std::string("Ad rotator: ") + WebStatusName(answer.status) + " " + answer.error);
      }
    }, options);
    AdStatus = 0;
  } else {
    // Handed to the hosting page, which may answer through CathData.
    if (Has(snippet, "javascript"))
      RotatorGetCode = "<script type=\"text/javascript\" src=\"" + RotatorGetCode + "\"></script>";
    else if (Has(snippet, "iframe") || Has(snippet, "html") || Has(snippet, "php"))
      RotatorGetCode = "<iframe src=\"" + RotatorGetCode +
                       "\" scrolling=\"no\" width = 500 height = 500 frameBorder = 0></iframe>";
    AdStatus = -1;
  }
  WaitingAd = false;
}

void Pelora::CathData(const std::string& Data) {
  if (AdStatus != 0) return;
  // Goes straight to state 2, past the step in Update that turns single quotes into double ones,
  // so only double-quoted addresses are separated here.
  URLArray = Split(Data, '"');
  AdStatus = 2;
}

void Pelora::ChoosePromotion() {
  FoundAdUrls = FoundAdPic = 0;
  AdUrl.clear();
  AdPicUrl.clear();
  // Both lists fill from the end of the text, and equal indexes form a pair. Link A, picture a,
  // link B, picture b give {B, A} and {b, a}, so index 0 shows b and opens B.
  for (auto it = URLArray.rbegin(); it != URLArray.rend(); ++it) {
    if (!Has(*it, "http")) continue;
    const bool picture = Has(*it, ".jpg") || Has(*it, ".png") || Has(*it, ".gif");
    std::vector<std::string>& list = picture ? AdPicUrl : AdUrl;
    // A full list only skips its own kind; the other can still grow.
    if (list.size() >= kMaxAddresses) continue;
    list.push_back(*it);
    ++(picture ? FoundAdPic : FoundAdUrls);
  }
  if (ForceRandom) engine::Random::InitState(static_cast<int>(std::time(nullptr) % 60));
  // A promotion is a link with its picture: without a pair there is nothing to show.
  if (!Pick(std::min(FoundAdUrls, FoundAdPic), AdChoisen)) {
    Debug::LogWarning("Ad rotator: the answer holds no link with a picture.");
    AdStatus = -1;
    return;
  }
  const std::string& picture = AdPicUrl[static_cast<size_t>(AdChoisen)];
  if (Has(picture, ".gif")) {
    Debug::Log("GIF is not supported.");
    // Counting from 0, the first five GIFs in a row each ask the rotator again and the sixth gives
    // up.
    if (++GifRetries <= kMaxGifRetries) {
      ShowAd();
    } else {
      AdStatus = -1;
    }
    return;
  }
  GifRetries = 0;
  Pending& r = Requests();
  r.pictureDone = false;
  r.picture_ = Image();
  WebOptions options;
  options.maxBytes = kMaxPictureBytes;
  r.picture = Web::GetImage(picture, [](const WebResponse& answer, Image image) {
    Pending& p = Requests();
    p.picture = 0;
    p.pictureDone = true;
    if (answer.Ok())
      p.picture_ = std::move(image);
    else
      Debug::LogWarning(std::string("Ad picture: ") + WebStatusName(answer.status) + " " + answer.error);
  }, options);
  AdStatus = 3;
}

void Pelora::Update() {
  // Comes first because the flips below need the current ScreenHeight.
  InitSizes();
  const Vector3 mouse = Input::mousePosition();
  // Input counts y from the bottom and the GUI from the top: at height 500, y 100 becomes 400.
  MousePosition = Vector2(mouse.x, static_cast<float>(ScreenHeight) - mouse.y);
  if (Input::touchCount() > 0) {
    const Vector2 p = Input::GetTouch(0).position;
    TouchPosition = Vector2(p.x, static_cast<float>(ScreenHeight) - p.y);
  }
  if (AdStatus == -1 && WaitingAd) Initilize();
  // Must stay ahead of ChoosePromotion, whose GIF retry sets the flag again for the next Update;
  // clearing it afterwards would lose the retry.
  WaitingAd = false;
  Pending& r = Requests();
  // The tests run in ascending order, so an arrived text passes through 1 and 2 to the picture
  // request within one frame.
  if (AdStatus == 0 && r.textDone) AdStatus = 1;
  if (AdStatus == 1) {
    AdvCode = r.body;
    // Addresses may stand in either kind of quote; making them all double lets one split find
    // both.
    for (char& c : AdvCode)
      if (c == '\'') c = '"';
    URLArray = Split(AdvCode, '"');
    AdStatus = 2;
  }
  if (AdStatus == 2) ChoosePromotion();
  if (AdStatus == 3 && r.pictureDone) {
    if (r.picture_.Valid()) {
      Banner = Texture::FromImage(r.picture_);
      AdStatus = 4;
    } else {
      AdStatus = -1;
    }
    r.picture_ = Image();
  }
}

void Pelora::OnGUI() {
  if (AdStatus != 4) return;
  GUI::depth = -1000;  // over everything else
  if (Background) GUI::DrawTexture(AdPlace, Background.get());
  const bool mouse = Input::GetMouseButton(0);
  const bool touch = Input::touchCount() > 0;
  auto pressed = [&](const Rect& r) {
    return (mouse && r.Contains(MousePosition)) || (touch && r.Contains(TouchPosition));
  };
  // Both presses leave state 4 at once, so a button still held on the next call cannot open the
  // link again.
  if (pressed(CanselCross)) {
    AdStatus = -1;
  } else if (pressed(AdPlacePicR)) {
    // AdChoisen is shared by the class while AdUrl belongs to one object, so the index is checked
    // against this object's list.
    if (static_cast<size_t>(AdChoisen) < AdUrl.size()) Links::OpenURL(AdUrl[static_cast<size_t>(AdChoisen)]);
    AdStatus = -1;
  }
  GUI::DrawTexture(AdPlacePicR, Banner.get());
  GUI::DrawTexture(CanselCross, Cross.get());
}
