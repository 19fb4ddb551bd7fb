#pragma once
// Recording a run for a bug report, and playing it back: the file holds the seed, the clock, the start
// scene, the small files of the save folder (settings, key changes, saved game), then every frame's time
// step and input. A replay starts from the same files in a fresh folder and steps the same frames with
// the same input, so it ends in the same state.
#include <cstdint>
#include <map>
#include <string>

namespace tarnel::Replay {

struct Header {
  int seed = 0;
  int64_t clock = 0;  // local clock ticks, pinned for the run
  std::string scene;
  std::string platform = "desktop";
  int width = 1280, height = 720;
  std::map<std::string, std::string> files;  // save-folder files by name
};

// Starts writing FILE; the frames then go there as they run. False (with the reason) when it cannot.
bool StartRecording(const std::string& path, Header header, std::string& error);
// The save folder's small files as they are before the run (what a replay starts from).
std::map<std::string, std::string> ReadSaveFiles(const std::string& folder);
// Reads FILE. Its frames then feed the input module one by one; false (with the reason) on a bad file.
bool LoadReplay(const std::string& path, Header& header, std::string& error);
// Writes the header's files into the folder (a replay's fresh save folder).
bool WriteSaveFiles(const std::string& folder, const Header& header);

// Before each frame: a recording notes a changed time step, a replay gives the recorded one.
float FrameStep(float dt);
// Replaying, and every recorded frame has run.
bool ReplayDone();
bool Replaying();
bool Recording();
int RecordedFrames();
// Finishes the file (recording) or lets go of the frames (replay).
void Stop();
// The file being written or played, for the fatal-error report; empty without one.
const std::string& FileName();

}  // namespace tarnel::Replay
