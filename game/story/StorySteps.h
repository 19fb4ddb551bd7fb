#pragma once
// The steps story handlers are written in: guard on the play mode, set, raise, first time, show a text
// line, close the dialog, load a level at an exit, return to the menu, save the counters. Written once
// here, so each handler reads like its row in the story tables.
#include <functional>
#include <memory>
#include <string>

#include "game/core/GameStat.h"
#include "game/core/TarnelCore.h"

namespace engine {
class Texture;
}

namespace Story {

inline bool Agent() {
  return GameStat::PlayerRole == 1;
}
inline bool DClass() {
  return GameStat::PlayerRole == 0;
}

// Entries of the shared tables by the numbers the story uses.
inline int& Main(int n) {
  return GameStat::mainQuest[n];
}
inline int& Side(int n) {
  return GameStat::sideQuest[n];
}
inline int& Item(int n) {
  return TarnelCore::Item[n];
}
inline int& Coins(int n) {
  return GameStat::CoinsTotal[n];
}
inline int& Realm() {
  return GameStat::mainQuest[4];
}
inline int& Rank() {
  return GameStat::CoinsTotal[3];
}

// Stores v only if q is lower.
inline void Raise(int& q, int v) {
  if (q < v) q = v;
}
// Stores v only if q is still 0.
inline void FirstTime(int& q, int v) {
  if (q == 0) q = v;
}
// Takes one of item n when there is one; says whether it did.
inline bool UseOne(int n) {
  if (TarnelCore::Item[n] <= 0) return false;
  --TarnelCore::Item[n];
  return true;
}

// Story text line N in the current language; a line no file filled is the empty text.
std::string Text(int N);
// Text line N on the message line for 10 seconds; the second form puts line M directly after N.
void Show(int N);
void Show(int N, int M);
void ShowText(const std::string& Line);
void Tip(const std::string& Line);
inline void CloseDialog() {
  GameStat::ConvState = 0;
}
inline void LoadAt(const char* Level, int Exit) {
  TarnelCore::LoadLevel(Level, Exit);
}
// The loading screen for "Men", arriving at its exit 0.
inline void ReturnToMenu() {
  TarnelCore::LoadLevel("Men", 0);
}
void SaveCounters();
// The hub's story script object, or the object named "Script" while no hub has bound it.
engine::GameObject* ScriptObject();
// The sun follows the clock, or sweeps on its own while an anomaly is on.
void SkyFast(bool Fast);

// A label of the interface's button table (no interface in the level: nothing happens).
void SetButtonText(const std::string& Text, int Button);

}  // namespace Story
