/*
 * Reads script lines, turns each into words and runs the matching entry of a command table,
 * counting everything that goes wrong. Execute checks the encoding, strips comments and splits the
 * line before it dispatches, and Run feeds it until it returns false. Input commands only inject
 * events; the game sees them when Frames runs the next frame, which also lets go of the keys that
 * a "press" or "click" left pending. That pending list lives in the engine context, not in the
 * console object. Names and values go through Resolve, ReadTarget, WriteTarget and ParseValue.
 */
#include "app/Console.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>

#include "app/ConsoleNames.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/core/TarnelCore.h"

using json = nlohmann::json;
using namespace engine;
using namespace tarnel::console;

namespace tarnel {

namespace {

// Splits a line into words; "double quoted" words keep their blanks and quotes.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    size_t start = i;
    if (line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
      // An escape at the very end can carry i past the line, so it is clamped before substr. An
      // unclosed quote takes the rest of the line as one word.
      i = std::min(i + 1, line.size());
    } else if (line[i] == '[' || line[i] == '{') {
      // Counts nesting so that a list with blanks stays one word: "set A.b [1, 2]" gives three
      // words, the last being "[1, 2]". Without a closing bracket the word runs to the end of the
      // line.
      int depth = 0;
      for (; i < line.size(); ++i) {
        if (line[i] == '[' || line[i] == '{') ++depth;
        if (line[i] == ']' || line[i] == '}') {
          if (--depth == 0) {
            ++i;
            break;
          }
        }
      }
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    }
    out.push_back(line.substr(start, i - start));
  }
  return out;
}

// Keys and buttons pressed for one frame, released after it; kept with the engine's state.
struct PendingRelease {
  bool isMouse;
  KeyCode key;
  int button;
};
std::vector<PendingRelease>& PendingReleases() {
  return EngineContext::Get<std::vector<PendingRelease>>(StateLayer::App);
}

// Accepts JSON numbers only, so a quoted "5" is refused. The finite check catches a value such as
// 1e300, which fits a double but not a float.
bool ReadNumber(const std::string& word, float& out) {
  const json v = ParseValue(word);
  if (!v.is_number()) return false;
  out = v.get<float>();
  return std::isfinite(out);
}

// Overwrites ok instead of adding to it, and checks the length before it touches w[i] and w[i +
// 1]. The point means something only when ok comes back true.
Vector2 ReadPoint(const std::vector<std::string>& w, size_t i, bool& ok) {
  Vector2 p(0, 0);
  ok = w.size() > i + 1 && ReadNumber(w[i], p.x) && ReadNumber(w[i + 1], p.y);
  return p;
}

}  // namespace

// The commands, by name: how many words each needs after its name, and what it does.
const Console::Command Console::kCommands[] = {
    {"quit", 0, &Console::Quit},
    {"frames", 1, &Console::Frames},
    {"load", 1, &Console::Load},
    {"send", 2, &Console::Send},
    {"call", 1, &Console::Call},
    {"get", 1, &Console::GetCommand},
    {"set", 2, &Console::Set},
    {"expect", 2, &Console::Expect},
    {"key", 2, &Console::Key},
    {"mouse", 0, &Console::Mouse},
    {"click", 0, &Console::Mouse},
    {"look", 0, &Console::Look},
    {"touch", 4, &Console::Touch},
    {"player", 0, &Console::MovePlayer},
    {"screenshot", 1, &Console::Screenshot},
    {"dump", 0, &Console::Dump},
    {"soak", 1, &Console::Soak},
};

Console::Console(Hooks hooks) : hooks_(std::move(hooks)) {
  // An error the game logs while the script runs (a save that failed, a level refused) fails the run.
  listener_ = Debug::AddListener([this](LogLevel level, std::string_view) {
    if (level == LogLevel::Error && !reporting_) ++failures_;
  });
}

Console::~Console() {
  // The listener captured this, so it must be gone before the object is.
  Debug::RemoveListener(listener_);
}

// Counts the failure itself and raises reporting_ while logging, because the listener from the
// constructor also hears this error and would count it a second time.
void Console::Fail(const std::string& message) {
  ++failures_;
  reporting_ = true;
  Debug::LogError(message);
  reporting_ = false;
}

