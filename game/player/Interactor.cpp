#include "game/player/Interactor.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "game/core/GameStat.h"
#include "game/core/GearBox.h"
#include "game/core/KeyBindings.h"
#include "game/core/Lang.h"
#include "game/core/MessageNames.h"
#include "game/core/TarnelCore.h"
#include "game/player/Click3D.h"
#include "game/player/Notice.h"
#include "game/player/Pickups.h"

using namespace engine;

void Interactor::Reflect(TypeBuilder<Interactor>& t) {
  t.Field("Resolution", &Interactor::Resolution);
  t.Field("ScanPoint", &Interactor::ScanPoint);
  t.Field("HitPoint", &Interactor::HitPoint);
  t.Field("OffsetX", &Interactor::OffsetX);
  t.Field("OffsetY", &Interactor::OffsetY);
  t.Field("XGrid", &Interactor::XGrid);
  t.Field("YGrid", &Interactor::YGrid);
  t.Field("CoolDown", &Interactor::CoolDown);
  t.Field("CamDist", &Interactor::CamDist);
  t.Field("HitPlace", &Interactor::HitPlace);
  t.Field("HitName", &Interactor::HitName);
  t.Static("TakenObject", &Interactor::TakenObject);
  t.Static("ObjectTaken", &Interactor::ObjectTaken);
  t.Handler("Interact", &Interactor::Interact);
  t.Handler("Take", &Interactor::Take);
}
TARNEL_IMPLEMENT(Interactor, "Interactor")

namespace {
constexpr int kWebPlayer = 3;
constexpr int kTakeLine = 26, kInspectLine = 27, kTalkLine = 28, kOpenLine = 31, kUseLine = 32;
constexpr int kCaptionPasses = 3;

// A field of another subsystem's component read through its type table: the value as scene data
// writes it (enumerations by name). A field that is gone is an error in the log, never a quiet null.
const FieldInfo* NamedField(const TypeInfo& type, std::string_view name) {
  const FieldInfo* f = type.FindField(name);
  if (!f || f->IsProperty()) {
    Debug::LogError("the interaction caption reads " + type.name + "." + std::string(name) + ", which is gone");
    return nullptr;
  }
  return f;
}
nlohmann::json ReadField(const TypeInfo& type, void* instance, std::string_view name) {
  const FieldInfo* f = NamedField(type, name);
  return f ? f->codec->Write(f->Resolve(instance)) : nlohmann::json();
}

// The first record of the click effect's list, when it is a click record, decides the caption.
int ClickEffectLine(const TypeInfo& type, Component* effect) {
  const FieldInfo* list = NamedField(type, "AllEffects");
  if (!list || !list->codec->Element()) return -1;
  void* records = list->Resolve(effect);
  if (list->codec->Count(records) == 0) return -1;
  const TypeInfo* record = list->codec->Element()->Record();
  if (!record) return -1;
  void* first = list->codec->At(records, 0);
  if (ReadField(*record, first, "ActivateAt") != "Click") return -1;
  const nlohmann::json effect2 = ReadField(*record, first, "Effect");
  if (effect2 == "StartDialog") return kTalkLine;
  if (effect2 == "CallFuction" || effect2 == "CallFuctionWithGameValue" || effect2 == "IncreaseGameValueTo" ||
      effect2 == "SetValue")
    return kUseLine;
  if (effect2 == "ShowMessage") return kInspectLine;
  return -1;
}

// What the crosshair names, led by the key that does it ("E: Open", "F: Take"): the controls corner is
// gone once the player has moved, and a newcomer at the first door must still learn the key. Touch
// screens have a button of their own and keep the bare word.
std::string CaptionText(int line) {
  std::string text = Lang::TranslateCons(line);
  if (GameStat::DetectedPlatform == Platform::Android || GameStat::DetectedPlatform == Platform::Touch) return text;
  const KeyCode key = KeyBindings::KeyOf(line == kTakeLine ? KeyAction::Take : KeyAction::Interact, false);
  return key == KeyCode::None ? text : KeyBindings::HintName(key) + ": " + text;
}
}  // namespace

int Interactor::CaptionLine(GameObject* target) const {
  if (!target) return -1;
  if (clickEffectType_)
    if (Component* effect = target->GetComponent(*clickEffectType_))
      return ClickEffectLine(*clickEffectType_, effect);
  if (target->GetComponent<TakableItem>()) return kTakeLine;
  if (const auto* handler = target->GetComponent<Click3DHandler>())
    return handler->Mode == Click3DHandler::Md::GiveItem ? kTakeLine : kUseLine;
  if (target->GetComponent<Notice>()) return kInspectLine;
  if (doorType_)
    if (Component* door = target->GetComponent(*doorType_))
      if (ReadField(*doorType_, door, "AutoOpen") == false) return kOpenLine;
  return -1;
}

void Interactor::Start() {
  if (GameStat::DetectedPlatform == kWebPlayer) Resolution <<= 1;
  if (TarnelCore::PlayerCamera) CamDist = TarnelCore::PlayerCamera->farClipPlane;
  ThisCamera = GetComponent<Camera>();
  clickEffectType_ = TypeRegistry::Find("ClickEffect");
  doorType_ = TypeRegistry::Find("DoorsAndKeys");
}

