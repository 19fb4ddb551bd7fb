/*
 * Writes a run to a text file and feeds it back later. After a header come tagged frame lines,
 * written only when something happened or changed. One shared state holds the frame counter:
 * FrameStep advances it before each frame, and the input callbacks subtract one to find the frame
 * being run, so the step must be asked for first. Loading fills the gaps between recorded frames,
 * and stopping unhooks the callbacks.
 */
#include "app/Replay.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/input/InputModule.h"
#include "engine/platform/Files.h"

namespace fs = std::filesystem;
using namespace engine;

namespace tarnel::Replay {
namespace {
// LoadReplay compares the whole first line with this, so a file with any other text there, a
// different number included, is refused.
constexpr const char* kMagic = "tarnel-replay 1";
constexpr uintmax_t kLargestFile = 1 << 20;  // saved games and settings are far smaller

struct Frame {
  float dt = 0;
  InputModule::FrameInput input;
};

struct State {
  std::string path;
  std::ofstream out;
  bool recording = false, replaying = false;
  int frame = 0;  // frames begun
  // No real step is negative, so the first FrameStep of a recording writes a d line, without which
  // frame 0 would not load.
  float lastDt = -1;
  std::vector<Frame> frames;
};
State& S() {
  static State s;
  return s;
}

// Floats go out with every digit they have, so they come back the same number.
std::string F(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.9g", static_cast<double>(v));
  return b;
}

void WriteFrame(const InputModule::FrameInput& in) {
  State& s = S();
  // FrameStep has already counted the current frame, so its index is one less.
  const int f = s.frame - 1;
  for (const RawInput& e : in.events)
    s.out << "e " << f << ' ' << static_cast<int>(e.kind) << ' ' << static_cast<int>(e.key) << ' ' << e.down << ' '
          << F(e.position.x) << ' ' << F(e.position.y) << ' ' << F(e.delta.x) << ' ' << F(e.delta.y) << ' '
          << e.fingerId << ' ' << static_cast<int>(e.phase) << ' ' << e.hasPosition << '\n';
  static InputModule::FrameInput last;
  // Sticks are written for frame 0 and then only on a change. Testing f also keeps values left in
  // last by an earlier recording from hiding the first ones.
  if (f == 0 || in.leftStick != last.leftStick || in.rightStick != last.rightStick)
    s.out << "s " << f << ' ' << F(in.leftStick.x) << ' ' << F(in.leftStick.y) << ' ' << F(in.rightStick.x) << ' '
          << F(in.rightStick.y) << '\n';
  last.leftStick = in.leftStick;
  last.rightStick = in.rightStick;
  // A run that ends in a crash keeps every frame up to it.
  s.out.flush();
}

// A file's bytes as one line: printable ASCII as it is, everything else and '%' as %XX.
std::string Escape(const std::string& bytes) {
  // The loader reads each file's contents as a single line, so line breaks must not survive: the
  // bytes 5, % and newline become 5%25%0A.
  std::string o;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f && c != '%') {
      o += static_cast<char>(c);
    } else {
      char b[4];
      std::snprintf(b, sizeof b, "%%%02X", c);
      o += b;
    }
  }
  return o;
}
bool Unescape(const std::string& line, std::string& bytes) {
  bytes.clear();
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%') {
      bytes += line[i];
      continue;
    }
    // Two characters must follow the %. With %41 at the end of a line, i + 2 is the last index and
    // passes; %4 fails.
    if (i + 2 >= line.size()) return false;
    char* end = nullptr;
    const std::string hex = line.substr(i + 1, 2);
    const long v = std::strtol(hex.c_str(), &end, 16);
    if (*end != 0) return false;
    bytes += static_cast<char>(v);
    i += 2;
  }
  return true;
}
// A plain file name, so a replay file cannot write outside the folder it is given.
bool SafeName(const std::string& n) {
  return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos && n.find('\0') == std::string::npos;
}
}  // namespace

std::map<std::string, std::string> ReadSaveFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  // A folder that cannot be opened gives an end iterator, so the result is an empty map, not an
  // error.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    // When the size cannot be read, file_size returns the largest value of its type, so the entry
    // is skipped as too large. The log test matches a prefix, so tarnel.log.1 is skipped too.
    const std::string name = entry.path().filename().string();
    // The log grows while the game runs and says nothing a replay needs.
    if (!entry.is_regular_file(ec) || entry.file_size(ec) > kLargestFile || name.rfind("tarnel.log", 0) == 0)
      continue;
    if (auto text = Files::ReadFile(entry.path().string())) files[name] = std::move(*text);
  }
  return files;
}

// Stops at the first file that fails and leaves those already written. Names read by LoadReplay
// have passed SafeName, which keeps the joined path inside the folder.
bool WriteSaveFiles(const std::string& folder, const Header& header) {
  if (!Files::EnsureFolder(folder)) return false;
  for (const auto& [name, bytes] : header.files)
    if (!Files::WriteFileAtomic(Files::Join(folder, name), bytes)) return false;
  return true;
}

bool StartRecording(const std::string& path, Header h, std::string& error) {
  State& s = S();
  s.out.open(path, std::ios::trunc);
  if (!s.out) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  s.path = path;
  s.recording = true;
  s.frame = 0;
  s.lastDt = -1;
  s.out << kMagic << '\n'
        << "seed " << h.seed << '\n'
        << "clock " << h.clock << '\n'
        << "scene " << h.scene << '\n'
        << "platform " << h.platform << '\n'
        << "size " << h.width << ' ' << h.height << '\n';
  for (const auto& [name, bytes] : h.files) s.out << "file " << name << '\n' << Escape(bytes) << '\n';
  s.out << "frames\n";
  // The header leaves the buffer before any frame runs, so a crash while the scene loads still
  // leaves the seed and the saved files behind.
  s.out.flush();
  InputModule::SetRecorder(&WriteFrame);
  return true;
}

