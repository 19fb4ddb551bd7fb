#pragma once
// A catalogue of set pieces (AllPlaces), and a place-holder that spawns one of them at random
// (StrangePlace). Counts of spawned copies are kept for the whole run, over all catalogues and levels.
#include <array>
#include <vector>

#include "engine/core/Component.h"

struct SPlaces {
  TARNEL_RECORD(SPlaces)
  engine::Handle<engine::GameObject> Object;
  int Quantity = 0;
  bool Indefinitely = false;
};

class AllPlaces : public engine::Component {
  TARNEL_COMPONENT(AllPlaces, engine::Component)

 public:
  std::vector<SPlaces> AllStrangePlaces = std::vector<SPlaces>(10);
  int RandomItem = 0;
  engine::Handle<engine::GameObject> ProcessObject;

  // A random entry (never the last) and its template.
  engine::GameObject* GetPlace();
  int GetPosition() const { return RandomItem; }
};

struct GeneratedPlaces {
  engine::Handle<engine::GameObject> Object;
  int Quantity = 0;
};

class StrangePlace : public engine::Component {
  TARNEL_COMPONENT(StrangePlace, engine::Component)

 public:
  engine::Handle<engine::GameObject> PlaceHolder;
  engine::Handle<engine::GameObject> PlaceCollection;

  engine::Handle<engine::GameObject> ChosenPlace;
  int ChosenPosition = 0;
  float RandomRotation = 0;
  engine::Handle<engine::GameObject> GeneratedPlace;

  static inline std::array<GeneratedPlaces, 10> AllGenPlaces{};

  void Awake() override;
  void Start() override;
  void GenerateObject();

 private:
  AllPlaces* catalogue_ = nullptr;
};
