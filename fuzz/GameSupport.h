#pragma once
// For the harnesses that load scenes: the game's types and, when asked, the headless modules.
namespace fuzz {

// Every engine and game type, and the asset loaders. Call once (implies QuietEngine).
void RegisterGame();
// The modules a headless run starts (null renderer, no sound card), the save folder in ScratchDir.
void StartHeadless();

}  // namespace fuzz
