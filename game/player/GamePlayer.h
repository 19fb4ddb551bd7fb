#pragma once
// Registers the player's component types.
void RegisterGamePlayerTypes();
