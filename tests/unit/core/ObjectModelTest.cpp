#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

using namespace engine;

void Recorder::Reflect(TypeBuilder<Recorder>& t) {
  t.Field("label", &Recorder::label);
  t.Field("target", &Recorder::target);
  t.Field("numbers", &Recorder::numbers);
  t.Handler("Ping", &Recorder::Ping);
  t.Handler("Add", &Recorder::Add);
  t.Handler("Scale", &Recorder::Scale);
  t.Handler("Say", &Recorder::Say);
  t.Handler("DestroySelf", &Recorder::DestroySelf);
}
TARNEL_IMPLEMENT(Recorder, "Recorder")
void Recorder::DestroySelf() {
  Destroy(gameObject());
}

void Entry::Reflect(TypeBuilder<Entry>& t) {
  t.Field("Name", &Entry::Name);
  t.Field("Count", &Entry::Count);
  t.Field("How", &Entry::How);
}
TARNEL_IMPLEMENT(Entry, "Entry")

void Holder::Reflect(TypeBuilder<Holder>& t) {
  RegisterEnum<Mode>("Mode", {{"Off", Mode::Off}, {"Slow", Mode::Slow}, {"Fast", Mode::Fast}});
  t.Field("Angle", &Holder::Angle);
  t.Field("Speed", &Holder::Speed);
  t.Field("Offset", &Holder::Offset);
  t.Field("Tint", &Holder::Tint);
  t.Field("Slots", &Holder::Slots);
  t.Field("Entries", &Holder::Entries);
  t.Field("Other", &Holder::Other);
  t.Field("HandlerName", &Holder::HandlerName).flags = kFieldHandlerName;
  t.Static("Shared", &Holder::Shared);
  t.Property("Doubled", &Holder::Doubled);
}
TARNEL_IMPLEMENT(Holder, "Holder")

namespace {

struct ErrorCatcher {
  std::vector<std::string> errors;
  int id;
  ErrorCatcher() {
    id = Debug::AddListener([this](LogLevel l, std::string_view m) {
      if (l == LogLevel::Error) errors.emplace_back(m);
    });
  }
  ~ErrorCatcher() { Debug::RemoveListener(id); }
};

class ObjectModel : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    Recorder::StaticType();
    Holder::StaticType();
    Engine::InstallScene(new Scene("Test"));
    Journal::lines.clear();
  }
  void TearDown() override { Engine::InstallScene(nullptr); }
};

TEST_F(ObjectModel, HandlesTestAbsentAfterDestroyAtEndOfFrame) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  Handle<GameObject> hg(go);
  Handle<Recorder> hr(r);
  Handle<GameObject> never;
  EXPECT_FALSE(never);
  Destroy(go);
  EXPECT_TRUE(hg) << "destroy is deferred to the end of the frame";
  Engine::RunFrame(0.1f);
  EXPECT_FALSE(hg);
  EXPECT_FALSE(hr);
  EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(ObjectModel, LevelLoadClearsHandlesKeptInClassWideState) {
  static Handle<GameObject> kept;
  kept = GameObject::Create("Player");
  EXPECT_TRUE(kept);
  Engine::InstallScene(new Scene("Next"));
  EXPECT_FALSE(kept);
}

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
  Journal::lines.clear();
  Engine::RunFrame(0.1f);
  EXPECT_TRUE(Journal::lines.empty());
  r->SetEnabled(true);
  Engine::RunFrame(0.1f);
  EXPECT_EQ(Journal::lines, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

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
  deep->transform()->SetParent(off->transform());
  auto* r0 = root->AddComponent<Recorder>();
  auto* r1 = on->AddComponent<Recorder>();
  auto* r2 = deep->AddComponent<Recorder>();
  off->SetActive(false);
  root->BroadcastMessage("Ping");
  EXPECT_EQ(r0->hits + r1->hits, 2);
  EXPECT_EQ(r2->hits, 0);
}

TEST_F(ObjectModel, HandlerMayDestroyDuringDelivery) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  auto* second = go->AddComponent<Recorder>();
  go->SendMessage("DestroySelf");
  EXPECT_EQ(second->hits, 0);
  Engine::RunFrame(0.1f);
  EXPECT_EQ(GameObject::Find("A"), nullptr);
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
  tagged[2]->SetActive(false);
  EXPECT_EQ(GameObject::Find("Bunker/Doors/Door1"), c);
  EXPECT_EQ(GameObject::Find("Door1"), c);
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

TEST_F(ObjectModel, TransformHierarchyAndEulerRange) {
  GameObject* p = GameObject::Create("P");
  GameObject* c = GameObject::Create("C");
  p->transform()->SetPosition(Vector3(10, 0, 0));
  p->transform()->SetEulerAngles(Vector3(0, 90, 0));
  c->transform()->SetParent(p->transform(), false);
  c->transform()->SetLocalPosition(Vector3(0, 0, 1));
  const Vector3 w = c->transform()->position();
  EXPECT_NEAR(w.x, 11, 1e-4);
  EXPECT_NEAR(w.z, 0, 1e-4);
  p->transform()->SetEulerAngles(Vector3(-30, -90, 400));
  const Vector3 e = p->transform()->eulerAngles();
  EXPECT_NEAR(e.x, 330, 1e-3);
  EXPECT_NEAR(e.y, 270, 1e-3);
  EXPECT_NEAR(e.z, 40, 1e-3);
  const uint64_t before = c->transform()->changeStamp();
  p->transform()->Translate(Vector3(1, 0, 0), true);
  EXPECT_GT(c->transform()->changeStamp(), before) << "a parent's move changes the child";
}

}  // namespace
