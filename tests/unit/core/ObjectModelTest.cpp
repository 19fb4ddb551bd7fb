/*
 * Follows game objects through their whole life: creation, waking, frames, messages, copying and
 * destruction, with the type information behind them. The Recorder component is the probe: its
 * lifecycle calls leave lines such as "r.Awake" in Journal::lines, and its static hooks let a test
 * run code of its own inside those calls. Both are shared by all tests here that use the fixture,
 * which clears them. Destroy only marks things, so checks on what is gone come after
 * Engine::RunFrame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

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

// The names given here are how the engine reaches the members. Scene text sets fields by them, as
// the Hub level below does with label, Instantiate carries the fields over to a copy, and
// SendMessage looks up handlers by name and by the type of their argument.
void Recorder::Reflect(TypeBuilder<Recorder>& t) {
  t.Field("label", &Recorder::label);
  t.Field("target", &Recorder::target);
  t.Field("numbers", &Recorder::numbers);
  t.Handler("Ping", &Recorder::Ping);
  t.Handler("Add", &Recorder::Add);
  t.Handler("Scale", &Recorder::Scale);
  t.Handler("Say", &Recorder::Say);
  t.Handler("DestroySelf", &Recorder::DestroySelf);
  t.Handler("Act", &Recorder::Act);
}
TARNEL_IMPLEMENT(Recorder, "Recorder")
void Recorder::DestroySelf() {
  // The object outlives this call and goes at the end of the frame, so the handler can return into
  // a component that still exists.
  Destroy(gameObject());
}

void Entry::Reflect(TypeBuilder<Entry>& t) {
  t.Field("Name", &Entry::Name);
  t.Field("Count", &Entry::Count);
  t.Field("How", &Entry::How);
}
TARNEL_IMPLEMENT(Entry, "Entry")

void Holder::Reflect(TypeBuilder<Holder>& t) {
  // Mode is also the type of Entry's How field, so the names registered here serve both types.
  RegisterEnum<Mode>("Mode", {{"Off", Mode::Off}, {"Slow", Mode::Slow}, {"Fast", Mode::Fast}});
  RegisterEnum<Tiny>("Tiny", {{"Low", Tiny::Low}, {"Mid", Tiny::Mid}, {"High", Tiny::High}});
  t.Field("Angle", &Holder::Angle);
  t.Field("Speed", &Holder::Speed);
  t.Field("Offset", &Holder::Offset);
  t.Field("Tint", &Holder::Tint);
  t.Field("Slots", &Holder::Slots);
  t.Field("Entries", &Holder::Entries);
  t.Field("Other", &Holder::Other);
  t.Field("HandlerName", &Holder::HandlerName).flags = kFieldHandlerName;
  t.Field("Targets", &Holder::Targets);
  t.Field("ScriptCall", &Holder::ScriptCall).HandlerName("Script");
  t.Field("Size", &Holder::Size);
  // These last three are not plain per-object fields: two are class-wide and one is a property.
  // The tree dump further down leaves out both kinds when it compares a copy with its original.
  t.Static("Shared", &Holder::Shared);
  t.Static("SharedRef", &Holder::SharedRef);
  t.Property("Doubled", &Holder::Doubled);
}
TARNEL_IMPLEMENT(Holder, "Holder")

namespace {

// Collects the text of errors logged while it lives and ignores the other levels. The listener
// holds a pointer to this object, so the destructor has to remove it, and a copy would remove the
// listener of the one it was copied from.
struct ErrorCatcher {
  std::vector<std::string> errors;
  int id;
  ErrorCatcher() {
    id = Debug::AddListener([this](LogLevel l, std::string_view m) {
      // The message arrives as a view, so its text is copied into the list to outlast the call.
      if (l == LogLevel::Error) errors.emplace_back(m);
    });
  }
  ~ErrorCatcher() { Debug::RemoveListener(id); }
};

class ObjectModel : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    // Asking for the type registers it, so that scene text can name "Recorder" before a test has
    // made one.
    Recorder::StaticType();
    Holder::StaticType();
    Application::dataPath = TARNEL_TEST_FIXTURES "/data";
    Engine::InstallScene(new Scene("Test"));
    Journal::lines.clear();
  }
  void TearDown() override {
    // The hooks go before the reset: they may refer to locals of a test that has already returned,
    // and taking the scene down can still call into its components.
    Recorder::onAct = Recorder::onUpdate = Recorder::onAwake = Recorder::onDestroy = nullptr;
    EngineContext::Reset();
  }
};

TEST_F(ObjectModel, HandlesTestAbsentAfterDestroyAtEndOfFrame) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  Handle<GameObject> hg(go);
  Handle<Recorder> hr(r);
  // A handle that was not given an object tests false from the start, like one whose object has
  // gone.
  Handle<GameObject> never;
  EXPECT_FALSE(never);
  Destroy(go);
  EXPECT_TRUE(hg) << "destroy is deferred to the end of the frame";
  // The end of this frame carries out the destroy, and the component's handle empties along with
  // the one of its object.
  Engine::RunFrame(0.1f);
  EXPECT_FALSE(hg);
  EXPECT_FALSE(hr);
  EXPECT_EQ(GameObject::Find("A"), nullptr);
}

// A destroyed tree leaves the scene's list of objects, small (looked for object by object) or large
// (one pass over the list); the others keep their order.
TEST_F(ObjectModel, DestroyedTreesLeaveTheOthersInTheirOrder) {
  for (const int parts : {1, 30}) {
    Engine::InstallScene(new Scene("Order"));
    std::vector<GameObject*> kept;
    GameObject* doomed = nullptr;
    // The doomed object is the third of six and its parts are listed right behind it, so the
    // removal leaves a gap in the middle: O0, O1, O3, O4 and O5 must close up in that order.
    for (int i = 0; i < 6; ++i) {
      GameObject* go = GameObject::Create("O" + std::to_string(i));
      if (i == 2) {
        doomed = go;
        for (int k = 0; k < parts; ++k) GameObject::Create("Part")->transform()->SetParent(go->transform(), false);
      } else {
        kept.push_back(go);
      }
    }
    Destroy(doomed);
    Engine::RunFrame(0.1f);
    EXPECT_EQ(Engine::ActiveScene()->objects(), kept) << parts << " parts";
  }
}

TEST_F(ObjectModel, LevelLoadClearsHandlesKeptInClassWideState) {
  // Being static, this handle survives the change of scene, so it can only become empty if taking
  // down the old scene clears it.
  static Handle<GameObject> kept;
  kept = GameObject::Create("Player");
  EXPECT_TRUE(kept);
  Engine::InstallScene(new Scene("Next"));
  EXPECT_FALSE(kept);
}

// Two frames show that Start comes once, ahead of the first Update. The OnDisable line comes from
// SetActive(false), and destroying the inactive object afterwards must not add a second one.
TEST_F(ObjectModel, LifecycleOrder) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  Engine::RunFrame(0.1f);
  Engine::RunFrame(0.1f);
  go->SetActive(false);
  Destroy(go);
  Engine::RunFrame(0.1f);
  const std::vector<std::string> want{"r.Awake",  "r.OnEnable",   "r.Start",     "r.Update",   "r.LateUpdate",
                                      "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"};
  EXPECT_EQ(Journal::lines, want);
}

TEST_F(ObjectModel, InactiveObjectWakesOnFirstActivationAndGetsNoUpdates) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C");
  child->transform()->SetParent(parent->transform());
  parent->SetActive(false);
  // The child itself was not switched off, but its parent was, and that is enough to hold back
  // Awake. Activating the parent then brings the whole sequence, still in its usual order.
  auto* r = child->AddComponent<Recorder>();
  r->label = "c";
  Engine::RunFrame(0.1f);
  EXPECT_TRUE(Journal::lines.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  Engine::RunFrame(0.1f);
  const std::vector<std::string> want{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"};
  EXPECT_EQ(Journal::lines, want);
}

TEST_F(ObjectModel, DisabledComponentIsWokenButNotEnabledUntilEnabled) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  r->SetEnabled(false);
  // Adding a component to an active object wakes and enables it at once. Those lines are thrown
  // away here, so what follows shows the disabled frame and the second OnEnable; Start has not run
  // yet and comes then.
  Journal::lines.clear();
  Engine::RunFrame(0.1f);
  EXPECT_TRUE(Journal::lines.empty());
  r->SetEnabled(true);
  Engine::RunFrame(0.1f);
  EXPECT_EQ(Journal::lines, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

// Ping adds 1 to hits and Add adds its argument, so 1 + 5 = 6. The last Ping goes to an inactive
// object and leaves the 6 as it is, while the disabled component b gets its messages.
TEST_F(ObjectModel, MessagesReachEveryComponentIncludingDisabledButNotInactiveObjects) {
  GameObject* go = GameObject::Create("A");
  auto* a = go->AddComponent<Recorder>();
  auto* b = go->AddComponent<Recorder>();
  b->SetEnabled(false);
  go->SendMessage("Ping");
  EXPECT_EQ(a->hits, 1);
  EXPECT_EQ(b->hits, 1);
  go->SendMessage("Add", 5);
  EXPECT_EQ(a->hits, 6);
  go->SendMessage("Scale", 3);  // an int reaches a float handler
  EXPECT_FLOAT_EQ(a->lastFloat, 3.f);
  go->SendMessage("Say", std::string("hi"));
  EXPECT_EQ(b->lastText, "hi");
  go->SetActive(false);
  go->SendMessage("Ping");
  EXPECT_EQ(a->hits, 6);
}

TEST_F(ObjectModel, MissingReceiverIsAnErrorOnlyWhenRequired) {
  GameObject* go = GameObject::Create("Lonely");
  ErrorCatcher catcher;
  go->SendMessage("NobodyHasThis", {}, false);
  EXPECT_TRUE(catcher.errors.empty());
  go->SendMessage("NobodyHasThis", {}, true);
  ASSERT_EQ(catcher.errors.size(), 1u);
  EXPECT_NE(catcher.errors[0].find("NobodyHasThis"), std::string::npos);
  EXPECT_NE(catcher.errors[0].find("Lonely"), std::string::npos);
  go->AddComponent<Recorder>();
  // This one finds its handler and logs nothing. The next line has the right name but an argument
  // that Say cannot take, which counts as no receiver and brings the total to two.
  go->SendMessage("Ping", {}, true);
  go->SendMessage("Say", 3, true);  // no handler takes an int
  EXPECT_EQ(catcher.errors.size(), 2u);
}

TEST_F(ObjectModel, BroadcastGoesDownSkippingInactiveBranches) {
  GameObject* root = GameObject::Create("Root");
  GameObject* on = GameObject::Create("On");
  GameObject* off = GameObject::Create("Off");
  GameObject* deep = GameObject::Create("Deep");
  on->transform()->SetParent(root->transform());
  off->transform()->SetParent(root->transform());
  // Deep is active itself but hangs below Off, so the walk must stop at Off and not go on to its
  // children.
  deep->transform()->SetParent(off->transform());
  auto* r0 = root->AddComponent<Recorder>();
  auto* r1 = on->AddComponent<Recorder>();
  auto* r2 = deep->AddComponent<Recorder>();
  off->SetActive(false);
  root->BroadcastMessage("Ping");
  EXPECT_EQ(r0->hits + r1->hits, 2);
  EXPECT_EQ(r2->hits, 0);
}

// What a handler may do while the engine walks the scene: from a send outside the frame (the console's
// send and call), from a send inside Update, and from Update itself. Nothing it does may pull the scene out
// from under the walk; each effect shows at its own time.
TEST_F(ObjectModel, WhatAHandlerDoesDuringASendOrUpdate) {
  struct Case {
    const char* what;
    std::function<void(Recorder&)> act;
    std::function<void(GameObject* a)> check;  // after the frame
  };
  const Case cases[] = {
      {"destroys itself",
       [](Recorder& r) {
         // The message reaches both Recorders, so the same object is marked for destruction twice
         // in one frame. The count of three stands for the transform and the two Recorders, still
         // in place after the call.
         Destroy(r.gameObject());
         EXPECT_EQ(r.gameObject()->components().size(), 3u) << "destroys wait for the frame's end";
       },
       [](GameObject*) { EXPECT_EQ(GameObject::Find("A"), nullptr); }},
      {"adds a component",
       [](Recorder& r) {
         // Without this check the second Recorder would add one too, and the count of four below
         // would be wrong.
         if (r.label != "r") return;
         r.gameObject()->AddComponent<Recorder>()->label = "added";
       },
       [](GameObject* a) {
         ASSERT_EQ(a->components().size(), 4u);
         EXPECT_EQ(static_cast<Recorder*>(a->components()[3])->label, "added");
         // The new component wakes inside AddComponent, before its label is changed, so it signs
         // as "r" like the first two. Waking it later would leave a line "added.Awake" instead.
         EXPECT_EQ(std::count(Journal::lines.begin(), Journal::lines.end(), "r.Awake"), 3)
             << "it woke at once";
       }},
      {"destroys the other component",
       [](Recorder& r) {
         // Walking the list while destroying from it works because Destroy leaves the list alone
         // until the frame ends. Each Recorder marks the other, so both go and the transform
         // remains.
         for (Component* c : r.gameObject()->components())
           if (c != &r && c != r.transform()) Destroy(c);
       },
       [](GameObject* a) { EXPECT_EQ(a->components().size(), 1u) << "both asked each other away"; }},
      {"loads a level", [](Recorder&) { Engine::LoadScene("Good"); },
       [](GameObject*) { EXPECT_EQ(Engine::ActiveScene()->name(), "Good"); }},
      {"instantiates its object",
       [](Recorder& r) {
         // The second Recorder does nothing, so one message makes one copy.
         if (r.label == "r") Instantiate(r.gameObject())->SetName("Copy");
       },
       [](GameObject*) { EXPECT_NE(GameObject::Find("Copy"), nullptr); }},
  };
  // The three points at which an action can strike; each of the five cases runs at each of them,
  // in a new scene.
  enum When { DuringASend, DuringASendInUpdate, DuringUpdate };
  for (const Case& c : cases) {
    for (When when : {DuringASend, DuringASendInUpdate, DuringUpdate}) {
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(when));
      Engine::InstallScene(new Scene("Test"));
      Journal::lines.clear();
      GameObject* a = GameObject::Create("A");
      a->AddComponent<Recorder>();
      a->AddComponent<Recorder>()->label = "second";
      // The action may destroy the object or replace the whole scene. The handle then hands null
      // to the check, where the plain pointer would dangle.
      Handle<GameObject> keep(a);
      Recorder::onAct = c.act;
      Recorder::onUpdate = nullptr;
      // Gets Awake, OnEnable and Start out of the way, with no update hook set, so the action
      // meets components that are already running.
      Engine::RunFrame(0.1f);  // started
      if (when == DuringASend) {
        a->SendMessage("Act");
      } else if (when == DuringASendInUpdate) {
        Recorder::onUpdate = [](Recorder& r) {
          // Only the first Recorder sends, but the message reaches both, as it does with a send
          // from outside.
          if (r.label == "r") r.gameObject()->SendMessage("Act");
        };
      } else {
        Recorder::onUpdate = c.act;
        Recorder::onAct = nullptr;
      }
      Engine::RunFrame(0.1f);
      // The hooks are cleared after one frame so that the action does not repeat in the next,
      // which gives what it started time to take effect.
      Recorder::onUpdate = nullptr;
      Recorder::onAct = nullptr;
      Engine::RunFrame(0.1f);
      c.check(keep.get());
    }
  }
}

TEST_F(ObjectModel, ALevelLoadedFromAwakeWaitsUntilTheWakingLevelIsAwake) {
  std::vector<std::string> errors;
  auto scene = SceneLoader::LoadFromText(
      "Hub", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "a"}]},
                             {"name": "B", "components": [{"type": "Recorder", "label": "b"}]}]})",
      errors);
  ASSERT_NE(scene, nullptr);
  // The hook is set before the scene goes in, because InstallScene is what wakes the objects. The
  // load is asked for by the first object, while B still sleeps.
  Recorder::onAwake = [](Recorder& r) {
    if (r.label == "a") Engine::LoadScene("Good");
  };
  // The scene is handed over as a raw pointer and no longer belongs to this test, which goes on
  // through Engine::ActiveScene().
  Engine::InstallScene(scene.release());
  Recorder::onAwake = nullptr;
  ASSERT_NE(Engine::ActiveScene(), nullptr);
  EXPECT_EQ(Engine::ActiveScene()->name(), "Good");
  EXPECT_NE(std::find(Journal::lines.begin(), Journal::lines.end(), "b.Awake"), Journal::lines.end())
      << "the first level finished waking before it went";
}

// A level whose Awake loads the level again: the loads follow one another, never one inside the other,
// and the chain stops at its limit with one error while the last copy plays on.
TEST_F(ObjectModel, ALevelThatLoadsItselfFromAwakeStopsAtTheChainLimit) {
  ErrorCatcher log;
  int loads = 0;
  Recorder::onAwake = [&loads](Recorder& r) {
    // Recorders with these labels are passed over, so that they neither add to the count nor ask
    // for a load of their own.
    if (r.label == "sleeper" || r.label == "quiet") return;
    ++loads;
    Engine::LoadScene("Good");
  };
  Engine::LoadScene("Good");
  // With the hook gone, the load at the end of the test does not start another chain.
  Recorder::onAwake = nullptr;
  ASSERT_NE(Engine::ActiveScene(), nullptr);
  EXPECT_EQ(Engine::ActiveScene()->name(), "Good");
  // The count goes up before the load is asked for, so the seventeenth Awake still counts although
  // its own request is the one refused.
  EXPECT_EQ(loads, 17) << "the first load and sixteen chained ones";
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("levels keep loading levels"), std::string::npos) << log.errors[0];
  EXPECT_TRUE(Engine::PendingSceneLoad().empty());
  EXPECT_TRUE(Engine::LoadScene("Good")) << "a later load is a plain one again";
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(ObjectModel, DestroyingAComponentAndOnDestroyCascades) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  GameObject* c = GameObject::Create("C");
  c->transform()->SetParent(b->transform());
  auto* ra = a->AddComponent<Recorder>();
  ra->label = "a";
  b->AddComponent<Recorder>()->label = "b";
  c->AddComponent<Recorder>()->label = "c";
  Engine::RunFrame(0.1f);
  Journal::lines.clear();
  // a's OnDestroy takes B (and C below it) along, in the same end-of-frame pass.
  Recorder::onDestroy = [](Recorder& r) {
    // This asks for B while the pass that destroys a is already under way, so the pass has to take
    // up objects added to it as it goes.
    if (r.label == "a") Destroy(GameObject::Find("B"));
  };
  Handle<Recorder> hra(ra);
  Destroy(ra);
  EXPECT_TRUE(hra) << "a component goes at the frame's end too";
  Engine::RunFrame(0.1f);
  EXPECT_FALSE(hra);
  EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(a->components().size(), 1u) << "the object stays with its transform";
  EXPECT_EQ(GameObject::Find("B"), nullptr);
  EXPECT_EQ(GameObject::Find("C"), nullptr);
  // Within a tree, OnDisable runs through all its parts before the first OnDestroy, with parents
  // ahead of children: b and c are both disabled before b is destroyed.
  const std::vector<std::string> tail{"a.OnDisable", "a.OnDestroy", "b.OnDisable",
                                      "c.OnDisable", "b.OnDestroy", "c.OnDestroy"};
  ASSERT_GE(Journal::lines.size(), tail.size());
  // Only the end of the journal is compared, since the same frame may write update lines before
  // the destroys begin.
  EXPECT_EQ(
      std::vector<std::string>(Journal::lines.end() - static_cast<long>(tail.size()), Journal::lines.end()),
      tail);
  Journal::lines.clear();
  // A further frame must stay silent: the Recorders are gone and nothing may be destroyed a second
  // time.
  Engine::RunFrame(0.1f);
  EXPECT_TRUE(Journal::lines.empty());
}

TEST_F(ObjectModel, SetParentRefusesACycle) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  GameObject* c = GameObject::Create("C");
  ASSERT_TRUE(b->transform()->SetParent(a->transform()));
  ASSERT_TRUE(c->transform()->SetParent(b->transform()));
  // A refused call returns false and leaves the tree as it was, which the parent and the path
  // below confirm.
  EXPECT_FALSE(a->transform()->SetParent(c->transform())) << "below itself";
  EXPECT_FALSE(a->transform()->SetParent(a->transform())) << "itself";
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_EQ(c->Path(), "A/B/C");
  // Once C is cut loose from B, it is no longer below A, so A may go under it and takes B along:
  // A/B/C becomes C/A/B.
  EXPECT_TRUE(c->transform()->SetParent(nullptr));
  EXPECT_TRUE(a->transform()->SetParent(c->transform()));
  EXPECT_EQ(b->Path(), "C/A/B");
}

class Twin : public Component {
  TARNEL_COMPONENT(Twin, Component)
};
void Twin::Reflect(TypeBuilder<Twin>&) {}
// Registers a different class under the name that Recorder already has, to cause the clash tested
// below.
TARNEL_IMPLEMENT(Twin, "Recorder")

// The game refuses to start on a clash (RegisterAllTypes is false); the registry itself keeps going.
TEST(TypeNames, ASecondTypeOfOneNameIsRefusedAndReported) {
  Debug::SetConsoleOutput(false);
  ErrorCatcher log;
  // Recorder is asked for first so that it owns the name. The clash is logged when Twin's type is
  // first asked for, so the catcher must be listening by then.
  const TypeInfo& first = Recorder::StaticType();
  Twin::StaticType();
  EXPECT_EQ(TypeRegistry::Find("Recorder"), &first) << "the first keeps the name";
  const auto& clashes = TypeRegistry::Clashes();
  EXPECT_NE(std::find(clashes.begin(), clashes.end(), "Recorder"), clashes.end());
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_EQ(log.errors[0], "two types are registered as \"Recorder\"");
}

TEST_F(ObjectModel, OnlyComponentsWithFrameWorkAreWalked) {
  // The mask tells which per-frame calls a type has work for. Awake and OnDestroy are not part of
  // it, and a mask of 0 keeps a type such as Holder out of the frame walk.
  EXPECT_EQ(Recorder::StaticType().frameHooks, kHookStart | kHookUpdate | kHookLateUpdate);
  EXPECT_EQ(Holder::StaticType().frameHooks, 0);
}

TEST_F(ObjectModel, FindByNamePathAndTag) {
  GameObject* a = GameObject::Create("Bunker");
  GameObject* b = GameObject::Create("Doors");
  GameObject* c = GameObject::Create("Door1");
  b->transform()->SetParent(a->transform());
  c->transform()->SetParent(b->transform());
  std::vector<GameObject*> tagged;
  for (int i = 0; i < 5; ++i) {
    GameObject* m = GameObject::Create("M" + std::to_string(i));
    m->SetTag("Monster");
    tagged.push_back(m);
  }
  // One in the middle is switched off to show that the search by tag passes over it and keeps the
  // others in order.
  tagged[2]->SetActive(false);
  EXPECT_EQ(GameObject::Find("Bunker/Doors/Door1"), c);
  EXPECT_EQ(GameObject::Find("Door1"), c);
  // A bare name is found at any depth, but a path has to begin at an object without a parent, and
  // Doors lies below Bunker.
  EXPECT_EQ(GameObject::Find("Doors/Door1"), nullptr);
  EXPECT_EQ(c->Path(), "Bunker/Doors/Door1");
  EXPECT_EQ(GameObject::FindWithTag("Monster"), tagged[0]);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Monster"),
            (std::vector<GameObject*>{tagged[0], tagged[1], tagged[3], tagged[4]}));
}

TEST_F(ObjectModel, InstantiateCopiesComponentsChildrenAndWakesAtOnce) {
  GameObject* orig = GameObject::Create("Enemy");
  GameObject* kid = GameObject::Create("Eye");
  kid->transform()->SetParent(orig->transform());
  auto* r = orig->AddComponent<Recorder>();
  r->label = "orig";
  r->numbers = {1, 2, 3};
  r->target = kid;
  Journal::lines.clear();
  GameObject* copy = Instantiate(orig, Vector3(5, 0, 0), Quaternion(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  // No frame has run, so the copy woke inside Instantiate. Its lines carry "orig", which means the
  // fields were copied before Awake; a component that woke first would have signed with its
  // default label.
  EXPECT_EQ(Journal::lines, (std::vector<std::string>{"orig.Awake", "orig.OnEnable"}));
  auto* rc = copy->GetComponent<Recorder>();
  ASSERT_NE(rc, nullptr);
  EXPECT_NE(rc, r);
  EXPECT_EQ(rc->numbers, r->numbers);
  EXPECT_EQ(copy->transform()->childCount(), 1);
  EXPECT_EQ(rc->target.get(), copy->transform()->GetChild(0)->gameObject())
      << "inner references follow the copy";
  EXPECT_FLOAT_EQ(copy->transform()->position().x, 5.f);
}

// The field copy against the slow reference (written out as scene data and read back): the same tree,
// the same values, inner references on the copy's own parts and outer ones where the original points.
TEST_F(ObjectModel, InstantiateMatchesTheRoundTripThroughSceneData) {
  GameObject* outside = GameObject::Create("Outside");
  GameObject* orig = GameObject::Create("Enemy");
  orig->SetTag("Monster");
  orig->SetLayer(5);
  GameObject* eye = GameObject::Create("Eye");
  eye->transform()->SetParent(orig->transform());
  eye->transform()->SetLocalPosition(Vector3(0, 1.5f, 0.25f));
  GameObject* sleeper = GameObject::Create("Sleeper");
  sleeper->transform()->SetParent(orig->transform());
  sleeper->SetActive(false);
  auto* r = orig->AddComponent<Recorder>();
  r->label = "orig";
  r->numbers = {4, 5};
  r->target = eye;
  auto* h = eye->AddComponent<Holder>();
  h->Angle = 33;
  // Covers each kind of reference in one list: the root of the tree, an object outside it, the
  // holder's own object and an empty entry.
  h->Targets = {orig, outside, eye, nullptr};
  h->Entries = {Entry{"key", 2, Mode::Slow}};
  h->Other = r;
  h->Size = Tiny::High;
  h->SetEnabled(false);
  // Writes a tree as text, one line for each object and one for each component with its field
  // values. Children come off the stack last first, which does no harm because both trees are
  // walked the same way.
  auto describe = [](GameObject* root) {
    std::string out;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* go = stack.back();
      stack.pop_back();
      out += go->Path() + " " + go->tag() + " " + std::to_string(go->layer()) + (go->activeSelf() ? " on" : " off");
      const Vector3 p = go->transform()->localPosition();
      out += " " + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "\n";
      for (Component* c : go->components()) {
        out += "  " + c->GetType().name + (c->enabled() ? "" : " (disabled)");
        // Class-wide fields and properties are left out, as they are no stored values of the
        // single object.
        for (const FieldInfo& f : c->GetType().fields)
          if (!f.IsStatic() && !f.IsProperty()) out += " " + f.name + "=" + f.codec->Write(f.Resolve(c)).dump();
        out += "\n";
      }
      for (Transform* t : go->transform()->children()) stack.push_back(t->gameObject());
    }
    return out;
  };
  GameObject* copy = Instantiate(orig);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(describe(copy), describe(orig));
  // The texts match even though inner references point at different objects, so they cannot show
  // which tree a reference leads to. The pointers are therefore checked one by one.
  auto* rc = copy->GetComponent<Recorder>();
  auto* hc = copy->transform()->GetChild(0)->gameObject()->GetComponent<Holder>();
  EXPECT_EQ(rc->target.get(), hc->gameObject());
  EXPECT_EQ(hc->Other.get(), rc);
  EXPECT_EQ(hc->Targets[0].get(), copy);
  EXPECT_EQ(hc->Targets[1].get(), outside) << "outside the tree: where the original points";
  EXPECT_EQ(hc->Targets[2].get(), hc->gameObject());
  EXPECT_FALSE(hc->Targets[3]);
  EXPECT_FALSE(copy->transform()->GetChild(1)->gameObject()->activeInHierarchy());
}

TEST_F(ObjectModel, TransformHierarchyAndEulerRange) {
  GameObject* p = GameObject::Create("P");
  GameObject* c = GameObject::Create("C");
  p->transform()->SetPosition(Vector3(10, 0, 0));
  p->transform()->SetEulerAngles(Vector3(0, 90, 0));
  c->transform()->SetParent(p->transform(), false);
  c->transform()->SetLocalPosition(Vector3(0, 0, 1));
  // A yaw of 90 degrees turns the parent's forward to world +X, so one unit ahead of a parent at x
  // 10 is x 11, z 0.
  const Vector3 w = c->transform()->position();
  EXPECT_NEAR(w.x, 11, 1e-4);
  EXPECT_NEAR(w.z, 0, 1e-4);
  p->transform()->SetEulerAngles(Vector3(-30, -90, 400));
  // Angles read back within 0 to 360: -30 becomes 330, -90 becomes 270 and 400 becomes 40.
  const Vector3 e = p->transform()->eulerAngles();
  EXPECT_NEAR(e.x, 330, 1e-3);
  EXPECT_NEAR(e.y, 270, 1e-3);
  EXPECT_NEAR(e.z, 40, 1e-3);
  // The stamp is taken after the earlier moves, so the rise below can only come from moving the
  // parent; the child itself is not touched.
  const uint64_t before = c->transform()->changeStamp();
  p->transform()->Translate(Vector3(1, 0, 0), true);
  EXPECT_GT(c->transform()->changeStamp(), before) << "a parent's move changes the child";
}

}  // namespace
