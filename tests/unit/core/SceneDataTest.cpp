#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

class SceneData : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    Recorder::StaticType();
    Holder::StaticType();
    Application::dataPath = TARNEL_TEST_FIXTURES "/data";
    Journal::lines.clear();
    Holder::Shared = 0;
  }
  void TearDown() override { EngineContext::Reset(); }
};

TEST_F(SceneData, LoadsFieldsRecordsPrefabsReferencesAndSettings) {
  ASSERT_TRUE(Engine::LoadScene("Good"));
  EXPECT_EQ(Holder::Shared, 42);
  GameObject* door = GameObject::Find("Bunker/Doors/Door1");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->layer(), 2);
  auto* h = door->GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->Angle, 90);
  EXPECT_FLOAT_EQ(h->Speed, 2.5f);
  EXPECT_EQ(h->Offset, Vector3(1, 2, 3));
  EXPECT_NEAR(h->Tint.a, 128 / 255.f, 1e-6);
  EXPECT_EQ(h->Slots, (std::array<int, 4>{1, 2, 0, 0}));
  ASSERT_EQ(h->Entries.size(), 2u);
  EXPECT_EQ(h->Entries[0].How, Mode::Fast);
  EXPECT_EQ(h->Entries[1].Name, "map");
  ASSERT_TRUE(h->Other);
  EXPECT_EQ(h->Other->label, "cam");
  EXPECT_EQ(GameObject::Find("Hub")->GetComponent<Holder>()->Angle, 7) << "prefab override";
  EXPECT_EQ(GameObject::Find("Player")->transform()->position(), Vector3(4, 5, 6));
  ASSERT_NE(GameObject::Find("Player/Camera")->GetComponent<Holder>(), nullptr)
      << "component added to a prefab";
  EXPECT_EQ(GameObject::Find("Player/Camera")->GetComponent<Holder>()->Angle, 3);

  // Lifecycle after the whole scene exists: the inactive object sleeps, the disabled one wakes only.
  EXPECT_NE(std::find(Journal::lines.begin(), Journal::lines.end(), "quiet.Awake"), Journal::lines.end());
  EXPECT_EQ(std::find(Journal::lines.begin(), Journal::lines.end(), "quiet.OnEnable"), Journal::lines.end());
  EXPECT_EQ(std::find(Journal::lines.begin(), Journal::lines.end(), "sleeper.Awake"), Journal::lines.end());

  // Templates are not part of the scene, and their copies resolve paths inside themselves.
  EXPECT_EQ(GameObject::Find("Spawn"), nullptr);
  auto* quiet = GameObject::Find("Quiet")->GetComponent<Recorder>();
  ASSERT_TRUE(quiet->target);
  GameObject* spawned = Instantiate(quiet->target.get(), Vector3(0, 1, 0), Quaternion(1, 0, 0, 0));
  ASSERT_NE(spawned, nullptr);
  auto* sr = spawned->GetComponent<Recorder>();
  EXPECT_EQ(sr->target.get(), spawned->transform()->GetChild(0)->gameObject());
  EXPECT_EQ(GameObject::Find("Spawn"), spawned);
  // A template that points at itself: its copy points at the copy.
  GameObject* selfish = Instantiate(Engine::ActiveScene()->FindTemplate("Selfish"));
  ASSERT_NE(selfish, nullptr);
  EXPECT_EQ(selfish->GetComponent<Recorder>()->target.get(), selfish);
}

// `levels` objects, each the only child of the one before, around `inner`.
std::string NestedChildren(int levels, const std::string& inner) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
  text += inner;
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

void ExpectTooDeep(const std::string& text) {
  std::vector<std::string> errors;
  EXPECT_EQ(SceneLoader::LoadFromText("Deep", text, errors), nullptr);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("Deep.json: nested deeper than"), std::string::npos) << errors[0];
}

struct BadCase {
  const char* text;
  const char* expected;  // a piece of the error message
};