Ray Interactor::CentreRay() {
  ScrX = Input::screenWidth() / 2;
  ScrY = Input::screenHeight() / 2;
  ScanPoint = Vector2(static_cast<float>(ScrX), static_cast<float>(ScrY));
  Camera* cam = TarnelCore::PlayerCamera.get();
  if (!cam) cam = ThisCamera.get();
  if (!cam) return Ray();
  // Reach is measured from the eye, not from the near plane.
  UsingRay = Ray(cam->transform()->position(), cam->ScreenPointToRay(ScanPoint).direction);
  return UsingRay;
}

const Collider* Interactor::OwnBody() {
  return TarnelCore::CharContrloller.get();
}

void Interactor::AimAtCentre() {
  if (!Physics::Raycast(CentreRay(), Hit, kReach, LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction::UseGlobal, OwnBody()))
    Hit = RaycastHit();
}

void Interactor::Update() {
  // While time passes the player's body is out of the world (nothing finds or pushes them); it is back
  // with the first full frame.
  const bool passing = GameStat::TimeStat == 3;
  if (CharacterController* body = TarnelCore::CharContrloller.get()) body->SetEnabled(!passing);
  if (CoolDown > 0) --CoolDown;

  ScrX = Input::screenWidth();
  ScrY = Input::screenHeight();
  YGrid = ScrY / Resolution;
  XGrid = ScrX / Resolution;
  OffsetY = Random::Range(0, YGrid);
  OffsetX = Random::Range(0, XGrid);
  if (Camera* cam = ThisCamera.get()) Scan(*cam);
  if (passing) return;

  AimAtCentre();
  const int line = CaptionLine(Hit.gameObject());
  if (line >= 0) {
    GameStat::ScanObjectText = CaptionText(line);
    GameStat::ShowScanCoolDoown = kCaptionPasses;
  }
}

// The grid, column by column from the right, each column from the top. The rays are cast together (a
// column's neighbours share most of their way through the world), then whatever they hit is told it is
// seen, in the grid's order. Being seen may change what the later rays meet (a see-through object takes
// itself out of their way, one may switch itself off): then the rays after it are cast again, so each
// ray sees the world as the messages before it left it.
void Interactor::Scan(Camera& cam) {
  const ScreenRays rays(cam);
  scanRays_.clear();
  for (XPoint = Resolution; XPoint >= 0; --XPoint)
    for (YPoint = Resolution; YPoint >= 0; --YPoint) {
      ScanPoint =
          Vector2(static_cast<float>(OffsetX + XPoint * XGrid), static_cast<float>(OffsetY + YPoint * YGrid));
      scanRays_.push_back(rays.At(ScanPoint));
    }
  const int count = static_cast<int>(scanRays_.size());
  scanHits_.resize(scanRays_.size());
  const Collider* own = OwnBody();
  Physics::RaycastBatch(scanRays_.data(), count, CamDist, scanHits_.data(), LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction::UseGlobal, own);
  for (int i = 0; i < count; ++i) {
    HitScan = scanHits_[static_cast<size_t>(i)];
    GameObject* seen = HitScan.gameObject();
    if (!seen) continue;
    const int layer = seen->layer();
    seen->SendMessage(Msg::Detected, {}, false);
    if (i + 1 < count && (seen->layer() != layer || Physics::QueriesStale()))
      Physics::RaycastBatch(scanRays_.data() + i + 1, count - i - 1, CamDist, scanHits_.data() + i + 1,
                            LayerMask::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, own);
  }
}

// A conversation, the pause panel and a slide show have the keys to themselves: E pages a show and a
// mouse press answers a dialog rather than clicking the world behind them (which would start the
// conversation again from its first line).
bool Interactor::PanelOpen() {
  return GameStat::ConvState != 0 || GameStat::MenState == MenuState::Pause || GameStat::MenState == MenuState::SlideShow;
}

void Interactor::Interact() {
  if (GameStat::TimeStat == 3 || PanelOpen() || CoolDown > 0) return;
  AimAtCentre();
  if (!Hit.collider) return;
  Hit.gameObject()->SendMessage(Msg::Click, {}, false);
  CoolDown = kCoolDownFrames;
}

void Interactor::Take() {
  if (GameStat::TimeStat == 3 || PanelOpen()) return;
  AimAtCentre();
  if (!Hit.collider) return;
  Hit.gameObject()->SendMessage(Msg::Take, {}, false);
}

void Interactor::AttackInteract(float Damage, float Range, const std::string& message) {
  const Ray ray = CentreRay();
  if (!Physics::Raycast(ray, AttackHit, Range, LayerMask::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal,
                        OwnBody()))
    return;
  if (Damage > 0) {
    AttackHit.gameObject()->SendMessage(Msg::TakeDamage, Damage, false);
    if (AttackHit.collider) {
      HitName = AttackHit.gameObject()->name();
      HitPoint = AttackHit.point;
      HitPlace = GearBox::HitMaterialName(AttackHit);
      if (HitEffect) HitEffect(HitPoint, HitPlace != "null" ? HitPlace : HitName);
    }
  }
  if (!message.empty() && AttackHit.collider) AttackHit.gameObject()->SendMessage(message, {}, false);
}
