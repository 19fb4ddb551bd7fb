#include "app/Console.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "game/core/TarnelCore.h"

using json = nlohmann::json;
using namespace engine;

namespace tarnel {

namespace {

std::string FormatFloat(double d) {
  const float f = static_cast<float>(d);
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

std::string Print(const json& v) {
  switch (v.type()) {
    case json::value_t::number_float:
      return FormatFloat(v.get<double>());
    case json::value_t::array: {
      std::string s = "[";
      for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + Print(v[i]);
      return s + "]";
    }
    case json::value_t::object: {
      std::string s = "{";
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        s += (first ? "" : ", ") + json(it.key()).dump() + ": " + Print(*it);
        first = false;
      }
      return s + "}";
    }
    default:
      return v.dump();
  }
}

// Splits a line into words; "double quoted" words keep their blanks and quotes.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    size_t start = i;
    if (line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
      i = std::min(i + 1, line.size());
    } else if (line[i] == '[' || line[i] == '{') {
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

// A value written in a command: JSON when it parses ("text", 1, [1,2,3], true), else the bare word.
json ParseValue(const std::string& word) {
  json v = json::parse(word, nullptr, false);
  if (v.is_discarded()) return json(word);
  return v;
}

bool ParseArg(const std::string& word, MessageArg& arg) {
  if (word.empty()) return false;
  if (word[0] == '@') {
    GameObject* go = GameObject::Find(word.substr(1));
    if (!go) return false;
    arg = MessageArg(go);
    return true;
  }
  json v = json::parse(word, nullptr, false);
  if (v.is_number_integer())
    arg = MessageArg(v.get<int>());
  else if (v.is_number_float())
    arg = MessageArg(v.get<float>());
  else if (v.is_string())
    arg = MessageArg(v.get<std::string>());
  else
    return false;
  return true;
}

// Where a console name points: a field value with its codec, or a property of an object.
struct Target {
  void* address = nullptr;
  const FieldCodec* codec = nullptr;
  void* instance = nullptr;
  const FieldInfo* field = nullptr;  // the top field, for its change hook
  GameObject* object = nullptr;
  Component* component = nullptr;  // for the "enabled" property of a component
  std::string property;            // "active", "position", ... when the name is an object property
  bool computed = false;           // a read-only property, already read into value
  json value;
  std::string error;
};

bool WalkChain(Target& t, const TypeInfo& type, void* instance, const std::string& chain);

// Walks "Field[2].Sub[0]" from a start value; on any mistake the target points nowhere.
bool Walk(Target& t, const TypeInfo& type, void* instance, const std::string& chain) {
  if (WalkChain(t, type, instance, chain)) return true;
  t.codec = nullptr;
  t.address = nullptr;
  t.computed = false;
  if (t.error.empty()) t.error = "cannot read " + chain;
  return false;
}

bool WalkChain(Target& t, const TypeInfo& type, void* instance, const std::string& chain) {
  size_t i = 0;
  const TypeInfo* current = &type;
  void* base = instance;
  bool first = true;
  while (i < chain.size()) {
    size_t j = i;
    while (j < chain.size() && chain[j] != '.' && chain[j] != '[') ++j;
    const std::string fieldName = chain.substr(i, j - i);
    if (!current) {
      t.error = "\"" + fieldName + "\" is not a record field";
      return false;
    }
    const FieldInfo* f = current->FindField(fieldName);
    if (!f) {
      t.error = "no field \"" + fieldName + "\" in " + current->name;
      return false;
    }
    if (first) {
      t.field = f;
      first = false;
    }
    if (!instance && !f->IsStatic()) {
      t.error = current->name + "." + fieldName + " is not class-wide";
      return false;
    }
    if (f->IsProperty()) {
      if (j != chain.size()) {
        t.error = fieldName + " is a computed value: nothing to index or name inside it";
        return false;
      }
      f->read(base, [&](const void* v) { t.value = f->codec->Write(v); });
      t.computed = true;
      return true;
    }
    t.address = f->Resolve(base);
    t.codec = f->codec;
    i = j;
    while (i < chain.size() && chain[i] == '[') {
      const size_t close = chain.find(']', i);
      if (close == std::string::npos) {
        t.error = "missing ]";
        return false;
      }
      size_t index = 0;
      auto r = std::from_chars(chain.data() + i + 1, chain.data() + close, index);
      if (r.ec != std::errc() || r.ptr != chain.data() + close) {
        t.error = "bad index in " + chain;
        return false;
      }
      if (!t.codec->Element()) {
        t.error = fieldName + " is not an array";
        return false;
      }
      const size_t n = t.codec->Count(t.address);
      if (index >= n) {
        t.error = "index " + std::to_string(index) + " outside " + fieldName + " (length " +
                  std::to_string(n) + ")";
        return false;
      }
      t.address = t.codec->At(t.address, index);
      t.codec = t.codec->Element();
      i = close + 1;
    }
    if (i < chain.size() && chain[i] == '.') {
      ++i;
      current = t.codec->Record();
      base = t.address;
      instance = base;
    }
  }
  return t.codec != nullptr;
}

GameObject* Player() {
  if (TarnelCore::Player) return TarnelCore::Player.get();
  return GameObject::FindWithTag("Player");
}

Target Resolve(const std::string& name) {
  Target t;
  if (name == "scene") {
    t.property = "scene";
    return t;
  }
  if (const auto hash = name.find('#'); hash != std::string::npos) {
    const std::string path = name.substr(0, hash), rest = name.substr(hash + 1);
    const auto dot = rest.find('.');
    const std::string typeName = rest.substr(0, dot);
    Scene* scene = Engine::ActiveScene();
    GameObject* go = scene ? scene->Find(path, true) : nullptr;
    if (!go) {
      t.error = "no object \"" + path + "\"";
      return t;
    }
    const TypeInfo* type = TypeRegistry::Find(typeName);
    Component* c = type ? go->GetComponent(*type) : nullptr;
    if (!c) {
      t.error = "object \"" + path + "\" has no " + typeName;
      return t;
    }
    if (dot == std::string::npos) {
      t.error = "expected PATH#Component.Field";
      return t;
    }
    if (rest.substr(dot + 1) == "enabled" && !type->FindField("enabled")) {
      t.component = c;
      t.property = "enabled";
      return t;
    }
    t.instance = c;
    Walk(t, *type, c, rest.substr(dot + 1));
    return t;
  }
  const auto dot = name.find('.');
  if (dot == std::string::npos) {
    t.error = "unknown name \"" + name + "\"";
    return t;
  }
  const std::string head = name.substr(0, dot), rest = name.substr(dot + 1);
  if (const TypeInfo* type = TypeRegistry::Find(head)) {
    Walk(t, *type, nullptr, rest);
    return t;
  }
  // An object property: player.position, PATH.active ...
  const auto lastDot = name.rfind('.');
  const std::string path = name.substr(0, lastDot), prop = name.substr(lastDot + 1);
  GameObject* go = nullptr;
  if (path == "player")
    go = Player();
  else if (Scene* s = Engine::ActiveScene())
    go = s->Find(path, true);
  if (!go) {
    t.error = path == "player" ? "no player in this scene" : "unknown name \"" + name + "\"";
    return t;
  }
  static const char* const props[] = {"active",        "activeSelf", "position", "rotation",
                                      "localPosition", "tag",        "layer",    "name"};
  for (const char* p : props)
    if (prop == p) {
      t.object = go;
      t.property = prop;
      return t;
    }
  t.error = "unknown property \"" + prop + "\" of " + path;
  return t;
}

json Vec(const Vector3& v) {
  return json::array({v.x, v.y, v.z});
}

bool ReadProperty(const Target& t, json& out) {
  if (t.property == "scene") {
    Scene* s = Engine::ActiveScene();
    out = s ? s->name() : "";
    return true;
  }
  if (t.component) {
    out = t.component->enabled();
    return true;
  }
  GameObject* go = t.object;
  if (t.property == "active")
    out = go->activeInHierarchy();
  else if (t.property == "activeSelf")
    out = go->activeSelf();
  else if (t.property == "position")
    out = Vec(go->transform()->position());
  else if (t.property == "localPosition")
    out = Vec(go->transform()->localPosition());
  else if (t.property == "rotation")
    out = Vec(go->transform()->eulerAngles());
  else if (t.property == "tag")
    out = go->tag();
  else if (t.property == "layer")
    out = go->layer();
  else if (t.property == "name")
    out = go->name();
  else
    return false;
  return true;
}

bool ReadVec3(const json& v, Vector3& out) {
  if (!v.is_array() || v.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!v[static_cast<size_t>(i)].is_number()) return false;
    out[i] = v[static_cast<size_t>(i)].get<float>();
  }
  return true;
}

bool WriteProperty(const Target& t, const json& v, std::string& error) {
  if (t.component) {
    if (!v.is_boolean()) {
      error = "expected true or false";
      return false;
    }
    t.component->SetEnabled(v.get<bool>());
    return true;
  }
  GameObject* go = t.object;
  Vector3 p;
  if (!go) {
    error = "\"scene\" is read-only; use load";
    return false;
  }
  if ((t.property == "active" || t.property == "activeSelf") && v.is_boolean())
    go->SetActive(v.get<bool>());
  else if (t.property == "position" && ReadVec3(v, p))
    go->transform()->SetPosition(p);
  else if (t.property == "localPosition" && ReadVec3(v, p))
    go->transform()->SetLocalPosition(p);
  else if (t.property == "rotation" && ReadVec3(v, p))
    go->transform()->SetEulerAngles(p);
  else if (t.property == "tag" && v.is_string())
    go->SetTag(v.get<std::string>());
  else if (t.property == "layer" && v.is_number_integer())
    go->SetLayer(v.get<int>());
  else if (t.property == "name" && v.is_string())
    go->SetName(v.get<std::string>());
  else {
    error = "cannot set " + t.property + " to " + v.dump();
    return false;
  }
  return true;
}

bool Same(const json& a, const json& b) {
  auto num = [](const json& v, double& d) {
    if (v.is_number())
      d = v.get<double>();
    else if (v.is_boolean())
      d = v.get<bool>() ? 1 : 0;
    else
      return false;
    return true;
  };
  double x, y;
  if (num(a, x) && num(b, y)) return std::fabs(x - y) <= 1e-4;
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!Same(a[i], b[i])) return false;
    return true;
  }
  if (a.is_null() || b.is_null()) {
    auto none = [](const json& v) { return v.is_null() || (v.is_string() && (v == "null" || v == "none")); };
    return none(a) && none(b);
  }
  return a == b;
}

