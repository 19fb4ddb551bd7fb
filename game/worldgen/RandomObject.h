#pragma once
// Shows or hides each of a set of objects by chance, seeded from the level seed and its own place, so the
// same seed shows the same objects.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

enum class Md { OnlyOne, All };

struct AllObj {
  TARNEL_RECORD(AllObj)
  engine::Handle<engine::GameObject> ObjectToShow;
  int ChanceToAppear = 0;
  engine::Vector2 Range{0, 0};
};

class RandomObject : public engine::Component {
  TARNEL_COMPONENT(RandomObject, engine::Component)

 public:
  Md Mode = Md::OnlyOne;
  std::vector<AllObj> AllObjects = std::vector<AllObj>(20);
  engine::Handle<engine::GameObject> EditorDummy;

  int SummOfChances = 0;
  int RanodmVal = 0;
  int Count = 0;
  int GenValue = 0;

  void Start() override;
  void SetRandom();
};

// The seed rule shared by the placement components: integer parts of the position plus the level seed.
int PlaceSeed(const engine::Vector3& position);