void Console::ReleasePendingKeys() {
  auto& pending = PendingReleases();
  for (const PendingRelease& r : pending) {
    if (r.isMouse)
      Input::InjectMouseButton(r.button, false);
    else
      Input::InjectKey(r.key, false);
  }
  pending.clear();
}

// On failure printed holds the reason instead of a value, and GetCommand reports it as such.
bool Console::Get(const std::string& name, std::string& printed) {
  json v;
  const Target t = Resolve(name);
  if (!ReadTarget(t, v, printed)) return false;
  printed = Print(v);
  if (!t.label.empty()) printed += "  (" + t.label + ")";  // what the level's slot is for
  return true;
}

bool Console::Execute(const std::string& rawLine) {
  // Counted before any check, so blank and comment lines count too and the numbers in messages
  // match the script.
  ++lineNo_;
  if (!ValidUtf8(rawLine)) {
    Fail("line " + std::to_string(lineNo_) + ": not valid UTF-8");
    return true;
  }
  // A comment starts at a "#" that begins a word outside quotes (paths use "#" between object and
  // component, texts may hold one).
  std::string line = rawLine;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    // Skips the escaped character, so \" inside a text does not end it and a later "#" in that
    // text stays.
    if (line[i] == '\\' && quoted)
      ++i;
    else if (line[i] == '"')
      quoted = !quoted;
    else if (line[i] == '#' && !quoted && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
      line.resize(i);
      break;
    }
  }
  const Words w = SplitWords(line);
  // Comes before the quit check, so blank lines and comments after the game has quit do no harm.
  if (w.empty()) return true;
  if (quitLine_ > 0) {
    Fail("line " + std::to_string(lineNo_) + ": the game quit at line " + std::to_string(quitLine_) +
         "; this line and the rest of the script do not run");
    return false;
  }
  for (const Command& c : kCommands) {
    if (w[0] != c.name) continue;
    // The table gives a minimum. Extra words reach the command, which is how optional arguments
    // work; entries with 0 that still need words check them and print their own usage.
    if (w.size() < c.args + 1) {
      Fail("line " + std::to_string(lineNo_) + ": " + w[0] + " needs " + std::to_string(c.args) +
           " argument(s)");
      return true;
    }
    (this->*c.run)(w);
    // A game quit does not fail the line that caused it. The line is only remembered, and the next
    // one with words in it fails and ends the run.
    if (Application::QuitRequested()) quitLine_ = lineNo_;
    return !quit_;
  }
  Fail("line " + std::to_string(lineNo_) + ": unknown command \"" + w[0] + "\"");
  return true;
}

void Console::Run(std::istream& in) {
  std::string line;
  while (std::getline(in, line))
    if (!Execute(line)) break;
}

void Console::Quit(const Words&) {
  quit_ = true;
}

// Steps one frame at a time so that pending keys are released after the first: with "key press E"
// and "frames 10", E is down for frame 1 and up for the other nine. The whole word must be a
// number, so "10x" is refused, and "frames 0" leaves presses pending. The runFrames hook has to be
// set, as it is called unchecked.
void Console::Frames(const Words& w) {
  int n = 0;
  auto r = std::from_chars(w[1].data(), w[1].data() + w[1].size(), n);
  if (r.ec != std::errc() || r.ptr != w[1].data() + w[1].size() || n < 0) {
    Fail("frames: expected a count, got " + w[1]);
    return;
  }
  for (int i = 0; i < n; ++i) {
    hooks_.runFrames(1);
    ReleasePendingKeys();
  }
}

void Console::Load(const Words& w) {
  // With an exit number the load goes through the game's own LoadLevel; without one the engine
  // opens the scene directly.
  if (w.size() > 2) {
    int exit = 0;
    auto r = std::from_chars(w[2].data(), w[2].data() + w[2].size(), exit);
    if (r.ec != std::errc() || r.ptr != w[2].data() + w[2].size()) {
      Fail("load: expected an exit number, got " + w[2]);
      return;
    }
    TarnelCore::LoadLevel(w[1], exit);
  } else {
    Engine::LoadScene(w[1]);  // a refused level logs its errors, which fail the run
  }
}

