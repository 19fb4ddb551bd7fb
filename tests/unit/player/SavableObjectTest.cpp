// Movable objects that keep their place across levels and saved games, and the carry on a joint to the
// camera's body: the take delay, the release, and a carried crate torn off by a wall.
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Interactor.h"
#include "game/player/SavableObject.h"
#include "tests/unit/player/PlayerFixture.h"

using namespace engine;

namespace {

class SavedObjects : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    GameStat::AllSavedObjectName.fill("");
    Interactor::TakenObject = nullptr;
    Interactor::ObjectTaken = false;
  }
  // A yard with a floor, the camera's hand body, and a crate on the floor at x = 0.
  void Yard(const char* level, bool withCrate = true) {
    Engine::InstallScene(new Scene(level));
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    Camera* eye = Eye();
    eye->transform()->SetPosition({0, 1.5f, -1.5f});
    hand = eye->gameObject()->AddComponent<Rigidbody>();
    hand->isKinematic = true;
    hand->useGravity = false;
    crate = nullptr;
    if (!withCrate) return;
    GameObject* go = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    go->AddComponent<Rigidbody>()->mass = 5;
    crate = go->AddComponent<SavableObject>();
  }
  // Moves the camera (and what it carries) to x over the given frames.
  void CarryTo(float x, int frames) {
    const Vector3 from = hand->transform()->position();
    for (int f = 1; f <= frames; ++f) {
      hand->transform()->SetPosition({from.x + (x - from.x) * f / frames, from.y, from.z});
      Frames(1);
    }
  }
  Rigidbody* hand = nullptr;
  SavableObject* crate = nullptr;
};

TEST_F(SavedObjects, SlotsAreTakenFromTheTopAndSharedByName) {
  Yard("Yard");
  GameObject* barrel = Box("Barrel", {3, 0.5f, 0}, {1, 1, 1});
  auto* b = barrel->AddComponent<SavableObject>();
  GameObject* twin = Box("Barrel", {6, 0.5f, 0}, {1, 1, 1});
  auto* t = twin->AddComponent<SavableObject>();
  Frames(1);
  EXPECT_EQ(crate->ThisID, 99);
  EXPECT_EQ(b->ThisID, 98);
  EXPECT_EQ(t->ThisID, 98) << "one name, one slot";
  EXPECT_NEAR(glm::length(twin->transform()->position() - barrel->transform()->position()), 0, 1e-3f)
      << "both stand at the slot's place";
  EXPECT_EQ(GameStat::AllSavedObjectName[99], "Crate");
  EXPECT_EQ(GameStat::AllSavedHP[99], 100);

  // A full table leaves a new name unregistered.
  GameStat::AllSavedObjectName.fill("Taken");
  auto* late = Box("Late", {9, 0.5f, 0}, {1, 1, 1})->AddComponent<SavableObject>();
  Frames(1);
  EXPECT_EQ(late->ThisID, -1);
}

TEST_F(SavedObjects, ACarriedCrateStaysWhereItWasLeftAcrossLevelsAndSaves) {
  Yard("Yard");
  Frames(2);
  crate->Take();
  EXPECT_FALSE(Interactor::ObjectTaken) << "a take within the first second is ignored";
  Frames(60);
  crate->Take();
  ASSERT_TRUE(Interactor::ObjectTaken);
  EXPECT_EQ(Interactor::TakenObject.get(), crate->gameObject());
  ASSERT_TRUE(crate->TakenJoint);
  EXPECT_FLOAT_EQ(crate->TakenJoint->breakForce, 5 * 4000.f);
  CarryTo(4, 80);
  EXPECT_NEAR(crate->transform()->position().x, 4, 0.2f) << "carried along";
  crate->Take();
  EXPECT_FALSE(Interactor::ObjectTaken);
  Frames(90);  // it falls and settles
  EXPECT_FALSE(crate->TakenJoint) << "the joint let go";
  const Vector3 left = crate->transform()->position();
  EXPECT_NEAR(left.y, 0.5f, 0.05f);
  EXPECT_NEAR(left.x, 4, 0.3f);

  Yard("Elsewhere", false);
  Frames(5);
  Yard("Yard");
  Frames(1);
  EXPECT_EQ(crate->ThisID, 99);
  EXPECT_NEAR(glm::length(crate->transform()->position() - left), 0, 0.05f) << "where it was left";

  // Through the saved game: the tables are written and read back.
  crate->ObjectHP = 40;
  Frames(1);
  GameStat::BuildSaveText();
  const std::string saved = GameStat::SaveFileText;
  GameStat::AllSavedObjectName.fill("");
  GameStat::AllSavedObjectPosition.fill({0, 0, 0});
  GameStat::AllSavedHP.fill(0);
  ASSERT_TRUE(GameStat::ReadSaveText(saved));
  Yard("Yard");
  Frames(1);
  EXPECT_EQ(crate->ThisID, 99);
  EXPECT_EQ(crate->ObjectHP, 40);
  EXPECT_NEAR(glm::length(crate->transform()->position() - left), 0, 0.05f);
}

TEST_F(SavedObjects, AWallTearsACarriedCrateOff) {
  Yard("Yard");
  Box("Wall", {3, 1.5f, 0}, {0.5f, 3, 6});
  Frames(61);
  crate->Take();
  ASSERT_TRUE(Interactor::ObjectTaken);
  CarryTo(8, 40);  // the camera goes on through the wall, the crate cannot
  EXPECT_FALSE(Interactor::ObjectTaken) << "the broken carry is over";
  EXPECT_FALSE(Interactor::TakenObject);
  EXPECT_LT(crate->transform()->position().x, 3);
  Frames(61);
  crate->Take();
  EXPECT_TRUE(Interactor::ObjectTaken) << "and it can be picked up again";
}

}  // namespace
