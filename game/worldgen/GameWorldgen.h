#pragma once
// Registers the world generation's component types.
void RegisterGameWorldgenTypes();