// Every class-wide field of every registered type, and the scene's name.
json DumpGameState() {
  json out = json::object();
  Scene* s = Engine::ActiveScene();
  out["scene"] = s ? s->name() : "";
  for (const TypeInfo* type : TypeRegistry::All()) {
    json fields = json::object();
    for (const FieldInfo& f : type->fields)
      if (f.IsStatic()) fields[f.name] = f.codec->Write(f.address);
    if (!fields.empty()) out[type->name] = std::move(fields);
  }
  return out;
}

struct PendingRelease {
  bool isMouse;
  KeyCode key;
  int button;
};
std::vector<PendingRelease> pendingReleases;

Vector2 ReadPoint(const std::vector<std::string>& w, size_t i, bool& ok) {
  Vector2 p(0, 0);
  ok = w.size() > i + 1;
  if (!ok) return p;
  json x = json::parse(w[i], nullptr, false), y = json::parse(w[i + 1], nullptr, false);
  ok = x.is_number() && y.is_number();
  if (ok) p = Vector2(x.get<float>(), y.get<float>());
  return p;
}

}  // namespace

Console::Console(Hooks hooks) : hooks_(std::move(hooks)) {}

void Console::Fail(const std::string& message) {
  ++failures_;
  Debug::LogError(message);
}

void Console::ReleasePendingKeys() {
  for (const PendingRelease& r : pendingReleases) {
    if (r.isMouse)
      Input::InjectMouseButton(r.button, false);
    else
      Input::InjectKey(r.key, false);
  }
  pendingReleases.clear();
}

