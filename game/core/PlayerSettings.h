#pragma once
// What the player sets on the settings page beyond the look sensitivity, language and inverted look the
// game's settings file keeps: full screen, volumes, subtitles, reduced motion, hold or toggle for crouch
// and run. Kept in the settings store under "settings.*" and applied the moment they change.
#include "engine/core/TypeRegistry.h"

namespace engine {
class KeyValueStore;
}

struct PlayerSettings {
  TARNEL_RECORD(PlayerSettings)

  static inline bool Fullscreen = false;
  static inline float MasterVolume = 1;    // 0..1
  static inline float EffectsVolume = 1;   // every sound that plays once
  static inline float AmbienceVolume = 1;  // looping sounds: wind, hum, machines
  static inline int SubtitleSize = 1;      // 0 small, 1 normal, 2 large
  static inline bool SubtitleBackground = true;
  static inline bool ReducedMotion = false;  // no camera glitch flashes, head bob or screen shake
  static inline bool ToggleCrouch = true;    // a press crouches and the next stands; else crouched while held
  static inline bool ToggleRun = false;      // a press runs until the next; else running while held

  // The scale subtitles are drawn at, from SubtitleSize.
  static float SubtitleScale();
  // Reads the store (missing keys keep the current values) and applies everything.
  static void Load(const engine::KeyValueStore& store);
  static void Save(engine::KeyValueStore& store);
  // Hands the values to the window, the sound and the renderer.
  static void Apply();
  // Applies, then writes the store and the game's settings file (what the settings page calls).
  static void Commit();
  static void ResetDefaults();
};
