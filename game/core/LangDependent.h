#pragma once
// Switches whole scene objects on or off by language: signs, posters and notes drawn in one language.
#include <vector>

#include "engine/core/Component.h"

struct LocalizedObject {
  TARNEL_RECORD(LocalizedObject)
  engine::Handle<engine::GameObject> Object;
  int Lang = 0;  // the language this object belongs to
};

class LangDependent : public engine::Component {
  TARNEL_COMPONENT(LangDependent, engine::Component)

 public:
  std::vector<LocalizedObject> AllLocalizedObjects = std::vector<LocalizedObject>(1);

  // Last record first: an object listed twice follows its first record.
  void Start() override;
};