namespace {
// The value behind a resolved name, whatever kind of name it was; false (with error) when unknown.
bool ReadTarget(const Target& t, json& out, std::string& error) {
  if (t.computed) out = t.value;
  else if (!t.property.empty()) return ReadProperty(t, out) || (error = "cannot read " + t.property, false);
  else if (t.codec) out = t.codec->Write(t.address);
  else return error = t.error, false;
  return true;
}
}  // namespace

bool Console::Get(const std::string& name, std::string& printed) {
  json v;
  if (!ReadTarget(Resolve(name), v, printed)) return false;
  printed = Print(v);
  return true;
}

bool Console::Execute(const std::string& rawLine) {
  ++lineNo_;
  // A comment starts at a "#" that begins a word outside quotes (paths use "#" between object and
  // component, texts may hold one).
  std::string line = rawLine;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && quoted) ++i;
    else if (line[i] == '"') quoted = !quoted;
    else if (line[i] == '#' && !quoted && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
      line.resize(i);
      break;
    }
  }
  const std::vector<std::string> w = Words(line);
  if (w.empty()) return true;
  const std::string& cmd = w[0];
  auto need = [&](size_t n) {
    if (w.size() < n + 1) {
      Fail("line " + std::to_string(lineNo_) + ": " + cmd + " needs " + std::to_string(n) + " argument(s)");
      return false;
    }
    return true;
  };

  if (cmd == "quit") return false;
  if (cmd == "frames") {
    if (!need(1)) return true;
    int n = 0;
    auto r = std::from_chars(w[1].data(), w[1].data() + w[1].size(), n);
    if (r.ec != std::errc() || n < 0) {
      Fail("frames: expected a count, got " + w[1]);
      return true;
    }
    for (int i = 0; i < n; ++i) {
      hooks_.runFrames(1);
      ReleasePendingKeys();
    }
    return true;
  }
  if (cmd == "load") {
    if (!need(1)) return true;
    if (w.size() > 2) {
      int exit = 0;
      auto r = std::from_chars(w[2].data(), w[2].data() + w[2].size(), exit);
      if (r.ec != std::errc()) {
        Fail("load: expected an exit number, got " + w[2]);
        return true;
      }
      TarnelCore::LoadLevel(w[1], exit);
    } else if (!Engine::LoadScene(w[1])) {
      ++failures_;
    }
    return true;
  }
  if (cmd == "send" || cmd == "call") {
    const size_t base = cmd == "send" ? 1 : 0;
    if (!need(base + 1)) return true;
    GameObject* go = GameObject::Find(cmd == "send" ? w[1] : "Script");
    if (!go) {
      Fail(cmd + ": no object \"" + (cmd == "send" ? w[1] : std::string("Script")) + "\"");
      return true;
    }
    MessageArg arg;
    if (w.size() > base + 2 && !ParseArg(w[base + 2], arg)) {
      Fail(cmd + ": bad argument " + w[base + 2] + " (an int, a float, \"text\" or @PATH)");
      return true;
    }
    go->SendMessage(w[base + 1], arg, false);
    return true;
  }
  if (cmd == "get") {
    if (!need(1)) return true;
    std::string printed;
    if (!Get(w[1], printed))
      Fail("get: " + printed);
    else
      std::printf("%s = %s\n", w[1].c_str(), printed.c_str());
    std::fflush(stdout);
    return true;
  }
  if (cmd == "set") {
    if (!need(2)) return true;
    Target t = Resolve(w[1]);
    json v = ParseValue(w[2]);
    if (t.computed) {
      Fail("set " + w[1] + ": read-only");
      return true;
    }
    if (!t.property.empty()) {
      std::string err;
      if (!WriteProperty(t, v, err)) Fail("set " + w[1] + ": " + err);
      return true;
    }
    if (!t.codec) {
      Fail("set: " + t.error);
      return true;
    }
    if (w[2].size() > 1 && w[2][0] == '@') v = w[2].substr(1);
    LoadContext ctx;
    ctx.scene = Engine::ActiveScene();
    ctx.immediate = true;
    std::string err;
    if (!t.codec->Read(t.address, v, ctx, err))
      Fail("set " + w[1] + ": " + err);
    else if (t.field && t.field->changed && t.instance)
      t.field->changed(t.instance);
    return true;
  }
  if (cmd == "expect") {
    if (!need(2)) return true;
    json actual;
    std::string error;
    if (!ReadTarget(Resolve(w[1]), actual, error)) {
      Fail("expect: " + error);
      return true;
    }
    const json want = ParseValue(w[2]);
    if (!Same(actual, want)) {
      ++failures_;
      std::printf("EXPECT FAILED: %s = %s (expected %s)\n", w[1].c_str(), Print(actual).c_str(),
                  w[2].c_str());
      std::fflush(stdout);
    }
    return true;
  }
  if (cmd == "key") {
    if (!need(2)) return true;
    const KeyCode k = KeyFromName(w[2]);
    if (k == KeyCode::None) {
      Fail("key: unknown key \"" + w[2] + "\"");
      return true;
    }
    const bool mouse = k >= KeyCode::Mouse0 && k <= KeyCode::Mouse6;
    const int button = mouse ? static_cast<int>(k) - static_cast<int>(KeyCode::Mouse0) : 0;
    auto press = [&](bool down) {
      if (mouse)
        Input::InjectMouseButton(button, down);
      else
        Input::InjectKey(k, down);
    };
    if (w[1] == "down")
      press(true);
    else if (w[1] == "up")
      press(false);
    else if (w[1] == "press") {
      press(true);
      pendingReleases.push_back({mouse, k, button});
    } else
      Fail("key: expected down, up or press, got " + w[1]);
    return true;
  }
  if (cmd == "mouse" || cmd == "click") {
    bool ok;
    const Vector2 p = ReadPoint(w, 1, ok);
    if (!ok) {
      Fail(cmd + ": expected X Y");
      return true;
    }
    Input::InjectMouseMove(p);
    if (cmd == "click") {
      Input::InjectMouseButton(0, true);
      pendingReleases.push_back({true, KeyCode::Mouse0, 0});
    }
    return true;
  }
  if (cmd == "look") {
    bool ok;
    const Vector2 d = ReadPoint(w, 1, ok);
    if (!ok)
      Fail("look: expected DX DY");
    else
      Input::InjectMouseDelta(d);
    return true;
  }
  if (cmd == "touch") {
    if (!need(4)) return true;
    TouchPhase phase;
    if (w[1] == "begin")
      phase = TouchPhase::Began;
    else if (w[1] == "move")
      phase = TouchPhase::Moved;
    else if (w[1] == "stay")
      phase = TouchPhase::Stationary;
    else if (w[1] == "end")
      phase = TouchPhase::Ended;
    else {
      Fail("touch: expected begin, move, stay or end, got " + w[1]);
      return true;
    }
    int id = 0;
    auto r = std::from_chars(w[2].data(), w[2].data() + w[2].size(), id);
    bool ok = r.ec == std::errc();
    const Vector2 p = ReadPoint(w, 3, ok);
    if (!ok || r.ec != std::errc())
      Fail("touch: expected ID X Y");
    else
      Input::InjectTouch(id, phase, p);
    return true;
  }
  if (cmd == "player") {
    bool ok = w.size() >= 4;
    Vector3 p;
    for (int i = 0; ok && i < 3; ++i) {
      json v = json::parse(w[static_cast<size_t>(i) + 1], nullptr, false);
      ok = v.is_number();
      if (ok) p[i] = v.get<float>();
    }
    if (!ok)
      Fail("player: expected X Y Z");
    else if (TarnelCore::PlayerT)
      TarnelCore::MovePlayer(p);
    else if (GameObject* go = Player())
      go->transform()->SetPosition(p);
    else
      Fail("player: no player in this scene");
    return true;
  }
  if (cmd == "screenshot") {
    if (!need(1)) return true;
    if (!hooks_.screenshot || !hooks_.screenshot(w[1])) Fail("screenshot: no picture to save (headless?)");
    return true;
  }
  if (cmd == "dump") {
    std::printf("%s\n", DumpGameState().dump(2).c_str());
    std::fflush(stdout);
    return true;
  }
  Fail("line " + std::to_string(lineNo_) + ": unknown command \"" + cmd + "\"");
  return true;
}

void Console::Run(std::istream& in) {
  std::string line;
  while (std::getline(in, line))
    if (!Execute(line)) break;
}

}  // namespace tarnel
