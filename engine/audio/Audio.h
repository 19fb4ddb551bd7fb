#pragma once
#include <string>
// Start-up, shutdown and the frame step of the audio module.

namespace engine {

// Registers AudioSource and AudioListener, and the "sound" asset loader (data folder's sounds/NAME.wav,
// .ogg or .flac).
void RegisterAudioTypes();

namespace Audio {
// Opens the output and adds the audio service (updated after LateUpdate). Headless runs use OpenAL's
// silent "null" output unless ALSOFT_DRIVERS says otherwise. Without any device the module goes on with
// its null back end and logs one warning. What ALSA and OpenAL print while opening is appended to
// libraryLog (the game's log file), or logged when there is none.
void Initialize(bool headless, const std::string& libraryLog = {});
void Shutdown();
bool initialized();
// "openal" or "null".
const char* BackendName();
// The frame step: listener, global pause (AudioListener::pause, or the application out of focus), every
// source's clock and settings. The service calls it with the unscaled frame time.
void Update(float unscaledDeltaTime);
// True while sounds are held by the global pause.
bool paused();
}  // namespace Audio

}  // namespace engine
