#pragma once
// A part of a level the player can be in: while inside, it names the region, sets how fast the player
// thirsts and whether health comes back, shows the region's own object, calls the story once on entry, and
// sets the fog and the sky of the whole scene for the region's look and the time of day.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
class Light;
class Material;
}  // namespace engine

enum class RegionTypeT { Dungeon = 0, DarkDungeon = 1, RedSky = 2, GrayDust = 3, BlueForest = 4, DetectOnly = 5,
                         DynamicTime = 6 };
enum class RegionProp { Normal = 0, Dry = 1 };
enum class ModeR { Collision = 0, YRange = 1 };

class RegionControl : public engine::Component {
  TARNEL_COMPONENT(RegionControl, engine::Component)

 public:
  // Fog distances, sky and sun of a look.
  struct Preset {
    float fogStart, fogEnd;
    engine::Color skyTint;
    int skyMode;
    float exposure;
    bool sun;
  };
  static const Preset& PresetOf(RegionTypeT type);
  // Night darkening of the fog for a sun angle in degrees.
  static float DarkeningAt(float sunAngle);
  static constexpr float kFullNight = 0.2f;  // DarkeningAt with the sun below the horizon

  std::string RegionName;
  std::string CallText;
  RegionTypeT RegionType = RegionTypeT::Dungeon;
  RegionProp RegionProperties = RegionProp::Normal;
  ModeR RegionMode = ModeR::Collision;
  bool Regeneration = false;
  engine::Handle<engine::GameObject> RegionOnly;
  engine::Handle<engine::GameObject> ObjectToCall;
  engine::Vector2 YRange{0, 0};
  engine::Handle<engine::Light> Sun;
  bool Checked = false;
  engine::Vector3 ThisPoint{0, 0, 0};
  engine::Handle<engine::Collider> ThisColl;
  engine::Color FogColor{0, 0, 0, 0};
  float ColorModifer = 0;
  float ExposureModifer = 1;
  // A region that keeps the level's own look: the share of its fog colour and of its sky's brightness
  // (ExposureModifer) left at the darkest night.
  float NightFogShare = 0.5f;

  void SetToRed();
  void SetSky(const engine::Color& col, int mode);
  // The inside test, and the work done every frame while inside.
  void Process();
  void SetLocation();
  bool Inside() const;
  void Start() override;
  void Update() override;

 private:
  std::shared_ptr<engine::Material> Sky;
  // The day colour of a region that keeps the level's own look: its own FogColor from the scene, or,
  // when it names none, the level's fog as the scene file sets it.
  engine::Color dayFog_{0, 0, 0, 0};
};