TEST_F(SceneData, BadDataNamesEveryProblemWithItsPlaceAndKeepsTheRunningScene) {
  ASSERT_TRUE(Engine::LoadScene("Good"));
  Scene* before = Engine::ActiveScene();
  const BadCase cases[] = {
      {R"({"objects": [{"name": "Door1", "components": [{"type": "Holder", "Angle": "x"}]}]})",
       R"(Bad.json: objects[0] "Door1" > Holder.Angle: expected integer, got "x")"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       R"(objects[0] "A" > components[0]: unknown component type "Nope")"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Bogus": 1}]}]})",
       R"(no field "Bogus" in Holder)"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Other": "Missing#Recorder"}]}]})",
       R"(objects[0] "A" > Holder.Other: no object "Missing")"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Entries": [{"How": "Sideways"}]}]}]})",
       R"(Holder.Entries[0].How: expected one of Off Slow Fast)"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Slots": [1,2,3,4,5]}]}]})",
       R"(expected array of at most 4)"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "HandlerName": "NoSuchHandler"}]}]})",
       R"(no component has a handler "NoSuchHandler")"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Doubled": 4}]}]})",
       R"(Holder.Doubled: "Doubled" is read-only)"},
      {R"({"objects": [{"name": "A", "layer": 40}]})",
       R"(objects[0] "A" > layer: expected integer 0..31, got 40)"},
      {R"({"objects": [{"prefab": "Absent"}]})", R"(no prefab "Absent")"},
      {R"({"objects": [], "settings": {"Holder": {"Shared": "many"}}})",
       R"(settings > Holder.Shared: expected integer)"},
      {R"({"objects": [ {"name": "A",} ]})", R"(not valid JSON)"},
      // Numbers out of range are errors wherever they stand, never a wrap, a clamp or an abort.
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Speed": 1e400}]}]})",
       R"(Bad.json: not valid JSON: line 1, column 71: [json.exception.out_of_range.406] number overflow)"},
      {R"({"objects": [{"name": "A", "position": [-1e999, 0, 0]}]})", R"(Bad.json: not valid JSON)"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Speed": 1e39}]}]})",
       R"(Holder.Speed: expected number, got 1e+39)"},
      {R"({"objects": [{"name": "A", "layer": 4294967296}]})",
       R"(objects[0] "A" > layer: expected integer 0..31, got 4294967296)"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Angle": 18446744073709551615}]}]})",
       R"(Holder.Angle: expected 32-bit integer, got 18446744073709551615)"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Size": 18446744073709551615}]}]})",
       R"(Holder.Size: expected one of Low Mid High)"},
      {R"({"objects": [{"prefab": "Rig", "set": {"Hub.layer": 99}}]})",
       R"(objects[0] > set "Hub.layer": expected integer 0..31, got 99)"},
      {R"({"objects": [{"prefab": "Rig", "set": {"Hub#Holder": 1}}]})",
       R"(set "Hub#Holder": expected PATH#Component.Field)"},
      {R"({"objects": [{"prefab": "Rig", "set": {"Hub#Holder.enabled": 0}}]})",
       R"(set "Hub#Holder.enabled": expected true or false, got 0)"},
      // A named slot: its problems carry the name; the name itself is a text beside a value.
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Targets": [null, {"label": "exit door", "value": "Gone"}]}]}]})",
       R"(objects[0] "A" > Holder.Targets[1] "exit door": no object "Gone")"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Targets": [{"label": ""}]}]}]})",
       R"(Holder.Targets[0]: a slot's label is a text that is not empty, got "")"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Targets": [{"label": "x", "vaule": "A"}]}]}]})",
       R"(Holder.Targets[0]: a named slot takes "label" and "value", not "vaule")"},
      // A handler name is checked against the object that receives it, where that is known.
      {R"({"objects": [{"name": "Script", "components": [{"type": "Holder"}]},
                       {"name": "A", "components": [{"type": "Holder", "ScriptCall": "Ping"}]}]})",
       R"(objects[1] "A" > Holder.ScriptCall: no component of "Script" has a handler "Ping")"},
  };
  for (const BadCase& c : cases) {
    std::vector<std::string> errors;
    auto scene = SceneLoader::LoadFromText("Bad", c.text, errors);
    EXPECT_EQ(scene, nullptr) << c.text;
    bool found = false;
    for (auto& e : errors) found |= e.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << "wanted \"" << c.expected << "\" in:\n" << (errors.empty() ? "(none)" : errors[0]);
  }
  EXPECT_EQ(Holder::Shared, 42) << "a refused scene changes no class-wide state";

  // Several problems in one file are all reported.
  std::vector<std::string> errors;
  SceneLoader::LoadFromText(
      "Bad",
      R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Angle": 1.5, "Speed": "fast"}]}]})",
      errors);
  EXPECT_EQ(errors.size(), 2u);

  // Data nested without end is refused before anything walks it.
  ExpectTooDeep(R"({"objects": [)" + NestedChildren(50000, "") + "]}");
  std::string deepSetting = R"({"objects": [], "settings": {"Holder": {"Shared": )";
  deepSetting += std::string(100000, '[') + std::string(100000, ']') + "}}}";
  errors.clear();
  EXPECT_EQ(SceneLoader::LoadFromText("Deep", deepSetting, errors), nullptr);

  EXPECT_FALSE(Engine::LoadScene("../etc/passwd"));
  EXPECT_FALSE(Engine::LoadScene("DoesNotExist"));
  EXPECT_EQ(Engine::ActiveScene(), before);
}

