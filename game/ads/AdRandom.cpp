/*
 * Polls the menu state every frame and, when it matches the configured one, sends a single ad
 * request to another object. Awake clears the shared shown flag and makes the random draw that
 * Update tests later, so the decision holds until the next Awake.
 */
#include "game/ads/AdRandom.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "game/core/GameStat.h"
#include "game/core/MessageNames.h"

using namespace engine;

void AdRandom::Reflect(TypeBuilder<AdRandom>& t) {
  RegisterEnum<AdMode>("AdMode", {{"Show1to2", AdMode::Show1to2}, {"ShowAlways", AdMode::ShowAlways},
                                  {"OnceOnLevel", AdMode::OnceOnLevel}});
  t.Field("ShowAtMenState", &AdRandom::ShowAtMenState);
  t.Field("AdScript", &AdRandom::AdScript);
  t.Field("Behavior", &AdRandom::Behavior);
  t.Field("RandomVal", &AdRandom::RandomVal);
}
TARNEL_IMPLEMENT(AdRandom, "AdRandom")

void AdRandom::Awake() {
  GameStat::AdShown = 0;
  RandomVal = Random::Range(0, 2);
}

void AdRandom::AdShowInt() {
  if (GameObject* ads = AdScript.get()) ads->SendMessage(Msg::InterstitialAd, {}, true);
  // Set even when AdScript is empty, so Update makes one attempt and then stops.
  GameStat::AdShown = 1;
  Debug::Log("Showing ad");
}

void AdRandom::Update() {
  const int platform = Platform::PlatformNumber();
  if (platform == Platform::Android || platform == Platform::Touch) return;
  if (GameStat::MenState != ShowAtMenState || GameStat::AdShown == 1) return;
  if (Behavior != AdMode::Show1to2 || RandomVal == 1) AdShowInt();
}
