/*
 * Stands a first-person player on a physics floor and checks falls, speeds, regeneration,
 * crouching, the torch, damage, pushing and held objects. SetUp builds the rig and binds it to the
 * hub, then lets it settle; tests change fields, send messages or inject keys and run frames to
 * see the result. Health, water and food live in static GameStat fields, while the held item and
 * its grab point are static in FPSPlayer. The speed and fall damage rules are pure static
 * functions, checked with tables of cases.
 */
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "game/player/FPSPlayer.h"
#include "tests/unit/player/PlayerFixture.h"

using namespace engine;

namespace {

class Player : public PlayerTest {
 protected:
  // The order matters: FPSPlayer looks for its torch below the hub's camera as soon as it is
  // added, so the camera has to be bound and parented by then. The floor's top lies at y = 0, half
  // its thickness above its centre.
  void SetUp() override {
    PlayerTest::SetUp();
    Box("Floor", {0, -0.5f, 0}, {60, 1, 60});
    body = GameObject::Create("FPSController");
    body->transform()->SetPosition({0, 1, 0});
    cc = body->AddComponent<CharacterController>();
    TarnelCore::Player = body;
    TarnelCore::PlayerT = body->transform();
    TarnelCore::CharContrloller = cc;
    Camera* cam = Eye();
    cam->transform()->SetParent(body->transform(), false);
    cam->transform()->SetLocalPosition({0, 0.7f, 0});
    player = body->AddComponent<FPSPlayer>();
    Frames(10);  // settle on the floor
  }
  GameObject* body = nullptr;
  CharacterController* cc = nullptr;
  FPSPlayer* player = nullptr;
};

TEST_F(Player, FallDamageRoundsHalvesToEven) {
  struct Case {
    float counter, damage;
  };
  // The damage is 5 times the counter with halves going to the even number, and 3.49 still costs
  // nothing. 3.5 gives 17.5 and so 18, 4.5 gives 22.5 and so 22, 5.5 gives 27.5 and so 28.
  for (const Case c :
       {Case{3.2f, 0}, Case{3.49f, 0}, Case{3.5f, 18}, Case{4, 20}, Case{4.5f, 22}, Case{5.5f, 28}})
    EXPECT_EQ(FPSPlayer::FallDamage(c.counter), c.damage) << c.counter;
  // The player already stands on the floor, so the next frame counts as the landing: 100 - 22 =
  // 78, and the counter is cleared.
  player->FallingTime = 4.5f;
  Frames(1);
  EXPECT_EQ(GameStat::PlayerHP, 78);
  EXPECT_EQ(player->FallingTime, 0);
  player->DamageOnFall = false;
  player->FallingTime = 5.5f;
  Frames(1);
  EXPECT_EQ(GameStat::PlayerHP, 78) << "long falls can be made harmless";
}

TEST_F(Player, SpeedsFromStickStepsThenKeys) {
  struct Case {
    int step;
    bool w, shift, s;
    float forward;
  };
  // Negative steps go forward and positive ones back. Forward wins from either source: step -3
  // beats the S key, and W beats step 3. From the base speed of 3, steps -3 and -4 and W with
  // shift double it, and step 1 halves it backwards.
  const Case forward[] = {{-4, false, false, false, 6}, {-3, false, false, true, 6},
                          {-1, false, false, false, 3}, {0, true, false, false, 3},
                          {0, true, true, false, 6},    {3, true, false, false, 3},
                          {4, false, false, false, -3}, {1, false, false, false, -1.5f},
                          {0, false, false, true, -3},  {0, false, false, false, 0}};
  for (const Case& c : forward)
    EXPECT_EQ(FPSPlayer::ForwardSpeed(3, c.step, c.w, c.shift, c.s), c.forward) << c.step << c.w << c.s;
  struct Side {
    int step;
    bool a, d;
    float strafe;
  };
  // Here a step beats the keys: step 2 with D gives 3, not -4.5. Steps 3 and -4 and the keys alone
  // move at 1.5 times the base.
  const Side side[] = {{2, false, true, 3},       {3, false, false, 4.5f}, {-1, true, false, -3},
                       {-4, false, false, -4.5f}, {0, true, false, 4.5f},  {0, false, true, -4.5f}};
  for (const Side& c : side) EXPECT_EQ(FPSPlayer::StrafeSpeed(3, c.step, c.a, c.d), c.strafe) << c.step;
}

TEST_F(Player, RegenerationFollowsFoodAndWater) {
  player->Regeneration = true;
  GameStat::PlayerHP = 50;
  GameStat::PlayerWater = 20;
  GameStat::PlayerFood = 50;
  Frames(1);  // the first step comes at once, then one every 2 seconds
  EXPECT_EQ(GameStat::PlayerHP, 49);
  // 118 frames are 1.97 seconds, just short of the next step. The loop below then finds the frame
  // where it comes, and its frame limit ends the test if health never changes.
  Frames(118);
  EXPECT_EQ(GameStat::PlayerHP, 49);
  while (GameStat::PlayerHP == 49 && Time::Current().frameCount < 1000) Frames(1);
  EXPECT_EQ(GameStat::PlayerHP, 48);
  EXPECT_NEAR(player->RegenDelay, 2, 1e-3) << "the step came 2 seconds after the first";
  GameStat::PlayerWater = GameStat::PlayerFood = 31;
  Frames(125);
  EXPECT_EQ(GameStat::PlayerHP, 49) << "healing once in 2 seconds";
  // 400 frames are 6.7 seconds, long enough for three more steps if the dialog did not hold them.
  GameStat::ConvState = 3;  // a dialog holds everything
  Frames(400);
  EXPECT_EQ(GameStat::PlayerHP, 49);
}

TEST_F(Player, CrouchAndTorchToggleWithADelay) {
  player->Crounch();
  EXPECT_TRUE(player->CrounchBool);
  EXPECT_EQ(cc->height(), 1);
  player->Crounch();
  EXPECT_TRUE(player->CrounchBool) << "held: the next toggle waits 20 frames";
  Frames(20);
  player->Crounch();
  EXPECT_FALSE(player->CrounchBool);
  EXPECT_EQ(cc->height(), 2);

  Light* torch = player->Flare.get();
  ASSERT_TRUE(torch) << "made on the camera when the rig has none";
  EXPECT_EQ(torch->gameObject(), TarnelCore::PlayerCameraT->gameObject());
  EXPECT_EQ(torch->type, LightType::Spot);
  EXPECT_EQ(torch->intensity, 0) << "off at the start";
  player->LightItemID = 47;
  // A refused press does not start the delay, since the next press works in the same frame once
  // the item is there.
  player->LightOnOff();
  EXPECT_EQ(torch->intensity, 0) << "needs the flashlight";
  TarnelCore::Item[47] = 1;
  player->LightOnOff();
  EXPECT_EQ(torch->intensity, 2);
  player->LightOnOffH();
  EXPECT_EQ(torch->intensity, 2) << "debounced";
  Frames(20);
  player->LightOnOffH();
  EXPECT_EQ(torch->intensity, 0);
}

TEST_F(Player, TheRigsTorchBelowTheCameraShinesAtItsOwnIntensity) {
  // The light goes first because it is reached through the player. Both go at once, so the new
  // component finds no leftover light on the camera.
  DestroyImmediate(player->Flare.get());  // the light the rig-less set-up made
  DestroyImmediate(player);
  GameObject* lamp = GameObject::Create("Torch");
  lamp->transform()->SetParent(TarnelCore::PlayerCameraT.get(), false);
  Light* rigs = lamp->AddComponent<Light>();
  rigs->type = LightType::Spot;
  rigs->intensity = 2.2f;
  player = body->AddComponent<FPSPlayer>();
  EXPECT_EQ(player->Flare.get(), rigs);
  EXPECT_EQ(rigs->intensity, 0) << "off at the start";
  EXPECT_EQ(TarnelCore::PlayerCameraT->gameObject()->GetComponent<Light>(), nullptr) << "no second torch";
  // The torch was dimmed to 0 at the start, so its own 2.2 must have been remembered before that.
  player->LightOnOffH();
  EXPECT_FLOAT_EQ(rigs->intensity, 2.2f);
}

TEST_F(Player, DamageMessagesAndFacingAnObject) {
  body->SendMessage("TakeDamage", 15.f, false);
  body->SendMessage("SpecialAttack", 5, false);
  EXPECT_EQ(GameStat::PlayerHP, 80);
  EXPECT_EQ(GameStat::ShowingMasks[0], 1);
  EXPECT_EQ(GameStat::ShowingMasks[1], 1);
  GameObject* npc = GameObject::Create("Npc");
  // The object is 6 above the body and straight along x, so a turn that used its height would tilt
  // the body upwards.
  npc->transform()->SetPosition({5, 7, 0});
  body->SendMessage("LookAtThis", npc, false);
  EXPECT_NEAR(body->transform()->forward().x, 1, 1e-5) << "turned to its x and z only";
  EXPECT_NEAR(body->transform()->forward().y, 0, 1e-5);
}

TEST_F(Player, WalkingIntoABodyPushesIt) {
  for (bool kinematic : {false, true}) {
    body->transform()->SetPosition({0, 1, 0});
    GameObject* crate = Box("Crate", {0, 0.4f, 1.5f}, Vector3(0.8f));
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->mass = 5;
    rb->isKinematic = kinematic;
    Frames(5);
    const float before = crate->transform()->position().z;
    Input::InjectKey(KeyCode::W, true);
    Frames(40);
    // Released and given a frame, so the kinematic round does not start with the key still down.
    Input::InjectKey(KeyCode::W, false);
    Frames(1);
    if (kinematic)
      EXPECT_EQ(crate->transform()->position().z, before) << "a kinematic body is not pushed";
    else
      EXPECT_GT(crate->transform()->position().z, before + 0.3f);
    DestroyImmediate(crate);
  }
}

TEST_F(Player, HoldingAnObjectInFrontOfTheCameraAndPuttingItBack) {
  GameObject* shelf = GameObject::Create("Shelf");
  shelf->transform()->SetPosition({3, 0, 3});
  GameObject* item = Box("Sample", {3, 1, 4}, Vector3(0.2f));
  item->transform()->SetParent(shelf->transform());
  item->transform()->SetLocalScale({2, 2, 2});
  const Quaternion rot = Math::FromEuler({0, 30, 0});
  item->transform()->SetRotation(rot);
  Transform* cam = TarnelCore::PlayerCameraT.get();
  FPSPlayer::PlayerGrabItem(item, true, Vector3(0, 90, 0));
  EXPECT_EQ(FPSPlayer::TakenItem.get(), item);
  EXPECT_EQ(item->transform()->parent(), FPSPlayer::GrabPoint->transform());
  // The collider's centre is measured, not the transform's position, because that is what is held
  // half a unit ahead of the camera.
  const Vector3 centre = item->GetComponent<BoxCollider>()->bounds().center;
  EXPECT_NEAR(glm::length(centre - (cam->position() + 0.5f * cam->forward())), 0, 1e-4);
  FPSPlayer::PlayerReleaceItem();
  EXPECT_EQ(item->transform()->parent(), shelf->transform());
  EXPECT_NEAR(glm::length(item->transform()->position() - Vector3(3, 1, 4)), 0, 1e-4);
  EXPECT_EQ(item->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_FALSE(FPSPlayer::TakenItem);
  FPSPlayer::PlayerReleaceItem();  // nothing held: nothing happens

  // An object at the root goes back too.
  GameObject* loose = Box("Loose", {-2, 1, 2}, Vector3(0.2f));
  FPSPlayer::PlayerGrabItem(loose, true, Vector3(0));
  FPSPlayer::PlayerReleaceItem();
  EXPECT_EQ(loose->transform()->parent(), nullptr);
  EXPECT_NEAR(glm::length(loose->transform()->position() - Vector3(-2, 1, 2)), 0, 1e-4);
}

}  // namespace
