#pragma once
// Switches its object off when another object of the same name already stands within one unit of it.
// The list of places lasts the whole run, so an object coming back to its old place later is caught too.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

struct ObjectList {
  std::string ObjName;
  engine::Vector3 ObjLocation{0, 0, 0};
};

class NoSameObject : public engine::Component {
  TARNEL_COMPONENT(NoSameObject, engine::Component)

 public:
  static inline std::vector<ObjectList> AlllObjects;

  int Delay = 0;
  int DisableFlag = 0;  // 0 undecided, 1 duplicate, 3 registered
  float Dist = 0;
  int Flag() const { return DisableFlag; }

  void OnEnable() override;
  void Update() override;
};