// Replaying is switched on only after the whole file has passed, so a bad file leaves FrameStep
// and ReplayDone acting as if there were no replay. The header may be partly filled by then.
bool LoadReplay(const std::string& path, Header& h, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  State& s = S();
  s.frames.clear();
  std::string line;
  int lineNo = 1;
  auto bad = [&](const std::string& why) {
    error = path + ":" + std::to_string(lineNo) + ": " + why;
    return false;
  };
  if (!std::getline(in, line) || line != kMagic) return bad("not a replay file");
  bool framesStarted = false;
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream w(line);
    std::string tag;
    w >> tag;
    if (!framesStarted) {
      if (tag == "seed") w >> h.seed;
      else if (tag == "clock") w >> h.clock;
      else if (tag == "scene") w >> h.scene;
      else if (tag == "platform") w >> h.platform;
      else if (tag == "size") w >> h.width >> h.height;
      else if (tag == "frames") framesStarted = true;
      else if (tag == "file") {
        std::string name, escaped, bytes;
        w >> name;
        if (!SafeName(name)) return bad("a file name with a folder in it");
        ++lineNo;
        if (!std::getline(in, escaped) || !Unescape(escaped, bytes)) return bad("a damaged file entry");
        h.files[name] = std::move(bytes);
        continue;
      } else {
        return bad("unknown line \"" + tag + "\"");
      }
      if (!w) return bad("a damaged " + tag + " line");
      continue;
    }
    int f = -1;
    w >> f;
    // f sets the size of the frame list below, so a negative or huge number is refused first.
    if (!w || f < 0 || f > 100000000) return bad("a damaged frame number");
    if (static_cast<size_t>(f) >= s.frames.size()) {
      // A frame without lines of its own keeps the step and the sticks of the one before.
      Frame carry = s.frames.empty() ? Frame{} : s.frames.back();
      carry.input.events.clear();
      // When frame 0 is followed by a line for frame 5, this makes frames 1 to 5, each with frame
      // 0's step and sticks and no events. The lines of frame 5 then overwrite its copy.
      s.frames.resize(static_cast<size_t>(f) + 1, carry);
    }
    Frame& fr = s.frames[static_cast<size_t>(f)];
    if (tag == "d") {
      w >> fr.dt;
    } else if (tag == "s") {
      w >> fr.input.leftStick.x >> fr.input.leftStick.y >> fr.input.rightStick.x >> fr.input.rightStick.y;
    } else if (tag == "e") {
      RawInput e;
      int kind = 0, key = 0, down = 0, phase = 0, hasPos = 0;
      w >> kind >> key >> down >> e.position.x >> e.position.y >> e.delta.x >> e.delta.y >> e.fingerId >> phase >> hasPos;
      // Checked before the casts below, so that no enum receives a value outside its range.
      if (kind < RawInput::Key || kind > RawInput::Touch || key < 0 || key >= static_cast<int>(KeyCode::Count) ||
          phase < 0 || phase > static_cast<int>(TouchPhase::Canceled))
        return bad("an input event out of range");
      e.kind = static_cast<RawInput::Kind>(kind);
      e.key = static_cast<KeyCode>(key);
      e.down = down != 0;
      e.phase = static_cast<TouchPhase>(phase);
      e.hasPosition = hasPos != 0;
      fr.input.events.push_back(e);
    } else if (tag == "end") {
      // The frame count: the last ones may have had no lines of their own.
      s.frames.pop_back();
      break;
    } else {
      return bad("unknown line \"" + tag + "\"");
    }
    if (!w) return bad("a damaged " + tag + " line");
  }
  if (!framesStarted) return bad("no frames");
  // The negated test also refuses NaN, and the 0 a frame keeps when no d line came before it.
  for (const Frame& fr : s.frames)
    if (!(fr.dt > 0 && fr.dt <= 1)) return bad("a frame without a time step");
  s.path = path;
  s.replaying = true;
  s.frame = 0;
  InputModule::SetReplay([](InputModule::FrameInput& in) {
    State& st = S();
    const size_t f = static_cast<size_t>(st.frame - 1);
    // Past the last recorded frame the input is left as it came, so a script can run on after the
    // replay.
    if (f < st.frames.size()) in = st.frames[f].input;
  });
  return true;
}

// Call it exactly once a frame: it counts the frame as well as choosing the step. Once a replay
// has used up its frames, the caller's dt passes through.
float FrameStep(float dt) {
  State& s = S();
  const int f = s.frame++;
  if (s.replaying) return static_cast<size_t>(f) < s.frames.size() ? s.frames[static_cast<size_t>(f)].dt : dt;
  if (s.recording && dt != s.lastDt) {
    s.out << "d " << f << ' ' << F(dt) << '\n';
    s.lastDt = dt;
  }
  return dt;
}

bool ReplayDone() {
  return S().replaying && static_cast<size_t>(S().frame) >= S().frames.size();
}
bool Replaying() {
  return S().replaying;
}
bool Recording() {
  return S().recording;
}
int RecordedFrames() {
  return S().frame;
}

void Stop() {
  State& s = S();
  if (s.recording) {
    // Unhooked before the file closes, so WriteFrame is not called on a closed stream.
    InputModule::SetRecorder({});
    // Steps and sticks are written only on a change, so this count alone tells of quiet frames at
    // the end.
    s.out << "end " << s.frame << '\n';
    s.out.close();
  }
  if (s.replaying) InputModule::SetReplay({});
  s.recording = s.replaying = false;
}

const std::string& FileName() {
  return S().path;
}

}  // namespace tarnel::Replay
