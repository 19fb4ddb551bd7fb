// Pre-placed maze tiles: their own types after the random ones, their sides, forced lines.
#include "WorldgenFixture.h"
#include "engine/core/Random.h"
#include "game/worldgen/PreGenObject.h"

using namespace worldgentest;
using engine::Vector3;

namespace {
class PreGen : public WorldgenTest {
 protected:
  void SetUp() override {
    WorldgenTest::SetUp();
    gen_ = MakeGenerator({MakeTile(Uniform("Open", "Open"))});  // types 0..3
  }
  PreGenObject* Pin(GameObject* tile, int x, int z) {
    auto* p = GameObject::Create("Pin")->AddComponent<PreGenObject>();
    p->GenObject = tile;
    p->CoordinateX = x;
    p->CoordinateZ = z;
    p->LGenerate = gen_;
    return p;
  }
  int Fill(int x, int z, int tries = 40) {
    for (int i = 0; i < tries && gen_->GetObjectType(x, z) < 0; ++i) {
      gen_->RandomPoint.X = x;
      gen_->RandomPoint.Z = z;
      gen_->GenerateCreate();
    }
    return gen_->GetObjectType(x, z);
  }
  LevelGenerate* gen_ = nullptr;
};
}  // namespace

TEST_F(PreGen, TakesTheNextTypeWithItsSidesTurnedByRotateMode) {
  GameObject* gate = MakeTile({"Gate", {"U", "D", "L", "R"}, {{{"u"}, {"d"}, {"l"}, {"r"}}}});
  PreGenObject* p = Pin(gate, 4, -3);
  p->RotateMode = RotateM::R90;
  p->Rotation = 90;
  PreGenObject* second = Pin(gate, 4, -3);  // the same cell: skipped
  PreGenObject* third = Pin(gate, 7, 7);
  Frames(1);
  (void)second;
  (void)third;
  EXPECT_EQ(gen_->TileObjectsInUse, 4);
  EXPECT_EQ(gen_->TileObjectsInUsePlus, 6);
  EXPECT_EQ(gen_->GetObjectType(4, -3), 4);
  EXPECT_EQ(gen_->GetObjectType(7, 7), 5);
  EXPECT_EQ(gen_->TileObjectsGen[4].get(), gate);
  auto num = [&](const char* n) {
    for (size_t i = 1; i < gen_->RegistredSides.size(); ++i)
      if (gen_->RegistredSides[i].Name == n) return gen_->RegistredSides[i].GivenNumber;
    return -1;
  };
  const ObjectToGenerate& e = gen_->ObjetsStandart[4];
  EXPECT_EQ(e.OwnSidesUp, num("L"));
  EXPECT_EQ(e.OwnSidesDown, num("R"));
  EXPECT_EQ(e.OwnSidesLeft, num("D"));
  EXPECT_EQ(e.OwnSidesRight, num("U"));
  EXPECT_EQ(e.ConnectWithUp[0], num("l"));
  EXPECT_EQ(e.ConnectWithRight[0], num("u"));
  EXPECT_EQ(e.Rotation, 0);  // left alone: only the sides are consulted
  gen_->FindZoneX = 4;
  gen_->FindZoneY = -3;
  ASSERT_TRUE(gen_->FindObject());
  EXPECT_NEAR(gen_->FoundObject()->transform()->eulerAngles().y, 90, 1e-3);
  int inCell = 0;
  for (const GeneratedObjecct* s : Placed(*gen_)) inCell += s->PositionX == 4 && s->PositionZ == -3;
  EXPECT_EQ(inCell, 1);
}

TEST_F(PreGen, RandomNeighboursMustBeAcceptedByThePinnedTile) {
  Pin(MakeTile({"Gate", {"Open", "Open", "Open", "Open"}, {{{"Open"}, {"Nope"}, {"Nope"}, {"Nope"}}}}), 5, 5);
  Frames(1);
  engine::Random::InitState(11);
  EXPECT_GE(Fill(6, 5), 0);  // its Up side accepts "Open"
  EXPECT_EQ(Fill(4, 5), -1);
  EXPECT_EQ(Fill(5, 6), -1);
  EXPECT_EQ(Fill(5, 4), -1);
}

TEST_F(PreGen, ForcedLinesShareARecordAndColumnZeroForcesNothing) {
  GameObject* lineTile = MakeTile(Uniform("Line", "Line"));
  PreGenObject* column = Pin(lineTile, 8, 2);
  column->FillAllXLine = true;
  column->Rotation = 90;
  PreGenObject* row = Pin(lineTile, 3, -6);
  row->FillAllYLine = true;
  row->Rotation = 270;
  PreGenObject* zero = Pin(lineTile, 0, 9);
  zero->FillAllXLine = true;
  Frames(1);
  // The column took X of the last record, the row its Y: one record, the later rotation for both.
  const FilledXZLines& r = gen_->FilledLines.back();
  EXPECT_EQ(r.X, 8);
  EXPECT_EQ(r.TypeX, 4);
  EXPECT_EQ(r.Y, -6);
  EXPECT_EQ(r.TypeY, 5);
  EXPECT_EQ(r.Rotation, 270);
  // Column 0 was "forced" into the next record, which still reads as none.
  EXPECT_EQ(gen_->FilledLines[gen_->FilledLines.size() - 2].X, 0);
  EXPECT_EQ(gen_->GetObjectType(0, 9), 6);  // the tile itself is placed
  EXPECT_EQ(Fill(8, 40, 1), 4);
  EXPECT_EQ(Fill(-20, -6, 1), 5);
  EXPECT_LT(Fill(0, 30), 4);  // column 0: random tiles only
}

TEST_F(PreGen, ThePreviewShowsWhereTheTileWillLand) {
  GameObject* gate = MakeTile(Uniform("Gate", "Open"));
  PreGenObject* p = Pin(gate, 2, -1);
  p->Rotation = 90;
  p->InitInspector();
  gen_->StartPointY = 0.5f;
  p->InitInspector();
  EXPECT_FLOAT_EQ(p->MazeStartHight, 0.5f);
  p->GenAndPlaceEditor();
  GameObject* preview = p->ShowAnEditor.get();
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->tag(), "EditorOnly");
  EXPECT_EQ(preview->transform()->parent(), p->transform());
  EXPECT_FLOAT_EQ(p->ObjectSize, 6);
  const engine::Bounds b = preview->GetComponent<engine::MeshRenderer>()->bounds();
  EXPECT_NEAR(b.center.x, 15, 1e-4);
  EXPECT_NEAR(b.center.z, -3, 1e-4);
  EXPECT_NEAR(preview->transform()->position().y, 0.5f, 1e-4);
  EXPECT_FALSE(p->PlaceCorrector);  // the helper is gone at once
  p->GenAndPlaceEditor();           // a second call moves the same preview
  EXPECT_EQ(p->ShowAnEditor.get(), preview);
  p->DestroyInEditor();
  EXPECT_FALSE(p->ShowAnEditor);
  EXPECT_EQ(gen_->GetObjectType(2, -1), -1);  // nothing was placed in the maze
}
