#pragma once
// A small level for story tests: the hub, the "Script" object with its story script, a player, and
// probes that record what reaches a slot object ("Talk", in-world texts, the compass) and what the
// interface is asked to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"
#include "game/core/Lang.h"
#include "game/core/TarnelCore.h"
#include "game/story/EventHandler.h"
#include "game/story/GameStory.h"
#include "game/story/StorySteps.h"
#include "game/ui/AllGUI.h"
#include "game/ui/GLBox.h"

// Records the messages a slot object gets.
class StoryProbe : public engine::Component {
  TARNEL_COMPONENT(StoryProbe, engine::Component)

 public:
  static inline std::vector<std::string> talked;           // names of objects that heard "Talk"
  static inline std::map<std::string, std::string> texts;  // object name -> last in-world text
  static inline std::vector<std::string> pointedAt;        // compass targets
  static inline int missionCompleted = 0;                  // "DMissionComplete" reached the script
  void Talk() { talked.push_back(gameObject()->name()); }
  void Refresh(const std::string& text) { texts[gameObject()->name()] = text; }
  void Init(engine::GameObject* target) { pointedAt.push_back(target ? target->name() : "<none>"); }
  void DMissionComplete() { ++missionCompleted; }
  static void Clear() {
    talked.clear();
    texts.clear();
    pointedAt.clear();
    missionCompleted = 0;
  }
};

// One entry of the story tables: m main quest, s side quest, c coins, i item, f finding (ItemStat), x the
// states (0 MenState, 1 ConvState, 2 InvState, 3 GiveInfPoints, 4 CamEffect, 5 WeaponInUse, 6 PlayerHP,
// 7 PlayerMaxHP, whole numbers).
struct V {
  char table;
  int index;
  int value;
};

enum Role { DClassRun = 0, AgentStory = 1 };

// A handler as a row: the state before, the handler sent by name to "Script", and what must follow: the
// changed entries (every other entry stays as it was), the message line ("" when nothing was shown) and
// the level asked for, with its exit.
struct Row {
  const char* handler;
  Role role;
  const char* level;
  std::vector<V> given;
  std::vector<V> expect;
  std::string message;
  const char* loads = nullptr;
  int exit = 0;
  const char* region = "";
  int talks = kUnchecked;  // the one slot that heard "Talk" (a dialog opened or talked to), or kNobody
  static constexpr int kUnchecked = -1, kNobody = -2;
};

void PrintTo(const Row& row, std::ostream* os);

class StoryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh level with this name: hub, "Script" with the story script, the player at the origin.
  EventHandler* MakeLevel(const char* level);
  // An object in slot S of ObjectsDep (or of Beacons) with a probe on it.
  engine::GameObject* FillSlot(int S, const char* name = nullptr);
  engine::GameObject* FillBeacon(int S);
  engine::Transform* FillExit(int S, const engine::Vector3& at);
  void Frame() { engine::Engine::RunFrame(1.f / 60); }
  // Every story table, for "nothing else changed", in the order of SnapshotIndex.
  static std::vector<int> Snapshot();
  static int SnapshotIndex(const V& v);
  static void Set(const V& v);
  // One row on a fresh level of its name (after a fresh SetUp).
  void CheckRow(const Row& row);
  std::string SaveFile(const char* name) const { return (saveDir_ / name).string(); }
  bool SaveExists(const char* name) const { return std::filesystem::exists(saveDir_ / name); }

  EventHandler* story = nullptr;
  engine::GameObject* script = nullptr;
  engine::GameObject* player = nullptr;
  AllGUI* gui = nullptr;
  // The label the story gave interface button N ("" while it set none).
  std::string Button(int n) const {
    const auto& b = gui->AllButtons[static_cast<size_t>(n)];
    return b.TextLine == -1 && !b.ButtonText.empty() ? b.ButtonText[0] : std::string();
  }
  // Dark camera lines the story queued on the line overlay.
  int GlitchLines() const {
    return static_cast<int>(
        std::count(GLBox::QueueElements.begin(), GLBox::QueueElements.end(), GLBox::CamDarkE));
  }
  std::vector<std::string> log;

 private:
  std::filesystem::path saveDir_;
  int logListener_ = -1;
};

// Text line N reads "<N>" in these tests, so a message names the lines it was made of.
std::string L(int n);
