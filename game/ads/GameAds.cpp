/*
 * Registers both ad components by asking each for its static type.
 */
#include "game/ads/GameAds.h"

#include "game/ads/AdRandom.h"
#include "game/ads/Pelora.h"

void RegisterGameAdsTypes() {
  AdRandom::StaticType();
  Pelora::StaticType();
}