// A missing word counts as success and leaves arg as the caller built it. A bad one is reported
// here, so callers just stop and the failure is counted once.
bool Console::Argument(const Words& w, size_t i, MessageArg& arg) {
  if (w.size() <= i) return true;
  if (ParseArg(w[i], arg)) return true;
  Fail(w[0] + ": bad argument " + w[i] + " (an int, a float, \"text\" or @PATH)");
  return false;
}

void Console::Send(const Words& w) {
  GameObject* go = GameObject::Find(w[1]);
  MessageArg arg;
  if (!go) {
    Fail("send: no object \"" + w[1] + "\"");
  } else if (Argument(w, 3, arg) && go->SendMessage(w[2], arg, false) == 0) {
    // A misspelt handler must not pass for a test that proves something.
    Fail("send " + w[2] + ": nothing on \"" + w[1] + "\" receives it");
  }
}

// A dot in the name chooses between the two forms: the text before the first dot is looked up as a
// type, while a name without one is sent as a message to the "Script" object.
void Console::Call(const Words& w) {
  MessageArg arg;
  if (!Argument(w, 2, arg)) return;
  // Type.Name: a class-wide operation.
  if (const auto dot = w[1].find('.'); dot != std::string::npos) {
    const std::string typeName = w[1].substr(0, dot), fn = w[1].substr(dot + 1);
    // The kind of the argument takes part in the function lookup, so 1 (an int) and 1.0 (a float)
    // can select different operations.
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) {
      Fail("call: no type \"" + typeName + "\"");
    } else if (const FunctionInfo* f = type->FindFunction(fn, arg.kind)) {
      f->call(arg);
    } else {
      Fail("call: " + typeName + " has no operation \"" + fn + "\"" +
           (w.size() > 2 ? " taking " + w[2] : std::string(" without an argument")));
    }
    return;
  }
  // A story handler on "Script".
  GameObject* go = GameObject::Find("Script");
  if (!go)
    Fail("call: no object \"Script\"");
  else if (go->SendMessage(w[1], arg, false) == 0)
    Fail("call " + w[1] + ": nothing on \"Script\" receives it");
}

void Console::GetCommand(const Words& w) {
  std::string printed;
  if (!Get(w[1], printed))
    Fail("get: " + printed);
  else
    std::printf("%s = %s\n", w[1].c_str(), printed.c_str());
  // Flushed at once so that a program reading through a pipe gets the answer before the next
  // command.
  std::fflush(stdout);
}

void Console::Set(const Words& w) {
  const Target t = Resolve(w[1]);
  json v = ParseValue(w[2]);
  // "@Door" is written as the plain text "Door"; the codec or property decides what to do with it.
  // A lone "@" stays as it is.
  if (w[2].size() > 1 && w[2][0] == '@') v = w[2].substr(1);
  std::string err;
  // True when Resolve found nothing to point at. The test looks at codec rather than field, since
  // a failed walk can leave field set.
  if (!t.computed && !t.object && !t.component && !t.codec && t.property.empty())
    Fail("set: " + t.error);
  else if (!WriteTarget(t, v, err))
    Fail("set " + w[1] + ": " + err);
}

void Console::Expect(const Words& w) {
  json actual;
  std::string error;
  if (!ReadTarget(Resolve(w[1]), actual, error)) {
    Fail("expect: " + error);
    return;
  }
  if (!Same(actual, ParseValue(w[2]))) {
    // Counts directly instead of calling Fail, because the mismatch goes to standard output and
    // not to the log.
    ++failures_;
    std::printf("EXPECT FAILED: %s = %s (expected %s)\n", w[1].c_str(), Print(actual).c_str(), w[2].c_str());
    std::fflush(stdout);
  }
}

