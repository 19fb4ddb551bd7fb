#pragma once
// Taps on touch devices: Click3DObject (one per scene) turns a finger lifted without vertical slide into
// "Click" on the object under it. Click3DHandler is a clicked object that calls a handler or hands out
// items.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

enum class Mod { ClickAndTag = 0, ClickAndName = 1 };

class Click3DObject : public engine::Component {
  TARNEL_COMPONENT(Click3DObject, engine::Component)

 public:
  float ClickDistance = 4;

  static inline float CD = 4;
  static inline engine::Handle<engine::Transform> MainCamT;
  static inline engine::Vector2 ClickPosition{0, 0};
  static inline engine::Vector2 TouchPositionRev{0, 0};
  static inline engine::Vector2 touchDeltaPosition{0, 0};
  static inline engine::Ray Ray;
  static inline engine::RaycastHit TapHit;
  static inline std::string Return;
  static inline std::string ReturnTag;
  static inline Mod Mode = Mod::ClickAndTag;

  // Run the tap detection; what the last tap hit (its tag or name), "nan" without touches.
  static std::string CheckTag();
  static std::string CheckName();
  static void Click();

  void Start() override;
  void Update() override;
};

class Click3DHandler : public engine::Component {
  TARNEL_COMPONENT(Click3DHandler, engine::Component)

 public:
  // Nested: the random placement has an enumeration of the same name, and the scene reader tells
  // enumerations apart by their type.
  enum class Md { CallObject = 0, GiveItem = 1 };
  Md Mode = Md::CallObject;
  engine::Handle<engine::GameObject> CallObject;
  std::string CallFunction;
  int AddVal = 0;
  int QuantityMin = 0, QuantityMax = 0;
  engine::Handle<engine::GameObject> ThisObject;
  int ItemsToGive = 0;

  void Click();
  void Take();  // the take key: hands the items out as a click does; a caller box is only clicked
  void Start() override;
};
