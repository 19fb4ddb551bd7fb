/*
 * Gives engine tests components whose treatment can be read back afterwards. Recorder's lifecycle
 * callbacks append "label.Callback" to the static Journal, so the order of calls across several
 * objects ends up in one list, while its plain handlers leave their arguments in fields. Journal
 * and the hooks are static: they are shared by the Recorders and outlast a test unless it clears
 * them. Holder and Entry carry fields of many kinds, from enums and arrays to records and handles,
 * as data to be set and compared.
 */
#pragma once
// Small components that record what the engine does to them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

struct Journal {
  static inline std::vector<std::string> lines;
  static void Add(const std::string& s) { lines.push_back(s); }
};

class Recorder : public engine::Component {
  TARNEL_COMPONENT(Recorder, engine::Component)
 public:
  std::string label = "r";
  int hits = 0;
  float lastFloat = 0;
  std::string lastText;
  engine::Handle<engine::GameObject> target;
  std::vector<int> numbers;

  void Awake() override {
    Journal::Add(label + ".Awake");
    // The hook runs after the journal line is written, so whatever it triggers is listed after
    // this Awake.
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Journal::Add(label + ".OnEnable"); }
  void Start() override { Journal::Add(label + ".Start"); }
  void Update() override {
    Journal::Add(label + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Journal::Add(label + ".LateUpdate"); }
  void OnDisable() override { Journal::Add(label + ".OnDisable"); }
  void OnDestroy() override {
    Journal::Add(label + ".OnDestroy");
    if (onDestroy) onDestroy(*this);
  }

  void Ping() { ++hits; }
  void Add(int n) { hits += n; }
  void Scale(float f) { lastFloat = f; }
  void Say(const std::string& s) { lastText = s; }
  void DestroySelf();
  // What the "Act" handler and Update do, set by a test.
  static inline std::function<void(Recorder&)> onAct, onUpdate, onAwake, onDestroy;
  void Act() {
    if (onAct) onAct(*this);
  }
};

enum class Mode { Off, Slow, Fast };
enum class Tiny : uint8_t { Low, Mid, High };

struct Entry {
  TARNEL_RECORD(Entry)
  std::string Name;
  int Count = 0;
  Mode How = Mode::Off;
};

class Holder : public engine::Component {
  TARNEL_COMPONENT(Holder, engine::Component)
 public:
  int Angle = 0;
  float Speed = 1;
  engine::Vector3 Offset{0, 0, 0};
  engine::Color Tint;
  std::array<int, 4> Slots{};
  std::vector<Entry> Entries;
  engine::Handle<Recorder> Other;
  std::string HandlerName;
  std::vector<engine::Handle<engine::GameObject>> Targets;
  std::string ScriptCall;  // a handler name sent to "Script"
  Tiny Size = Tiny::Low;
  // Size is one byte and these follow it directly, so a write as wide as an int would overwrite
  // the sevens.
  uint8_t AfterSize[3] = {7, 7, 7};  // a narrow enum's neighbour
  static inline int Shared = 0;
  static inline engine::Handle<engine::GameObject> SharedRef;
  int Doubled() const { return Angle * 2; }
};
