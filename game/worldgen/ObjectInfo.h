#pragma once
// What a maze tile looks like on each of its four sides, and which side names it accepts from the
// neighbour there. Names are numbered through the registry of the generator that reads the tile.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class LevelGenerate;

class ObjectInfo : public engine::Component {
  TARNEL_COMPONENT(ObjectInfo, engine::Component)

 public:
  static constexpr int kConnectCount = 10;
  using Numbers = std::array<int, kConnectCount>;

  std::string OwnSideUp, OwnSideDown, OwnSideLeft, OwnSideRight;
  std::vector<std::string> ConnectWithUp = std::vector<std::string>(kConnectCount);
  std::vector<std::string> ConnectWithDown = std::vector<std::string>(kConnectCount);
  std::vector<std::string> ConnectWithLeft = std::vector<std::string>(kConnectCount);
  std::vector<std::string> ConnectWithRight = std::vector<std::string>(kConnectCount);
  std::array<bool, 4> CanNotBeEmpty{};  // Up, Down, Left, Right
  float Distance = 0;

  // Derived at run time.
  LevelGenerate* LGenerate = nullptr;
  bool RegDone = false;
  int OwnSidesUpN = 0, OwnSidesDownN = 0, OwnSidesLeftN = 0, OwnSidesRightN = 0;
  Numbers ConnectWithUpN{}, ConnectWithDownN{}, ConnectWithLeftN{}, ConnectWithRightN{};
  engine::Vector3 OwnnCoordinates{0, 0, 0};

  void Register();
  int CheckReg(const std::string& Word);
  int GetOwnUp(LevelGenerate* Lgen);
  int GetOwnDown(LevelGenerate* Lgen);
  int GetOwnLeft(LevelGenerate* Lgen);
  int GetOwnRight(LevelGenerate* Lgen);
  const Numbers& GetConUp(LevelGenerate* Lgen);
  const Numbers& GetConDown(LevelGenerate* Lgen);
  const Numbers& GetConLeft(LevelGenerate* Lgen);
  const Numbers& GetConRight(LevelGenerate* Lgen);
  void SetCoordinates(int x, int z);
  void CallUpdate() {}

  // Side i (Up, Down, Left, Right) after registration.
  int OwnN(int side) const;
  const Numbers& ConN(int side) const;

 private:
  void Bind(LevelGenerate* Lgen);
};

// The designers' collection of tile templates.
class GenCollection : public engine::Component {
  TARNEL_COMPONENT(GenCollection, engine::Component)

 public:
  float ObjectSize = 15;
  std::vector<engine::Handle<engine::GameObject>> TileObjects =
      std::vector<engine::Handle<engine::GameObject>>(100);
};
