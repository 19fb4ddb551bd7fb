/*
 * Keeps the player's choices as class-wide values and carries them between the settings store and
 * the engine. Load reads the store and ends in Apply, which brings the values into range and hands
 * them to sound and window. Commit runs the other way: it applies first, so what Save writes is
 * already in range.
 */
#include "game/core/PlayerSettings.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Window.h"
#include "game/core/GameStat.h"

using namespace engine;

void PlayerSettings::Reflect(TypeBuilder<PlayerSettings>& t) {
  t.Static("Fullscreen", &PlayerSettings::Fullscreen);
  t.Static("MasterVolume", &PlayerSettings::MasterVolume);
  t.Static("EffectsVolume", &PlayerSettings::EffectsVolume);
  t.Static("AmbienceVolume", &PlayerSettings::AmbienceVolume);
  t.Static("SubtitleSize", &PlayerSettings::SubtitleSize);
  t.Static("SubtitleBackground", &PlayerSettings::SubtitleBackground);
  t.Static("ReducedMotion", &PlayerSettings::ReducedMotion);
  t.Static("ToggleCrouch", &PlayerSettings::ToggleCrouch);
  t.Static("ToggleRun", &PlayerSettings::ToggleRun);
  t.Function("Apply", &PlayerSettings::Apply);
  t.Function("Commit", &PlayerSettings::Commit);
}
TARNEL_IMPLEMENT(PlayerSettings, "PlayerSettings")

float PlayerSettings::SubtitleScale() {
  static constexpr float kScales[] = {0.8f, 1.0f, 1.3f};
  // The clamp holds here too because SubtitleSize can be set without Apply having run; a size of 5
  // would otherwise read past the table, and now gives 1.3.
  return kScales[std::clamp(SubtitleSize, 0, 2)];
}

void PlayerSettings::Load(const KeyValueStore& store) {
  // Flags are stored as integers, and any value other than 0 reads back as true.
  Fullscreen = store.GetInt("settings.fullscreen", Fullscreen) != 0;
  MasterVolume = store.GetFloat("settings.masterVolume", MasterVolume);
  EffectsVolume = store.GetFloat("settings.effectsVolume", EffectsVolume);
  AmbienceVolume = store.GetFloat("settings.ambienceVolume", AmbienceVolume);
  SubtitleSize = store.GetInt("settings.subtitleSize", SubtitleSize);
  SubtitleBackground = store.GetInt("settings.subtitleBackground", SubtitleBackground) != 0;
  ReducedMotion = store.GetInt("settings.reducedMotion", ReducedMotion) != 0;
  ToggleCrouch = store.GetInt("settings.toggleCrouch", ToggleCrouch) != 0;
  ToggleRun = store.GetInt("settings.toggleRun", ToggleRun) != 0;
  // The numbers above are taken from the store as they are; a stored volume of 1.5 becomes 1 only
  // in this call.
  Apply();
}

void PlayerSettings::Save(KeyValueStore& store) {
  store.SetInt("settings.fullscreen", Fullscreen);
  store.SetFloat("settings.masterVolume", MasterVolume);
  store.SetFloat("settings.effectsVolume", EffectsVolume);
  store.SetFloat("settings.ambienceVolume", AmbienceVolume);
  store.SetInt("settings.subtitleSize", SubtitleSize);
  store.SetInt("settings.subtitleBackground", SubtitleBackground);
  store.SetInt("settings.reducedMotion", ReducedMotion);
  store.SetInt("settings.toggleCrouch", ToggleCrouch);
  store.SetInt("settings.toggleRun", ToggleRun);
}

void PlayerSettings::Apply() {
  MasterVolume = std::clamp(MasterVolume, 0.f, 1.f);
  EffectsVolume = std::clamp(EffectsVolume, 0.f, 1.f);
  AmbienceVolume = std::clamp(AmbienceVolume, 0.f, 1.f);
  SubtitleSize = std::clamp(SubtitleSize, 0, 2);
  AudioListener::volume = MasterVolume;
  AudioSource::effectsVolume = EffectsVolume;
  AudioSource::ambienceVolume = AmbienceVolume;
  // The mode is switched only when it really differs, so applying a volume change does not disturb
  // the window. With no window open the choice simply stays in Fullscreen.
  if (Window::IsOpen() && Window::IsFullscreen() != Fullscreen) Window::SetFullscreen(Fullscreen);
}

void PlayerSettings::Commit() {
  Apply();
  // Without a started platform there is no store to write, yet the values are still applied and
  // the game's own settings file is still saved below.
  if (Platform::Initialized()) {
    KeyValueStore& store = Platform::Store();
    Save(store);
    // The quality settings go into the same store before it is saved, so one write covers both
    // groups.
    QualitySettings::Save(store);
    store.Save();
  }
  GameStat::SaveGameSettings();
}

// Changes the fields alone: the sound, the window and the store keep the old values until Apply or
// Commit runs.
void PlayerSettings::ResetDefaults() {
  Fullscreen = false;
  MasterVolume = EffectsVolume = AmbienceVolume = 1;
  SubtitleSize = 1;
  SubtitleBackground = true;
  ReducedMotion = false;
  ToggleCrouch = true;
  ToggleRun = false;
}
