// The tile maze generator: probe cells, zones, the side registry, the variant table and the filling rules.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "WorldgenFixture.h"
#include "engine/core/Random.h"

using namespace worldgentest;
using engine::Vector3;

TEST(MazeGrid, ProbeRoundsHalvesToEven) {
  struct Case {
    double world, size;
    int cell;
  };
  const Case cases[] = {{2.5, 1, 2},  {3.5, 1, 4},  {-2.5, 1, -2}, {-3.5, 1, -4}, {0.5, 1, 0},
                        {1.5, 1, 2},  {2.49, 1, 2}, {2.51, 1, 3},  {15, 6, 2},    {21, 6, 4},
                        {-15, 6, -2}, {-0.4, 6, 0}, {0, 6, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(LevelGenerate::ProbeCell(c.world, c.size), c.cell) << c.world << "/" << c.size;
}

TEST(MazeGrid, ZonesCoverTenCellsRoundingDown) {
  const std::pair<int, int> cases[] = {{-11, -2}, {-10, -1}, {-1, -1},  {0, 0},
                                       {9, 0},    {10, 1},   {-20, -2}, {19, 1}};
  for (auto [cell, zone] : cases) EXPECT_EQ(LevelGenerate::ZoneOf(cell), zone) << cell;
}

TEST_F(WorldgenTest, RegistryNumbersEachNameOnceAndEmptyIsZero) {
  GameObject* a = MakeTile({"A", {"Stone", "Hedge", "", "Stone"}, {{{"Hedge"}, {"Stone", ""}, {}, {}}}});
  GameObject* b = MakeTile({"B", {"Hedge", "Gate", "Stone", ""}, {{{"Gate"}, {}, {}, {}}}});
  LevelGenerate* gen = MakeGenerator({a, b});
  // b is last, so it registers first: Hedge 1, Gate 2, Stone 3.
  EXPECT_EQ(gen->RegistredSides[1].Name, "Hedge");
  EXPECT_EQ(gen->RegistredSides[2].Name, "Gate");
  EXPECT_EQ(gen->RegistredSides[3].Name, "Stone");
  EXPECT_EQ(gen->RegistredSides[4].Name, "");
  // Types 4..7 are a's variants; type 4 is unrotated.
  const ObjectToGenerate& a0 = gen->ObjetsStandart[4];
  EXPECT_EQ(a0.OwnSidesUp, 3);
  EXPECT_EQ(a0.OwnSidesDown, 1);
  EXPECT_EQ(a0.OwnSidesLeft, 0);
  EXPECT_EQ(a0.ConnectWithUp[0], 1);
  EXPECT_EQ(a0.ConnectWithDown[0], 3);
  EXPECT_EQ(a0.ConnectWithDown[1], 0);
  EXPECT_EQ(a0.ConnectWithDown[9], 0);

  // A full registry hands out 0, the empty name's number.
  ObjectInfo* info = GameObject::Create("Probe")->AddComponent<ObjectInfo>();
  info->LGenerate = gen;
  for (size_t i = 4; i < gen->RegistredSides.size(); ++i)
    EXPECT_EQ(info->CheckReg("n" + std::to_string(i)), int(i));
  EXPECT_EQ(info->CheckReg("one too many"), 0);
  EXPECT_EQ(info->CheckReg("Gate"), 2);
  EXPECT_EQ(info->CheckReg(""), 0);
}

TEST_F(WorldgenTest, VariantsFollowTheRotationTable) {
  GameObject* first = MakeTile(Uniform("First", "Open"));
  GameObject* t =
      MakeTile({"T", {"U", "D", "L", "R"}, {{{"u"}, {"d"}, {"l"}, {"r"}}}, {true, false, false, true}, 7});
  LevelGenerate* gen = MakeGenerator({first, t});
  ASSERT_EQ(gen->TileObjectsInUse, 8);
  EXPECT_EQ(gen->TileObjectsInUsePlus, 8);
  EXPECT_FLOAT_EQ(gen->ObjectSize, 6);
  auto num = [&](const char* n) {
    for (size_t i = 1; i < gen->RegistredSides.size(); ++i)
      if (gen->RegistredSides[i].Name == n) return gen->RegistredSides[i].GivenNumber;
    return -1;
  };
  // Which template side lands on Up, Down, Left, Right for rotation modes 0..3.
  const char* own[4][4] = {
      {"U", "D", "L", "R"}, {"L", "R", "D", "U"}, {"D", "U", "R", "L"}, {"R", "L", "U", "D"}};
  const char* con[4][4] = {
      {"u", "d", "l", "r"}, {"l", "r", "d", "u"}, {"d", "u", "r", "l"}, {"r", "l", "u", "d"}};
  const bool flag[4][4] = {{true, false, false, true},
                           {false, true, false, true},
                           {false, true, true, false},
                           {true, false, true, false}};
  for (int mode = 0; mode < 4; ++mode) {
    const ObjectToGenerate& v =
        gen->ObjetsStandart[static_cast<size_t>(mode)];  // the last template: types 0-3
    EXPECT_EQ(gen->TileObjectsGen[static_cast<size_t>(mode)].get(), t);
    EXPECT_EQ(v.Rotation, 90 * mode);
    EXPECT_FLOAT_EQ(v.Distance, 7);
    for (int side = 0; side < 4; ++side) {
      EXPECT_EQ(v.Own(side), num(own[mode][side])) << mode << "/" << side;
      EXPECT_EQ(v.Con(side)[0], num(con[mode][side])) << mode << "/" << side;
      EXPECT_EQ(v.CanNotBeNull[static_cast<size_t>(side)], flag[mode][side]) << mode << "/" << side;
    }
  }
  EXPECT_EQ(gen->TileObjectsGen[4].get(), first);
}

TEST_F(WorldgenTest, TilesArePlacedScaledAndParentedInTheirCell) {
  GameObject* t = MakeTile(Uniform("T", "Open"));
  t->transform()->SetLocalScale(Vector3(3, 0.2f, 3));  // half the size of entry 0 below
  GameObject* big = MakeTile(Uniform("Big", "Open"));
  LevelGenerate* gen = MakeGenerator({big, t});
  gen->StartPointY = 2;
  gen->AddObject(t, -2, 5, 0, 90);
  gen->FindZoneX = -2;
  gen->FindZoneY = 5;
  ASSERT_TRUE(gen->FindObject());
  GameObject* copy = gen->FoundObject();
  EXPECT_EQ(copy->transform()->parent(), gen->transform());
  auto* r = copy->GetComponent<engine::MeshRenderer>();
  EXPECT_NEAR(r->bounds().size().x, 6, 1e-4);
  EXPECT_NEAR(r->bounds().size().z, 6, 1e-4);
  EXPECT_NEAR(r->bounds().center.x, -9, 1e-4);
  EXPECT_NEAR(r->bounds().center.z, 33, 1e-4);
  EXPECT_NEAR(copy->transform()->position().y, 2, 1e-4);
  EXPECT_NEAR(copy->transform()->eulerAngles().y, 90, 1e-3);
  EXPECT_EQ(copy->GetComponent<ObjectInfo>()->OwnnCoordinates, Vector3(-2, 0, 5));
  EXPECT_EQ(gen->GetObjectType(-2, 5), 0);
  EXPECT_EQ(gen->GetObjectType(-2, 6), -1);
}

TEST_F(WorldgenTest, AFilledCellIsNeverFilledAgain) {
  LevelGenerate* gen = MakeGenerator({MakeTile(Uniform("T", "Open"))}, 30);
  MakePlayer(Vector3(3, 1, 3));
  Frames(300);
  std::map<std::pair<int, int>, int> firstCopy;
  for (const GeneratedObjecct* s : Placed(*gen))
    firstCopy[{s->PositionX, s->PositionZ}] = s->GenObject->GetInstanceID();
  EXPECT_GT(firstCopy.size(), 50u);
  Frames(300);
  std::set<std::pair<int, int>> seen;
  for (const GeneratedObjecct* s : Placed(*gen)) {
    const std::pair<int, int> cell{s->PositionX, s->PositionZ};
    EXPECT_TRUE(seen.insert(cell).second) << "cell filled twice: " << cell.first << "," << cell.second;
    if (firstCopy.count(cell)) {
      EXPECT_EQ(s->GenObject->GetInstanceID(), firstCopy[cell]);
    }
  }
}

TEST_F(WorldgenTest, ATooDeepDrawEndsTheCellsFilling) {
  // Two templates that fit anywhere; one may only appear 100 units from the start. At distance 0 a cell
  // is filled only when the first draw is the shallow one: about half the cells, not nearly all.
  GameObject* shallow = MakeTile(Uniform("Shallow", "Open"));
  GameObject* deep = MakeTile(Uniform("Deep", "Open"));
  deep->GetComponent<ObjectInfo>()->Distance = 100;
  LevelGenerate* gen = MakeGenerator({shallow, deep});
  engine::Random::InitState(5);
  int filled = 0;
  for (int i = 0; i < 400; ++i) {
    gen->RandomPoint.X = 3 * (i % 20);  // cells apart: no neighbours
    gen->RandomPoint.Z = 3 * (i / 20);
    gen->GenerateCreate();
    const int type = gen->GetObjectType(gen->RandomPoint.X, gen->RandomPoint.Z);
    if (type >= 0) {
      ++filled;
      EXPECT_EQ(gen->TileObjectsGen[static_cast<size_t>(type)].get(), shallow);
    }
  }
  EXPECT_GT(filled, 140);
  EXPECT_LT(filled, 260);
  // Far enough out, both kinds come and every cell is filled at the first try.
  gen->DistanceFromStart = 100;
  filled = 0;
  for (int i = 0; i < 40; ++i) {
    gen->RandomPoint.X = 3 * (i % 8);
    gen->RandomPoint.Z = 63 + 3 * (i / 8);
    gen->GenerateCreate();
    filled += gen->GetObjectType(gen->RandomPoint.X, gen->RandomPoint.Z) >= 0;
  }
  EXPECT_EQ(filled, 40);
}

TEST_F(WorldgenTest, CanNotBeNullWantsANeighbourOnThatSide) {
  GameObject* ground = MakeTile(Uniform("Ground", "Open"));
  TileSpec needy = Uniform("Needy", "Open");
  needy.mustHaveNeighbour = {true, false, false, false};
  TileSpec enclosed = Uniform("Enclosed", "Open");
  enclosed.mustHaveNeighbour = {true, true, true, true};
  GameObject* n1 = MakeTile(needy);
  GameObject* n4 = MakeTile(enclosed);
  // Only the flagged templates are drawn: listed last, they hold types 0..7 (the enclosed one 0..3),
  // and the generator draws over its first types only.
  LevelGenerate* gen = MakeGenerator({ground, n1, n4});
  gen->TileObjectsInUse = 8;
  auto fill = [&](int x, int z) {
    for (int i = 0; i < 20; ++i) {
      gen->RandomPoint.X = x;
      gen->RandomPoint.Z = z;
      gen->GenerateCreate();
    }
    return gen->GetObjectType(x, z);
  };
  const int groundType = 8;
  EXPECT_EQ(fill(0, 0), -1);  // alone
  // A neighbour Up (+X) lets the one-sided tile in (in the rotation that turns its flag Up).
  gen->AddObject(ground, 1, 0, groundType, 0);
  const int t = fill(0, 0);
  ASSERT_GE(t, 0);
  EXPECT_EQ(gen->TileObjectsGen[static_cast<size_t>(t)].get(), n1);
  EXPECT_TRUE(gen->ObjetsStandart[static_cast<size_t>(t)].CanNotBeNull[0]);
  // The four-sided tile only goes where all four neighbours stand.
  gen->TileObjectsInUse = 4;  // the enclosed one alone
  gen->AddObject(ground, 11, 10, groundType, 0);
  gen->AddObject(ground, 9, 10, groundType, 0);
  gen->AddObject(ground, 10, 11, groundType, 0);
  EXPECT_EQ(fill(10, 10), -1);
  gen->AddObject(ground, 10, 9, groundType, 0);
  EXPECT_GE(fill(10, 10), 0);
}

TEST_F(WorldgenTest, ANeighbourAcceptsOnlyTheSidesItNames) {
  // "Door" tiles accept only "Door" sides; "Wall" tiles only "Wall": next to a Door tile only Doors fit.
  GameObject* door = MakeTile(Uniform("Door", "Door"));
  GameObject* wall = MakeTile(Uniform("Wall", "Wall"));
  LevelGenerate* gen = MakeGenerator({door, wall});
  gen->AddObject(door, 0, 0, 4, 0);  // types 4..7 are the door's
  engine::Random::InitState(3);
  for (int side = 0; side < 4; ++side) {
    const int x = side == 0 ? 1 : side == 1 ? -1 : 0, z = side == 2 ? 1 : side == 3 ? -1 : 0;
    for (int i = 0; i < 20 && gen->GetObjectType(x, z) < 0; ++i) {
      gen->RandomPoint.X = x;
      gen->RandomPoint.Z = z;
      gen->GenerateCreate();
    }
    const int t = gen->GetObjectType(x, z);
    ASSERT_GE(t, 0);
    EXPECT_EQ(gen->TileObjectsGen[static_cast<size_t>(t)].get(), door) << side;
    EXPECT_EQ(gen->NearObjType[static_cast<size_t>(side ^ 1)], 4)
        << side;  // the middle tile seen on the facing side
  }
}

TEST_F(WorldgenTest, ForcedLinesIgnoreNeighboursAndDistance) {
  GameObject* open = MakeTile(Uniform("Open", "Open"));
  GameObject* odd = MakeTile(Uniform("Odd", "Odd"));  // accepted by nobody
  odd->GetComponent<ObjectInfo>()->Distance = 1000;
  LevelGenerate* gen = MakeGenerator({odd, open});  // open: 0..3, odd: 4..7
  gen->FilledLines[19] = {3, 0, 5, 0, 90};
  gen->FilledLines[18] = {0, -4, 0, 6, 180};
  gen->FilledLines[17] = {0, 0, 4, 4, 0};  // column 0 and row 0 mean "none"
  gen->AddObject(open, 3, 1, 0, 0);        // a neighbour that would refuse an odd tile
  const std::pair<int, int> cells[] = {{3, 0}, {3, 7}, {2, -4}, {-8, -4}, {0, 5}, {5, 0}};
  const int types[] = {5, 5, 6, 6, -2, -2};  // -2: not forced
  for (size_t i = 0; i < std::size(cells); ++i) {
    auto [x, z] = cells[i];
    gen->RandomPoint.X = x;
    gen->RandomPoint.Z = z;
    gen->GenerateCreate();
    const int t = gen->GetObjectType(x, z);
    if (types[i] == -2) {
      EXPECT_TRUE(t == -1 || t < 4) << x << "," << z;  // drawn at random: an open tile or nothing
      continue;
    }
    EXPECT_EQ(t, types[i]) << x << "," << z;
    gen->FindZoneX = x;
    gen->FindZoneY = z;
    ASSERT_TRUE(gen->FindObject());
    EXPECT_NEAR(gen->FoundObject()->transform()->eulerAngles().y, types[i] == 5 ? 90 : 180, 1e-3);
  }
  // Where a forced column crosses a forced row, one tile stands in the cell, not two.
  gen->RandomPoint.X = 3;
  gen->RandomPoint.Z = -4;
  gen->GenerateCreate();
  int inCell = 0;
  for (const GeneratedObjecct* s : Placed(*gen)) inCell += s->PositionX == 3 && s->PositionZ == -4;
  EXPECT_EQ(inCell, 1);
}

TEST_F(WorldgenTest, ZonesAreHandedOutInOrderThenRecycledFromTheMiddle) {
  LevelGenerate* gen = MakeGenerator({MakeTile(Uniform("T", "Open"))}, 10);
  GameObject* player = MakePlayer(Vector3(0, 0, 0));
  LevelGenerate::PlayerT = player->transform();
  auto lookUp = [&](int zx, int zz) {
    gen->FindZoneX = zx * 10 + 3;
    gen->FindZoneY = zz * 10 + 3;
    gen->FindZone();
    return gen->DetectedZone;
  };
  for (int i = 0; i < 99; ++i) {
    EXPECT_EQ(lookUp(1000 + i, 0), i);
    EXPECT_EQ(gen->WipePointer, -1);
  }
  EXPECT_EQ(lookUp(1000, 0), 0);  // known zones are found, not allocated
  // The 100th zone finds the pool's end: nothing this time, and recycling starts in the middle.
  EXPECT_EQ(lookUp(5000, 0), -1);
  EXPECT_EQ(gen->WipePointer, 50);
  gen->AddObject(gen->TileObjectsGen[0].get(), 10 * 1060 + 1, 1, 0, 0);  // a tile in a recycled zone
  ASSERT_EQ(gen->LiveTiles(), 1);
  gen->FindZoneX = 10 * 1060 + 1;
  gen->FindZoneY = 1;
  ASSERT_TRUE(gen->FindObject());
  const engine::Handle<GameObject> copy = gen->FoundObject();
  std::set<int> reused;
  int misses = 0;
  for (int i = 0; i < 300; ++i) {
    const int z = lookUp(6000 + i, 0);
    if (z == -1) {  // the search ran to the end: this lookup gets nothing
      ++misses;
      continue;
    }
    ASSERT_GE(z, 50);
    ASSERT_LE(z, 98);
    reused.insert(z);
  }
  EXPECT_EQ(reused.size(), 49u);
  EXPECT_GE(misses, 5);
  EXPECT_EQ(gen->LiveTiles(), 0);  // the zone was wiped with its tile
  EXPECT_EQ(gen->WipedWaiting(), 1);
  for (int i = 0; i < 60 && gen->WipedWaiting() > 0; ++i) Frames(1);  // a frame that places nothing takes it
  EXPECT_EQ(gen->WipedWaiting(), 0);
  EXPECT_FALSE(copy);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(gen->GenZones[static_cast<size_t>(i)].PositionX, 1000 + i);
}

TEST_F(WorldgenTest, TheZoneAroundThePlayerIsNeverRecycled) {
  // Zones larger than the probed square: the player stands far from the corner of their own zone.
  LevelGenerate* gen = MakeGenerator({MakeTile(Uniform("T", "Open"))}, 10);
  GameObject* player = MakePlayer(Vector3(0, 0, 0));
  LevelGenerate::PlayerT = player->transform();
  auto lookUp = [&](int zx, int zz) {
    gen->FindZoneX = zx * 10;
    gen->FindZoneY = zz * 10;
    gen->FindZone();
    return gen->DetectedZone;
  };
  for (int i = 0; i < 60; ++i) lookUp(1000 + i, 0);
  const int home = lookUp(3, 3);  // zone 60: cells 30..39, the player goes to its far side
  ASSERT_EQ(home, 60);
  player->transform()->SetPosition(Vector3(6 * 39.5f, 0, 6 * 39.5f));
  for (int i = 61; i < 99; ++i) lookUp(2000 + i, 0);
  for (int i = 0; i < 200; ++i) {
    lookUp(3000 + i, 0);
    EXPECT_NE(gen->DetectedZone, home);
  }
  EXPECT_TRUE(gen->GenZones[60].InUse);
  EXPECT_EQ(gen->GenZones[60].PositionX, 3);
}

TEST_F(WorldgenTest, StartCellIsFilledBeforeThePlayerIsKnown) {
  LevelGenerate* gen = MakeGenerator({MakeTile(Uniform("T", "Open"))});
  Frames(3);
  EXPECT_FALSE(gen->Init);
  EXPECT_EQ(gen->LiveTiles(), 1);
  EXPECT_GE(gen->GetObjectType(0, 0), 0);
  GameObject* cam = GameObject::Create("Eye");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition(Vector3(30, 4, 40));
  Frames(1);
  EXPECT_TRUE(gen->Init);
  EXPECT_EQ(LevelGenerate::PlayerT.get(), cam->transform());
  Frames(1);
  EXPECT_NEAR(gen->GetDistanceFromStart(), std::sqrt(30.f * 30 + 16 + 40 * 40), 1e-3);
  EXPECT_GT(gen->LiveTiles(), 1);
}

TEST_F(WorldgenTest, FarGapsWaitTheirTurnWhileNearOnesFillAtOnce) {
  LevelGenerate* gen = MakeGenerator({MakeTile(Uniform("T", "Open"))}, 60);
  GameObject* player = MakePlayer(Vector3(3, 1, 3));
  Frames(LevelGenerate::kFillFrames + 1);
  // A jump into untouched ground: the whole square is a gap at once.
  const Vector3 at(3003, 1, 3003);
  player->transform()->SetPosition(at);
  std::set<std::pair<int, int>> seen;
  for (const GeneratedObjecct* s : Placed(*gen)) seen.insert({s->PositionX, s->PositionZ});
  int nearNow = 0, farTotal = 0, mostFarInAFrame = 0;
  for (int f = 0; f < 600; ++f) {
    Frames(1);
    int farThisFrame = 0;
    for (const GeneratedObjecct* s : Placed(*gen)) {
      if (!seen.insert({s->PositionX, s->PositionZ}).second) continue;
      const double d = std::hypot(6 * s->PositionX + 3 - at.x, 6 * s->PositionZ + 3 - at.z);
      if (d <= 30) {
        nearNow += f < 3;
        continue;
      }
      ++farThisFrame;
    }
    farTotal += farThisFrame;
    mostFarInAFrame = std::max(mostFarInAFrame, farThisFrame);
  }
  // The probes that land near are filled in their own frame, past the budget the far ones keep to.
  EXPECT_GT(nearNow, 3 * LevelGenerate::kPlacementsPerFrame);
  EXPECT_EQ(mostFarInAFrame, LevelGenerate::kPlacementsPerFrame);
  EXPECT_GT(farTotal, 200);  // of about 300 far cells: the queue drains, no lasting holes
  EXPECT_LT(gen->QueuedCells(), 10);
}
