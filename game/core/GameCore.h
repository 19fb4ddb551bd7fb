#pragma once
// Registers the types of the game's core state and hub.
void RegisterGameCoreTypes();
