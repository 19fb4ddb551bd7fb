#include "game/worldgen/StrangePlace.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GearBox.h"

using namespace engine;

void SPlaces::Reflect(TypeBuilder<SPlaces>& t) {
  t.Field("Object", &SPlaces::Object);
  t.Field("Quantity", &SPlaces::Quantity);
  t.Field("Indefinitely", &SPlaces::Indefinitely);
}
TARNEL_IMPLEMENT(SPlaces, "SPlaces")

void AllPlaces::Reflect(TypeBuilder<AllPlaces>& t) {
  t.Field("AllStrangePlaces", &AllPlaces::AllStrangePlaces);
}
TARNEL_IMPLEMENT(AllPlaces, "AllPlaces")

void StrangePlace::Reflect(TypeBuilder<StrangePlace>& t) {
  t.Field("PlaceHolder", &StrangePlace::PlaceHolder);
  t.Field("PlaceCollection", &StrangePlace::PlaceCollection);
}
TARNEL_IMPLEMENT(StrangePlace, "StrangePlace")

GameObject* AllPlaces::GetPlace() {
  if (AllStrangePlaces.empty()) return nullptr;
  RandomItem = Random::Range(0, static_cast<int>(AllStrangePlaces.size()) - 1);
  ProcessObject = AllStrangePlaces[static_cast<size_t>(RandomItem)].Object;
  return ProcessObject.get();
}

void StrangePlace::Awake() {
  catalogue_ = PlaceCollection ? PlaceCollection->GetComponent<AllPlaces>() : nullptr;
}

void StrangePlace::Start() {
  if (!catalogue_ || catalogue_->AllStrangePlaces.empty()) return;
  // Every visit draws anew. The generator's state at a level's first frame is whatever the clock's
  // hourly reseed (from the frame number) left, the same on every load: reseed from the clock first,
  // so that what stands at the spots differs from run to run.
  GearBox::CleanRandom();
  ChosenPlace = catalogue_->GetPlace();
  ChosenPosition = catalogue_->GetPosition();
  const SPlaces& entry = catalogue_->AllStrangePlaces[static_cast<size_t>(ChosenPosition)];
  // Entries beyond the run-wide counters can only be unlimited ones.
  const bool counted = ChosenPosition < static_cast<int>(AllGenPlaces.size());
  if (entry.Indefinitely ||
      (counted && AllGenPlaces[static_cast<size_t>(ChosenPosition)].Quantity < entry.Quantity))
    GenerateObject();
  if (PlaceHolder)
    if (auto* box = PlaceHolder->GetComponent<BoxCollider>()) box->SetEnabled(false);
}

void StrangePlace::GenerateObject() {
  GameObject* piece = ChosenPlace.get();
  if (!piece) return;
  if (ChosenPosition >= 0 && ChosenPosition < static_cast<int>(AllGenPlaces.size()))
    ++AllGenPlaces[static_cast<size_t>(ChosenPosition)].Quantity;
  RandomRotation = Random::Range(0.f, 360.f);
  Transform* holder = PlaceHolder ? PlaceHolder->transform() : transform();
  GameObject* copy = Instantiate(piece, holder->position(), piece->transform()->rotation());
  if (!copy) return;
  copy->transform()->Rotate(Vector3(0, RandomRotation, 0), true);
  copy->transform()->SetParent(holder, true);
  GeneratedPlace = copy;
}
