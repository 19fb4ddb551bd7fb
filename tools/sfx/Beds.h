#pragma once
// The long ambient beds of the open levels and the wolves of the forest: layered sound that changes
// slowly, with a few distant events inside each loop.
#include "tools/sfx/Recipes.h"

namespace sfx {

constexpr float kBedSeconds = 30;  // one loop of a level's bed

Buffer AmbientBunker();
Buffer AmbientForest();
Buffer AmbientTown();
Buffer AmbientRealm();
Buffer WolvesHowling();
Buffer WolfGrowl();

}  // namespace sfx