// Objects written with the same component list (a level's crates) each get components of their own,
// read from it as if each had its own text: their own values, references resolved from where each
// stands, problems told at each object's place; a list given twice by one object is its last.
TEST_F(SceneData, ObjectsWithTheSameComponentListEachGetTheirOwn) {
  const std::string list = R"("components": [{"type": "Recorder"}, {"type": "Holder", "Angle": 7,
      "Entries": [{"How": "Fast"}], "Other": "Crates#Recorder"}])";
  std::vector<std::string> errors;
  auto scene = SceneLoader::LoadFromText("Same", R"({"templates": {"Spare": {)" + list + R"(}}, "objects": [
      {"name": "Crates", "components": [{"type": "Recorder"}], "children": [{"name": "A", )" + list + R"(},
        {"name": "B", )" + list + R"(}, {"name": "C", )" + list + R"(, "components": [{"type": "Holder"}]},
        {"name": "D", "components": [{"type": "Holder", "Angle": 3}], "components": [{"type": "Holder", "Angle": 3}]}]}]})",
      errors);
  ASSERT_NE(scene, nullptr) << errors[0];
  const GameObject* crates = scene->Find("Crates");
  const Holder* seen[2] = {};
  for (int i = 0; i < 2; ++i) {
    const GameObject* go = scene->Find(std::string("Crates/") + "AB"[i]);
    ASSERT_NE(go, nullptr);
    ASSERT_EQ(go->components().size(), 3u) << go->name();
    seen[i] = go->GetComponent<Holder>();
    ASSERT_NE(seen[i], nullptr);
    EXPECT_EQ(seen[i]->Angle, 7);
    ASSERT_EQ(seen[i]->Entries.size(), 1u);
    EXPECT_EQ(seen[i]->Other.get(), crates->GetComponent<Recorder>());
  }
  EXPECT_NE(seen[0], seen[1]);
  const GameObject* c = scene->Find("Crates/C");
  ASSERT_EQ(c->components().size(), 2u);
  EXPECT_EQ(c->GetComponent<Holder>()->Angle, 0);
  const GameObject* d = scene->Find("Crates/D");
  ASSERT_EQ(d->components().size(), 2u);
  EXPECT_EQ(d->GetComponent<Holder>()->Angle, 3);
  EXPECT_EQ(scene->FindTemplate("Spare")->GetComponent<Holder>()->Angle, 7);

  // A key written twice drops the first value, lists that others share among it.
  errors.clear();
  const std::string seven = R"("components": [{"type": "Holder", "Angle": 7}])";
  auto twice = SceneLoader::LoadFromText("Twice", R"({"objects": [{"name": "A", )" + seven + R"(}],
      "objects": [{"name": "B", )" + seven + R"(}, {"name": "C", )" + seven + "}]}", errors);
  ASSERT_NE(twice, nullptr) << errors[0];
  EXPECT_EQ(twice->Find("A"), nullptr);
  EXPECT_EQ(twice->Find("C")->GetComponent<Holder>()->Angle, 7);

  errors.clear();
  const std::string bad = R"("components": [{"type": "Holder", "Angle": "x"}])";
  EXPECT_EQ(SceneLoader::LoadFromText("Bad", R"({"objects": [{"name": "A", )" + bad + R"(}, {"name": "B", )" + bad +
                                                  "}]}",
                                      errors),
            nullptr);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find(R"(objects[0] "A" > Holder.Angle)"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find(R"(objects[1] "B" > Holder.Angle)"), std::string::npos) << errors[1];

  // The text of a list read before is passed over, and still counts where it stands: a mistake after it
  // is told at its place in the file, and the same list nested past the limit is refused there.
  errors.clear();
  EXPECT_EQ(SceneLoader::LoadFromText("Bad", R"({"objects": [{"name": "A", )" + seven + R"(},
{"name": "B", )" + seven + R"(},
{"name": "C",} ]})", errors),
            nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Bad.json: not valid JSON: line 3, column 10: [json.exception.parse_error.101] parse "
                            "error at line 3, column 14",
                            0),
            0u)
      << errors[0];
  const std::string deepList = R"("components": [{"type": "Holder", "Deep": )" + std::string(150, '[') +
                               std::string(150, ']') + "}]";
  ExpectTooDeep(R"({"objects": [{"name": "A", )" + deepList + "}, " +
                NestedChildren(30, R"({"name": "B", )" + deepList + "}") + "]}");
}

