/*
 * Tests each frame whether the player is inside a region and, while so, writes the region's name,
 * water loss, fog, sky and sun into shared state. Preset types take their look from a table;
 * DetectOnly keeps the place's own fog and only dims it towards night. All regions write the same
 * RenderSettings, GameStat and sky copy, so where regions overlap the last to update wins. Leaving
 * a region restores none of these; they stay until something else writes them.
 */
#include "game/environment/RegionControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/core/GameStat.h"
#include "game/core/MessageNames.h"
#include "game/core/TarnelCore.h"

using namespace engine;

void RegionControl::Reflect(TypeBuilder<RegionControl>& t) {
  RegisterEnum<RegionTypeT>("RegionTypeT", {{"Dungeon", RegionTypeT::Dungeon},
                                            {"DarkDungeon", RegionTypeT::DarkDungeon},
                                            {"RedSky", RegionTypeT::RedSky},
                                            {"GrayDust", RegionTypeT::GrayDust},
                                            {"BlueForest", RegionTypeT::BlueForest},
                                            {"DetectOnly", RegionTypeT::DetectOnly},
                                            {"DynamicTime", RegionTypeT::DynamicTime}});
  RegisterEnum<RegionProp>("RegionProp", {{"Normal", RegionProp::Normal}, {"Dry", RegionProp::Dry}});
  RegisterEnum<ModeR>("ModeR", {{"Collision", ModeR::Collision}, {"YRange", ModeR::YRange}});
  t.Field("RegionName", &RegionControl::RegionName);
  t.Field("CallText", &RegionControl::CallText).HandlerName();  // received by ObjectToCall
  t.Field("RegionType", &RegionControl::RegionType);
  t.Field("RegionProperties", &RegionControl::RegionProperties);
  t.Field("RegionMode", &RegionControl::RegionMode);
  t.Field("Regeneration", &RegionControl::Regeneration);
  t.Field("RegionOnly", &RegionControl::RegionOnly);
  t.Field("ObjectToCall", &RegionControl::ObjectToCall);
  t.Field("YRange", &RegionControl::YRange);
  t.Field("Sun", &RegionControl::Sun);
  t.Field("Checked", &RegionControl::Checked);
  t.Field("ThisPoint", &RegionControl::ThisPoint);
  t.Field("FogColor", &RegionControl::FogColor);
  t.Field("ColorModifer", &RegionControl::ColorModifer);
  t.Field("ExposureModifer", &RegionControl::ExposureModifer);
  t.Field("NightFogShare", &RegionControl::NightFogShare);
  t.Handler("SetToRed", &RegionControl::SetToRed);
}
TARNEL_IMPLEMENT(RegionControl, "RegionControl")

namespace {
// Rows are picked by the numeric value of RegionTypeT, so their order must follow the enum and
// their number the bound in PresetOf.
const RegionControl::Preset kPresets[] = {
    {10, 50, {0, 0, 0, 1}, 0, 0, false},          // Dungeon
    {0, 20, {0, 0, 0, 1}, 0, 0, false},           // DarkDungeon
    {10, 60, {1, 0, 0, 1}, 1, 1.5f, true},        // RedSky
    {0, 40, {0.5f, 0.5f, 0.5f, 1}, 1, 1.5f, true},  // GrayDust
    {0, 30, {0, 0, 1, 1}, 0, 1.5f, true},         // BlueForest
    {0, 0, {0, 0, 0, 0}, 0, 1, false},            // DetectOnly: never applied
    {0, 40, {0.5f, 0.5f, 0.5f, 1}, 1, 1.5f, true},  // DynamicTime
};

// The scene's sky, as a copy of its own: the shared material asset stays as the file gives it for the
// next load. One copy per sky, whichever region takes it first.
std::shared_ptr<Material> SceneSky() {
  static std::weak_ptr<Material> owned;
  // A reference into the render settings, so assigning to it below also installs the copy as the
  // scene's skybox.
  std::shared_ptr<Material>& sky = RenderSettings::Current().skybox;
  if (!sky) return nullptr;
  // A second region finds the copy already installed and shares it; a skybox that is not our copy,
  // as after a scene change, is copied anew. The weak pointer does not keep an old sky alive.
  if (sky != owned.lock()) {
    sky = std::make_shared<Material>(*sky);
    owned = sky;
  }
  return sky;
}
}  // namespace

const RegionControl::Preset& RegionControl::PresetOf(RegionTypeT type) {
  const int i = static_cast<int>(type);
  // A value outside the table falls back to the Dungeon row.
  return kPresets[i >= 0 && i < 7 ? i : 0];
}

// Turns the sun's position into an amount of darkness. It falls off after sunrise and grows again
// before sunset: 10 gives -0.1 + 0.2 = 0.1, 90 gives 0, and 170 gives 10 / 100 = 0.1. From 180 on,
// and below 0, it is full night.
float RegionControl::DarkeningAt(float s) {
  if (s > 0 && s < 20) return -s / 100 + 0.2f;
  if (s > 160 && s < 180) return (s - 160) / 100;
  if (s >= 180 || s < 0) return kFullNight;
  return 0;
}

