#pragma once
// Registers the types of the environment and sound: the sound registry and footsteps.
void RegisterGameEnvironmentTypes();