// A slot named in scene data keeps its value (or its default when the value is left out), the console and
// the validator read the name back, a copy of the object keeps the names, and a later write of the list
// (a prefab's "set") replaces them.
TEST_F(SceneData, NamedSlotsKeepTheirValuesAndNamesUntilTheListIsWrittenAgain) {
  std::vector<std::string> errors;
  auto scene = SceneLoader::LoadFromText("Named", R"({"objects": [
      {"prefab": "Rig", "set": {"Hub#Holder.Targets": [{"label": "own hub", "value": "Hub"}, null,
                                                       {"label": "spare, empty"}]}},
      {"name": "A", "components": [{"type": "Holder", "Targets": ["A", {"label": "the rig's player", "value": "Player"}]}]}]})",
                                         errors);
  ASSERT_NE(scene, nullptr) << errors[0];
  const GameObject* hubObject = scene->Find("Hub", true);
  const auto* hub = hubObject->GetComponent<Holder>();
  ASSERT_EQ(hub->Targets.size(), 3u);
  EXPECT_EQ(hub->Targets[0].get(), hubObject);
  EXPECT_FALSE(hub->Targets[2]);
  const struct {
    const Holder* holder;
    size_t index;
    const char* label;
  } cases[] = {{hub, 0, "own hub"},
               {hub, 1, ""},
               {hub, 2, "spare, empty"},
               {scene->Find("A", true)->GetComponent<Holder>(), 0, ""},
               {scene->Find("A", true)->GetComponent<Holder>(), 1, "the rig's player"}};
  for (const auto& c : cases) EXPECT_EQ(c.holder->SlotLabel("Targets", c.index), c.label) << c.index;
  EXPECT_EQ(hub->SlotLabel("Entries", 0), "") << "a label belongs to its own field";

  Engine::InstallScene(scene.release());
  GameObject* copy = Instantiate(GameObject::Find("Hub"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Holder>()->SlotLabel("Targets", 2), "spare, empty");

  // The rig names its first slot; a "set" of the whole list brings its own names, none here.
  auto rigs = SceneLoader::LoadFromText(
      "Rigs",
      R"({"objects": [{"prefab": "Rig"}, {"prefab": "Rig", "set": {"Hub#Holder.Targets": ["Player"]}}]})",
      errors);
  ASSERT_NE(rigs, nullptr) << errors[0];
  std::vector<std::string> labels;
  for (const GameObject* go : rigs->objects())
    if (const auto* h = go->GetComponent<Holder>()) labels.push_back(h->SlotLabel("Targets", 0));
  EXPECT_EQ(labels, (std::vector<std::string>{"the rig's own hub", ""}));
}