void Console::Key(const Words& w) {
  const KeyCode k = KeyFromName(w[2]);
  if (k == KeyCode::None) {
    Fail("key: unknown key \"" + w[2] + "\"");
    return;
  }
  // Mouse buttons share the key names but are injected by number, counted from Mouse0, so Mouse1
  // becomes button 1. This relies on Mouse0 to Mouse6 being consecutive.
  const bool mouse = k >= KeyCode::Mouse0 && k <= KeyCode::Mouse6;
  const int button = mouse ? static_cast<int>(k) - static_cast<int>(KeyCode::Mouse0) : 0;
  auto press = [&](bool down) {
    if (mouse)
      Input::InjectMouseButton(button, down);
    else
      Input::InjectKey(k, down);
  };
  if (w[1] == "down") {
    press(true);
  } else if (w[1] == "up") {
    press(false);
  } else if (w[1] == "press") {
    press(true);
    // Only "press" is queued for release; after "down" the key stays held until the script sends
    // "up".
    PendingReleases().push_back({mouse, k, button});
  } else {
    Fail("key: expected down, up or press, got " + w[1]);
  }
}

// Serves both "mouse" and "click", told apart by w[0]. The move is injected before the button so
// that the press comes after the pointer has its new position.
void Console::Mouse(const Words& w) {
  bool ok;
  const Vector2 p = ReadPoint(w, 1, ok);
  if (!ok) {
    Fail(w[0] + ": expected X Y");
    return;
  }
  Input::InjectMouseMove(p);
  if (w[0] == "click") {
    Input::InjectMouseButton(0, true);
    PendingReleases().push_back({true, KeyCode::Mouse0, 0});
  }
}

void Console::Look(const Words& w) {
  bool ok;
  const Vector2 d = ReadPoint(w, 1, ok);
  if (!ok)
    Fail("look: expected DX DY");
  else
    Input::InjectMouseDelta(d);
}

// Nothing is queued for release here, unlike a click: the script ends a touch itself with "end"
// and the same ID.
void Console::Touch(const Words& w) {
  static const std::pair<const char*, TouchPhase> phases[] = {{"begin", TouchPhase::Began},
                                                              {"move", TouchPhase::Moved},
                                                              {"stay", TouchPhase::Stationary},
                                                              {"end", TouchPhase::Ended}};
  const auto* phase =
      std::find_if(std::begin(phases), std::end(phases), [&](const auto& p) { return w[1] == p.first; });
  if (phase == std::end(phases)) {
    Fail("touch: expected begin, move, stay or end, got " + w[1]);
    return;
  }
  int id = 0;
  auto r = std::from_chars(w[2].data(), w[2].data() + w[2].size(), id);
  bool ok = r.ec == std::errc() && r.ptr == w[2].data() + w[2].size();
  const Vector2 p = ReadPoint(w, 3, ok);
  if (!ok || r.ec != std::errc())
    Fail("touch: expected ID X Y");
  else
    Input::InjectTouch(id, phase->second, p);
}

// Prefers the game's own MovePlayer when PlayerT is set, and otherwise places the transform of the
// known or tagged player object.
void Console::MovePlayer(const Words& w) {
  // Guards the reads of w[1] to w[3] below; the loop stops at the first word that is not a number.
  bool ok = w.size() >= 4;
  Vector3 p;
  for (int i = 0; ok && i < 3; ++i) ok = ReadNumber(w[static_cast<size_t>(i) + 1], p[i]);
  if (!ok)
    Fail("player: expected X Y Z");
  else if (TarnelCore::PlayerT)
    TarnelCore::MovePlayer(p);
  else if (GameObject* go = TarnelCore::Player ? TarnelCore::Player.get() : GameObject::FindWithTag("Player"))
    go->transform()->SetPosition(p);
  else
    Fail("player: no player in this scene");
}

void Console::Screenshot(const Words& w) {
  if (Application::headless)
    Fail("screenshot: a headless run draws no picture (run without --headless)");
  else if (!hooks_.screenshot || !hooks_.screenshot(w[1]))
    Fail("screenshot: could not save " + w[1] + " (the log says why)");
}

void Console::Dump(const Words&) {
  // The replace handler matters: by default dump throws on text that is not valid UTF-8.
  std::printf("%s\n", DumpGameState().dump(2, ' ', false, json::error_handler_t::replace).c_str());
  std::fflush(stdout);
}

}  // namespace tarnel
