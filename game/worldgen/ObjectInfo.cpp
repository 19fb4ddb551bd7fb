/*
 * Turns the side names of a tile into numbers from the generator's registry, so that sides can be
 * compared as integers. Each Get method binds the generator and registers on the way; once that is
 * done, later calls return the stored numbers. OwnN and ConN read the same numbers by side index
 * but don't register, so Register has to run before them.
 */
#include "game/worldgen/ObjectInfo.h"

#include "game/worldgen/LevelGenerate.h"

using namespace engine;

void ObjectInfo::Reflect(TypeBuilder<ObjectInfo>& t) {
  t.Field("OwnSideUp", &ObjectInfo::OwnSideUp);
  t.Field("OwnSideDown", &ObjectInfo::OwnSideDown);
  t.Field("OwnSideLeft", &ObjectInfo::OwnSideLeft);
  t.Field("OwnSideRight", &ObjectInfo::OwnSideRight);
  t.Field("ConnectWithUp", &ObjectInfo::ConnectWithUp);
  t.Field("ConnectWithDown", &ObjectInfo::ConnectWithDown);
  t.Field("ConnectWithLeft", &ObjectInfo::ConnectWithLeft);
  t.Field("ConnectWithRight", &ObjectInfo::ConnectWithRight);
  t.Field("CanNotBeEmpty", &ObjectInfo::CanNotBeEmpty);
  t.Field("Distance", &ObjectInfo::Distance);
  t.Field("OwnnCoordinates", &ObjectInfo::OwnnCoordinates);
}
TARNEL_IMPLEMENT(ObjectInfo, "ObjectInfo")

void GenCollection::Reflect(TypeBuilder<GenCollection>& t) {
  t.Field("ObjectSize", &GenCollection::ObjectSize);
  t.Field("TileObjects", &GenCollection::TileObjects);
}
TARNEL_IMPLEMENT(GenCollection, "GenCollection")

int ObjectInfo::CheckReg(const std::string& Word) {
  if (!LGenerate) return 0;
  auto& reg = LGenerate->RegistredSides;
  // The search starts at 1 because 0 is the answer for no number. An empty Word matches the first
  // free entry, whose number is still 0, and so takes up no entry.
  for (size_t i = 1; i < reg.size(); ++i)
    if (reg[i].Name == Word) return reg[i].GivenNumber;
  // A new name takes the first free entry and its index as number: the first name gets 1, the next
  // new one 2, and asking for the first again gives 1. With no entry free the result is 0.
  for (size_t i = 1; i < reg.size(); ++i)
    if (reg[i].Name.empty()) {
      reg[i].Name = Word;
      reg[i].GivenNumber = static_cast<int>(i);
      return static_cast<int>(i);
    }
  return 0;
}

void ObjectInfo::Register() {
  if (RegDone) return;
  OwnSidesUpN = CheckReg(OwnSideUp);
  OwnSidesDownN = CheckReg(OwnSideDown);
  OwnSidesLeftN = CheckReg(OwnSideLeft);
  OwnSidesRightN = CheckReg(OwnSideRight);
  // A list longer than ten names keeps its first ten: the number arrays have no room for more.
  auto numbers = [this](const std::vector<std::string>& names, Numbers& out) {
    for (size_t i = 0; i < names.size() && i < out.size(); ++i) out[i] = CheckReg(names[i]);
  };
  numbers(ConnectWithUp, ConnectWithUpN);
  numbers(ConnectWithDown, ConnectWithDownN);
  numbers(ConnectWithLeft, ConnectWithLeftN);
  numbers(ConnectWithRight, ConnectWithRightN);
  RegDone = true;
}

// LGenerate has to be set before Register: without it CheckReg gives 0 for every name, and RegDone
// would then keep those zeros.
void ObjectInfo::Bind(LevelGenerate* Lgen) {
  LGenerate = Lgen;
  Register();
}

int ObjectInfo::GetOwnUp(LevelGenerate* Lgen) {
  Bind(Lgen);
  return OwnSidesUpN;
}
int ObjectInfo::GetOwnDown(LevelGenerate* Lgen) {
  Bind(Lgen);
  return OwnSidesDownN;
}
int ObjectInfo::GetOwnLeft(LevelGenerate* Lgen) {
  Bind(Lgen);
  return OwnSidesLeftN;
}
int ObjectInfo::GetOwnRight(LevelGenerate* Lgen) {
  Bind(Lgen);
  return OwnSidesRightN;
}
const ObjectInfo::Numbers& ObjectInfo::GetConUp(LevelGenerate* Lgen) {
  Bind(Lgen);
  return ConnectWithUpN;
}
const ObjectInfo::Numbers& ObjectInfo::GetConDown(LevelGenerate* Lgen) {
  Bind(Lgen);
  return ConnectWithDownN;
}
const ObjectInfo::Numbers& ObjectInfo::GetConLeft(LevelGenerate* Lgen) {
  Bind(Lgen);
  return ConnectWithLeftN;
}
const ObjectInfo::Numbers& ObjectInfo::GetConRight(LevelGenerate* Lgen) {
  Bind(Lgen);
  return ConnectWithRightN;
}

void ObjectInfo::SetCoordinates(int x, int z) {
  OwnnCoordinates = Vector3(static_cast<float>(x), 0, static_cast<float>(z));
}

// The side must be 0 to 3, in the order up, down, left, right; it is not checked here or in ConN.
int ObjectInfo::OwnN(int side) const {
  const int own[4] = {OwnSidesUpN, OwnSidesDownN, OwnSidesLeftN, OwnSidesRightN};
  return own[side];
}

const ObjectInfo::Numbers& ObjectInfo::ConN(int side) const {
  const Numbers* con[4] = {&ConnectWithUpN, &ConnectWithDownN, &ConnectWithLeftN, &ConnectWithRightN};
  return *con[side];
}