// Prefabs that include each other: the first turn of a cycle ends it, and a cycle is told once however
// often and wherever it is entered (one that includes itself: app.validate_names_a_prefab_cycle).
// Includes that multiply without a cycle stop at the limit of what one load may build.
TEST_F(SceneData, PrefabCyclesAndIncludesThatMultiplyEndInOneError) {
  const struct {
    const char* includes;
    const char* error;
  } cases[] = {
      {R"({"prefab": "CycleA"}, {"prefab": "CycleB"})",
       R"(CycleB.json: objects[1]: prefab "CycleA" includes itself: CycleA > CycleB > CycleA)"},
      {R"({"prefab": "Wide1"})", "more than 50000 objects and includes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.includes);
    std::vector<std::string> errors;
    EXPECT_EQ(
        SceneLoader::LoadFromText("Includes", std::string(R"({"objects": [)") + c.includes + "]}", errors),
        nullptr);
    ASSERT_EQ(errors.size(), 1u) << errors[0] << "\n" << errors.back();
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  }
}

TEST_F(SceneData, ARefusedSceneLeavesClassWideReferencesAlone) {
  ASSERT_TRUE(Engine::LoadScene("Good"));
  Holder::SharedRef = GameObject::Find("Hub");
  ASSERT_TRUE(Holder::SharedRef);
  EXPECT_FALSE(Engine::LoadScene("BadSettings"));
  EXPECT_EQ(Holder::SharedRef.get(), GameObject::Find("Hub"));
  EXPECT_EQ(Holder::Shared, 42);
  // A good scene's settings take effect when it is installed, references into its own objects included.
  std::vector<std::string> errors;
  auto next = SceneLoader::LoadFromText(
      "Next",
      R"({"objects": [{"name": "Anchor"}], "settings": {"Holder": {"SharedRef": "Anchor", "Shared": 5}}})",
      errors);
  ASSERT_NE(next, nullptr) << errors[0];
  EXPECT_EQ(Holder::Shared, 42) << "not before";
  Engine::InstallScene(next.release());
  EXPECT_EQ(Holder::Shared, 5);
  EXPECT_EQ(Holder::SharedRef.get(), GameObject::Find("Anchor"));
}

TEST_F(SceneData, APrefabOverrideRewritesAListOfReferences) {
  struct Case {
    const char* set;
    std::vector<const char*> want;  // paths, null for none
  };
  const Case cases[] = {
      {R"([null, "Player/Camera"])", {nullptr, "Player/Camera"}},
      {R"(["Player", "Player", "Hub", "Player/Camera", "Hub", "Player", "Hub"])",
       {"Player", "Player", "Hub", "Player/Camera", "Hub", "Player", "Hub"}},
      {R"([])", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    auto scene = SceneLoader::LoadFromText(
        "Rewrite",
        std::string(R"({"objects": [{"prefab": "Rig", "set": {"Hub#Holder.Targets": )") + c.set + "}}]}",
        errors);
    ASSERT_NE(scene, nullptr) << c.set << ": " << errors[0];
    Engine::InstallScene(scene.release());
    const auto& t = GameObject::Find("Hub")->GetComponent<Holder>()->Targets;
    ASSERT_EQ(t.size(), c.want.size()) << c.set;
    for (size_t i = 0; i < t.size(); ++i)
      EXPECT_EQ(t[i].get(), c.want[i] ? GameObject::Find(c.want[i]) : nullptr) << c.set << " [" << i << "]";
  }
}

// A level switches off a component of an included prefab by "enabled", as an object's own entry does.
TEST_F(SceneData, APrefabOverrideSwitchesAComponentOff) {
  std::vector<std::string> errors;
  auto scene = SceneLoader::LoadFromText(
      "Switch", R"({"objects": [{"prefab": "Rig", "set": {"Hub#Holder.enabled": false}}]})", errors);
  ASSERT_NE(scene, nullptr) << errors[0];
  Engine::InstallScene(scene.release());
  EXPECT_FALSE(GameObject::Find("Hub")->GetComponent<Holder>()->enabled());
}

TEST_F(SceneData, ANarrowEnumIsWrittenByItsOwnSize) {
  std::vector<std::string> errors;
  auto scene = SceneLoader::LoadFromText(
      "Narrow", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "Size": "High"}]}]})",
      errors);
  ASSERT_NE(scene, nullptr);
  Engine::InstallScene(scene.release());
  auto* h = GameObject::Find("A")->GetComponent<Holder>();
  EXPECT_EQ(h->Size, Tiny::High);
  EXPECT_EQ(h->AfterSize[0], 7);
  EXPECT_EQ(h->AfterSize[2], 7);
}

