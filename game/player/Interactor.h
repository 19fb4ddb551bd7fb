#pragma once
// The aim scanner on the player's camera. Every frame a coarse grid of rays with a random offset tells
// whatever the player can see that it is seen ("Detected"); one ray through the screen centre finds
// what the player aims at within reach, for Interact and Take, and sets the caption saying what can be
// done with it. Weapons cast the same centre ray with their own range.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

namespace engine {
class Camera;
class Collider;
class TypeInfo;
struct FieldInfo;
}  // namespace engine

class Interactor : public engine::Component {
  TARNEL_COMPONENT(Interactor, engine::Component)

 public:
  int Resolution = 15;
  engine::RaycastHit HitScan;
  engine::RaycastHit Hit;
  engine::RaycastHit AttackHit;
  engine::Vector2 ScanPoint{0, 0};
  engine::Vector3 HitPoint{0, 0, 0};
  int XPoint = 0, YPoint = 0;
  int OffsetX = 0, OffsetY = 0;
  int XGrid = 0, YGrid = 0;
  int ScrX = 0, ScrY = 0;
  int CoolDown = 0;
  float CamDist = 0;
  engine::Ray UsingRay;
  std::string HitPlace;
  std::string HitName;
  engine::Handle<engine::Camera> ThisCamera;

  // Shared with the carrying of movable objects; the scanner only keeps them.
  static inline engine::Handle<engine::GameObject> TakenObject;
  static inline bool ObjectTaken = false;
  // The weapons' hit-effect player installs itself here (place, material or object name).
  static inline void (*HitEffect)(const engine::Vector3& Place, const std::string& MaterialName) = nullptr;

  static constexpr float kReach = 4;  // interaction distance from the eye
  static constexpr int kCoolDownFrames = 10;

  void Interact();
  void Take();
  static bool PanelOpen();
  void AttackInteract(float Damage, float Range, const std::string& message);

  // The caption line for what the centre ray hit, or -1 for none.
  int CaptionLine(engine::GameObject* target) const;

  void Start() override;
  void Update() override;

 private:
  engine::Ray CentreRay();
  // The player's own body: every ray from the eye passes through it.
  static const engine::Collider* OwnBody();
  // Hit = what the centre ray meets within reach now. A press aims afresh: the player may have been
  // moved or turned since this frame's scan (a teleport, a level's arrival point, a door), and must not
  // act on what stood before the old view.
  void AimAtCentre();
  void Scan(engine::Camera& cam);
  std::vector<engine::Ray> scanRays_;
  std::vector<engine::RaycastHit> scanHits_;
  // Types of other subsystems found by name: the scanner reads them without depending on them.
  const engine::TypeInfo* clickEffectType_ = nullptr;
  const engine::TypeInfo* doorType_ = nullptr;
};
