/*
 * Makes one hidden copy of each menu item and, while the menu state matches, puts up to three of
 * them on the stands around the selected index. The selection is GameStat::SubMenState, which
 * Change writes and the next Update reads.
 */
#include "game/worldgen/Carousel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameStat.h"

using namespace engine;

void Carousel::Reflect(TypeBuilder<Carousel>& t) {
  t.Field("ShowAtMenState", &Carousel::ShowAtMenState);
  t.Field("Places", &Carousel::Places);
  t.Field("Items", &Carousel::Items);
  t.Field("GeneratedItems", &Carousel::GeneratedItems);
  t.Field("DependentItems", &Carousel::DependentItems);
  t.Handler("Change", &Carousel::Change);
}
TARNEL_IMPLEMENT(Carousel, "Carousel")

void Carousel::Start() {
  for (int i = static_cast<int>(Items.size()) - 1; i >= 0; --i) {
    GameObject* item = Items[static_cast<size_t>(i)].get();
    // A slot that already holds an object keeps it, and Update moves and hides that object just
    // like a copy made here.
    if (!item || i >= static_cast<int>(GeneratedItems.size()) || GeneratedItems[static_cast<size_t>(i)])
      continue;
    GameObject* copy = Instantiate(item);
    if (!copy) continue;
    copy->transform()->SetParent(transform(), true);
    copy->SetActive(false);
    GeneratedItems[static_cast<size_t>(i)] = copy;
  }
}

void Carousel::Update() {
  const int s = GameStat::SubMenState;
  const bool open = GameStat::MenState == ShowAtMenState;
  for (int i = static_cast<int>(GeneratedItems.size()) - 1; i >= 0; --i) {
    GameObject* copy = GeneratedItems[static_cast<size_t>(i)].get();
    if (!copy) continue;
    // With entry 4 selected, entry 4 goes to stand 0, entry 5 to stand 1 and entry 3 to stand 2;
    // the rest get -1 and are hidden. The row does not wrap: at entry 0 the third stand stays
    // empty.
    const int stand = !open ? -1 : i == s ? 0 : i == s + 1 ? 1 : i == s - 1 ? 2 : -1;
    if (stand < 0) {
      copy->SetActive(false);
      continue;
    }
    if (GameObject* place = Places[static_cast<size_t>(stand)].get())
      copy->transform()->SetPositionAndRotation(place->transform()->position(),
                                                place->transform()->rotation());
    copy->SetActive(true);
  }
  for (int i = 0; i < static_cast<int>(GeneratedItems.size()) && i < static_cast<int>(DependentItems.size());
       ++i)
    if (GameObject* dep = DependentItems[static_cast<size_t>(i)].get()) dep->SetActive(open && i == s);
}

// The index is stored unchecked; one that matches no entry or neighbour simply leaves the copies
// hidden.
void Carousel::Change(int Val) {
  GameStat::SubMenState = Val;
}