TEST_F(SceneData, LoadAtEndOfFrameHappensAfterTheFrame) {
  ASSERT_TRUE(Engine::LoadScene("Good"));
  Scene* first = Engine::ActiveScene();
  Engine::LoadSceneAtEndOfFrame("Good");
  EXPECT_EQ(Engine::ActiveScene(), first);
  Engine::RunFrame(0.1f);
  EXPECT_NE(Engine::ActiveScene(), first);
  EXPECT_TRUE(Engine::PendingSceneLoad().empty());
}

// Asks for a level from inside its Update, as a door might.
class Loader : public Component {
  TARNEL_COMPONENT(Loader, Component)
 public:
  void Update() override {
    Engine::LoadScene("Good");
    // Still alive: the old scene stays until the frame ends.
    gameObject()->SetName("still here");
  }
};
void Loader::Reflect(TypeBuilder<Loader>&) {}
TARNEL_IMPLEMENT(Loader, "Loader")

TEST_F(SceneData, LoadingFromInsideAFrameWaitsForItsEnd) {
  Engine::InstallScene(new Scene("Old"));
  GameObject::Create("Door")->AddComponent<Loader>();
  Engine::RunFrame(0.1f);
  EXPECT_EQ(Engine::ActiveScene()->name(), "Good");
}

}  // namespace

// Two copies of one prefab, the second renamed by its "set" (a child before its parent, and after the
// other overrides that still name them as the prefab does): each copy's references stay on its own parts.
TEST_F(SceneData, ARenamedPrefabCopyKeepsItsOwnReferences) {
  std::vector<std::string> errors;
  auto scene = SceneLoader::LoadFromText("Twice", R"({"objects": [
      {"prefab": "Rig"},
      {"prefab": "Rig", "set": {"Hub.name": "Hub2", "Player.name": "Player2", "Player/Camera.name": "Eye",
                                "Player.position": [5, 0, 0], "Hub#Holder.Angle": 3}}]})",
                                         errors);
  ASSERT_NE(scene, nullptr) << errors[0];
  Engine::InstallScene(scene.release());
  GameObject* second = GameObject::Find("Player2");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->transform()->position(), Vector3(5, 0, 0));
  EXPECT_NE(GameObject::Find("Player2/Eye"), nullptr);
  const auto& first = GameObject::Find("Hub")->GetComponent<Holder>()->Targets;
  const auto* hub2 = GameObject::Find("Hub2")->GetComponent<Holder>();
  EXPECT_EQ(hub2->Angle, 3);
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(hub2->Targets.size(), 2u);
  EXPECT_EQ(first[0].get(), GameObject::Find("Hub"));
  EXPECT_EQ(first[1].get(), GameObject::Find("Player"));
  EXPECT_EQ(hub2->Targets[0].get(), GameObject::Find("Hub2"));
  EXPECT_EQ(hub2->Targets[1].get(), second);
}
