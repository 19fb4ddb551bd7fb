// The corridor of rooms: numbering, the last room, directions, templates held back near the start.
#include "WorldgenFixture.h"
#include "game/core/TarnelCore.h"
#include "game/worldgen/CorridorGenerate.h"
#include "game/worldgen/RoomNumberSign.h"

using namespace worldgentest;
using engine::Vector3;

namespace {
// Builds a one-chain scene for each test: Make sets up the generator, PlayerAt places the player
// it follows, and Record looks up what Frames has produced.
class Corridor : public WorldgenTest {
 protected:
  void TearDown() override {
    // PlayerT is static and outlives the test, so it is cleared here or the next test would start
    // with this player's transform.
    TarnelCore::PlayerT.reset();
    WorldgenTest::TearDown();
  }
  GameObject* Room(const char* name) {
    GameObject* r = GameObject::Create(name);
    r->transform()->SetParent(Holder()->transform(), false);
    r->AddComponent<RoomNumberSign>();
    return r;
  }
  // No frame runs in here, so a test can still set fields such as FirstRoom or EndObject before
  // the first Frames call. Each part pairs a template with the distance from the start at which it
  // may first appear.
  CorridorGenerate* Make(GenO orientation, Dirr direction, const Vector3& startAt,
                         std::vector<std::pair<GameObject*, int>> parts) {
    GameObject* start = GameObject::Create("Start");
    start->transform()->SetPosition(startAt);
    GameObject* go = GameObject::Create("Chain");
    auto* c = go->AddComponent<CorridorGenerate>();
    c->GetSizesFrom = GetS::InputSizes;
    c->InputSizes = Vector3(4, 3, 5);
    c->GenOrientation = orientation;
    c->GenDirection = direction;
    c->StartObject = start;
    c->PartsToGenerate.resize(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) c->PartsToGenerate[i] = {parts[i].first, parts[i].second};
    return c;
  }
  void PlayerAt(const Vector3& p) {
    if (!player_) player_ = MakePlayer(p);
    player_->transform()->SetPosition(p);
    TarnelCore::PlayerT = player_->transform();
  }
  // Matches on y, so it serves vertical chains only. Entry 0 is skipped because it is no ordinary
  // room record. Returns null when no generated room has that index.
  static const GeneratedR* Record(const CorridorGenerate& c, int index) {
    for (size_t i = 1; i < c.GeneratedRooms.size(); ++i) {
      const GeneratedR& r = c.GeneratedRooms[i];
      if (r.Generated && r.GeneratedObject && r.y == index) return &r;
    }
    return nullptr;
  }
  GameObject* player_ = nullptr;
};
}  // namespace

TEST_F(Corridor, FloorsAreNumberedFromTheFirstRoom) {
  CorridorGenerate* c = Make(GenO::VerticalY, Dirr::Both, Vector3(0, 6, 0), {{Room("Floor"), 0}});
  c->FirstRoom = 5;
  PlayerAt(Vector3(1, 7, 1));
  Frames(400);
  EXPECT_EQ(c->GeneratedRooms[0].y, 2);
  // Floors are 3 high, so height 6 is floor 2. Numbering it 5 gives a shift of 5 - 2 = 3, hence
  // floor 0 reads 3 and floor 4 reads 7.
  EXPECT_EQ(c->RoomNShift, 3);
  EXPECT_FLOAT_EQ(c->GetPlayerRoomOrFloor(), 2);
  const GeneratedR* f0 = Record(*c, 0);
  const GeneratedR* f4 = Record(*c, 4);
  ASSERT_TRUE(f0 && f4);
  EXPECT_EQ(f0->RoomN, 3);
  EXPECT_EQ(f0->GeneratedObject->GetComponent<RoomNumberSign>()->Number, 3);
  EXPECT_EQ(f4->GeneratedObject->GetComponent<RoomNumberSign>()->Number, 7);
  EXPECT_NEAR(f4->GeneratedObject->transform()->position().y, 12, 1e-4);
}

TEST_F(Corridor, TheLastRoomClosesTheStairwellAtMinusForty) {
  CorridorGenerate* c = Make(GenO::VerticalY, Dirr::Both, Vector3(0, 0, 0), {{Room("Floor"), 0}});
  c->EndObject = Room("Bottom");
  PlayerAt(Vector3(1, 1, 1));
  Frames(200);
  EXPECT_FALSE(c->LastRoomGenerated);
  // Height -104 lies in floor -35, which spans -105 to -102, close enough for floor -40 to be
  // generated at -40 * 3 = -120.
  PlayerAt(Vector3(1, -35 * 3 + 1, 1));
  for (int i = 0; i < 2000 && !c->LastRoomObj; ++i) Frames(1);
  ASSERT_TRUE(c->LastRoomObj);
  EXPECT_NEAR(c->LastRoomObj->transform()->position().y, -120, 1e-4);
  Frames(600);
  int ordinary = 0;
  for (size_t i = 1; i < c->GeneratedRooms.size(); ++i) {
    const GeneratedR& r = c->GeneratedRooms[i];
    if (!r.Generated) continue;
    EXPECT_GT(r.y, -40);
    EXPECT_NE(r.GeneratedObject.get(), c->LastRoomObj.get());
    ordinary += r.y >= -39 && r.y <= -26;
  }
  EXPECT_EQ(ordinary, 14);  // -39 .. -26, every probed floor above the last one
  int bottoms = 0;
  // Counting by name also catches a second closing room that LastRoomObj does not point to.
  for (GameObject* go : engine::Engine::ActiveScene()->objects())
    bottoms += go->name() == "Bottom" && go->activeInHierarchy();
  EXPECT_EQ(bottoms, 1);
}

TEST_F(Corridor, DirectionAndDistanceFromStartHoldRoomsBack) {
  GameObject* far = Room("Far");
  GameObject* near = Room("Near");
  CorridorGenerate* c = Make(GenO::HorizontalZ, Dirr::Plus, Vector3(0, 0, 0), {{far, 5}, {near, 0}});
  PlayerAt(Vector3(0, 1, 3 * 5 + 2));  // room 3
  Frames(600);
  EXPECT_EQ(c->PlayerStartPoint, 3);
  int rooms = 0;
  for (size_t i = 1; i < c->GeneratedRooms.size(); ++i) {
    const GeneratedR& r = c->GeneratedRooms[i];
    if (!r.Generated) continue;
    ++rooms;
    EXPECT_GE(r.z, 3);
    // Nine rooms past the player's room 3; with none behind it, that makes the ten counted below.
    EXPECT_LE(r.z, 12);
    EXPECT_EQ(r.RoomN, 0);
    EXPECT_NEAR(r.GeneratedObject->transform()->position().z, 5 * r.z, 1e-4);
    // Rooms 3 to 7 are less than 5 from the start, so only part 1, the near template, may fill
    // them; from room 8 either may.
    if (r.z - 3 < 5) {
      EXPECT_EQ(r.GeneratedPart, 1) << "room " << r.z;
    }
  }
  EXPECT_EQ(rooms, 10);
}