void RegionControl::Start() {
  Sky = SceneSky();
  ThisPoint = transform()->position();
  ThisColl = GetComponent<Collider>();
  // An alpha of 0 in FogColor means that the region has no colour of its own and takes the
  // scene's. It is kept apart because FogColor is overwritten every frame.
  dayFog_ = FogColor.a > 0 ? FogColor : RenderSettings::Current().fogColor;
}

void RegionControl::Update() {
  Process();
}

void RegionControl::SetToRed() {
  // Only the type changes here; the red look arrives with the next SetLocation, once the player is
  // inside.
  RegionType = RegionTypeT::RedSky;
}

void RegionControl::SetSky(const Color& col, int mode) {
  // FogColor is set even without a sky, because SetLocation darkens it afterwards.
  FogColor = col;
  if (Sky) {
    Sky->SetColor("_SkyTint", col);
    Sky->SetInt("SkyMode", mode);
  }
}

bool RegionControl::Inside() const {
  GameObject* player = TarnelCore::Player.get();
  if (!player) return false;
  const Vector3 p = player->transform()->position();
  // In this mode x is the lower and y the upper height limit, and no collider is needed.
  if (RegionMode == ModeR::YRange) return YRange.x < p.y && p.y < YRange.y;
  const Collider* coll = ThisColl.get();
  if (!coll) return false;
  // The box is centred on the position stored in Start and takes only its half-size from the
  // collider. With an extent of 5 along x, a player 4.9 away is inside and one exactly 5 away is
  // not.
  const Vector3 e = coll->bounds().extents, d = p - ThisPoint;
  return std::fabs(d.x) < e.x && std::fabs(d.y) < e.y && std::fabs(d.z) < e.z;
}

void RegionControl::Process() {
  if (Inside()) {
    SetLocation();
  } else if (RegionOnly) {
    if (RegionOnly->activeSelf()) RegionOnly->SetActive(false);
    // Clearing this lets the next entry call ObjectToCall again. It happens only for regions with
    // a RegionOnly object; the others make that call once.
    Checked = false;
  }
}

void RegionControl::SetLocation() {
  if (GameObject* player = TarnelCore::Player.get())
    player->SendMessage(Msg::SetRegeneration, Regeneration ? 1 : 0, false);
  if (RegionOnly && !RegionOnly->activeSelf()) RegionOnly->SetActive(true);
  // This method runs on every frame spent inside, so Checked limits the message to the first of
  // them.
  if (!Checked && ObjectToCall) ObjectToCall->SendMessage(CallText, {}, true);
  Checked = true;
  GameStat::RegionName = RegionName;
  GameStat::WaterLostMod = RegionProperties == RegionProp::Dry ? 10 : 1;
  if (RegionType != RegionTypeT::DetectOnly) {
    const Preset& p = PresetOf(RegionType);
    RenderSettings::Current().fog = true;
    RenderSettings::Current().fogMode = FogMode::Linear;
    RenderSettings::Current().fogStartDistance = p.fogStart;
    RenderSettings::Current().fogEndDistance = p.fogEnd;
    // Puts the undimmed tint back into FogColor each frame; without this the subtraction further
    // down would add up from frame to frame.
    SetSky(p.skyTint, p.skyMode);
    ExposureModifer = p.exposure;
    if (Light* sun = Sun.get()) sun->SetEnabled(p.sun);
  }
  // DarkDungeon is black at any hour, so the sun's position does not touch it.
  ColorModifer = RegionType == RegionTypeT::DarkDungeon ? 0 : DarkeningAt(GameStat::SunPosition);
  // A local copy, since DetectOnly regions never reload ExposureModifer from a preset and dimming
  // the field itself would compound.
  float skyExposure = ExposureModifer;
  if (RegionType == RegionTypeT::DetectOnly) {
    // The place's own colour dims towards night by a share of itself, so a dark blue fog stays a darker
    // blue; taking the presets' fixed amount off it (and again every frame) would leave black. The sky
    // dims by the same share, so the horizon still meets the fog at night.
    const float keep = 1 - (1 - std::clamp(NightFogShare, 0.f, 1.f)) * ColorModifer / kFullNight;
    // With a NightFogShare of 0.25, full night gives keep = 1 - 0.75 = 0.25, a quarter of each
    // channel; by day ColorModifer is 0 and keep is 1. Starting from dayFog_ keeps the result
    // independent of the previous frame.
    FogColor = Color(dayFog_.r * keep, dayFog_.g * keep, dayFog_.b * keep, dayFog_.a);
    skyExposure *= keep;
  } else {
    // GrayDust's 0.5 with a ColorModifer of 0.1 becomes 0.3 in each channel.
    FogColor.r -= 2 * ColorModifer;
    FogColor.g -= 2 * ColorModifer;
    FogColor.b -= 2 * ColorModifer;
  }
  RenderSettings::Current().fogColor = FogColor;
  if (Sky) Sky->SetFloat("_Exposure", skyExposure);
}
