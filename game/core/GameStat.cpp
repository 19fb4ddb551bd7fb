/*
 * Publishes the class-wide fields and functions by name, restores start values, sets up a new
 * game, fills the message lines, reads stored values and sends messages across the scene. All
 * state is static, so callers everywhere share one record. The start values are captured on first
 * use, which means RememberStart has to run before anything changes a field; ResetToStart then
 * copies them back. ResetGame works differently: it assigns a chosen list of fields by hand and
 * leaves the others as they stand.
 */
#include "game/core/GameStat.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "game/core/GearBox.h"
#include "game/core/TarnelCore.h"

using namespace engine;

// The macro registers each member under its own identifier, spelling included, so renaming a
// member also changes the name that lookups must use. StartValues walks this same list, so a field
// left out here is not restored by ResetToStart.
void GameStat::Reflect(TypeBuilder<GameStat>& t) {
#define STAT(name) t.Static(#name, &GameStat::name)
  STAT(PlayerHP);
  STAT(PlayerMaxHP);
  STAT(PlayerMP);
  STAT(PlayerMaxMP);
  STAT(PlayerFood);
  STAT(PlayerMaxFood);
  STAT(PlayerWater);
  STAT(PlayerMaxWater);
  STAT(WaterLostMod);
  STAT(ToPlayer);
  STAT(PlayerLevel);
  STAT(CurrentExp);
  STAT(ExpToNextLevel);
  STAT(FreeSkillPoints);
  STAT(Skills);
  STAT(MindSet);
  STAT(PlayerRole);
  STAT(ItemQModifer);
  STAT(ShowingMasks);
  STAT(mainQuest);
  STAT(sideQuest);
  STAT(ItemStat);
  STAT(UniqueItemsTaken);
  STAT(ActiveHappenings);
  STAT(DialogTexts);
  STAT(DialogRespondObject);
  STAT(CoinsTotal);
  STAT(CurSeconds);
  STAT(Day);
  STAT(Hour);
  STAT(CurMinutes);
  STAT(TimeModifer);
  STAT(TimeStat);
  STAT(SunPosition);
  STAT(MenState);
  STAT(SubMenState);
  STAT(ConvState);
  STAT(InvState);
  STAT(CamEffect);
  STAT(NoInterface);
  STAT(ShowEndingFrames);
  STAT(MessageLineText);
  STAT(MessageTimer);
  STAT(TipLineText);
  STAT(TipTimer);
  STAT(PlayerCanLeave);
  STAT(ScanObjectText);
  STAT(ShowScanCoolDoown);
  STAT(ButtonHide);
  STAT(WeaponsHave);
  STAT(WeaponUsing);
  STAT(WeaponInUse);
  STAT(LastTakenItem);
  STAT(FPSGame);
  STAT(ContrlSensetinity);
  STAT(InvertLook);
  STAT(JoyInputX);
  STAT(JoyInputY);
  STAT(JoyInputRX);
  STAT(JoyInputRY);
  STAT(ClickDetected);
  STAT(AttackDetected);
  STAT(KeyboardDetected);
  STAT(Turn);
  STAT(DetectedPlatform);
  STAT(Language);
  STAT(LocalFiles);
  STAT(AdShown);
  STAT(LevelSeed);
  STAT(SavedSceneName);
  STAT(RegionName);
  STAT(GoingToPlacePlayer);
  STAT(AllSavedObjectName);
  STAT(AllSavedObjectPosition);
  STAT(AllSavedObjectRotation);
  STAT(AllSavedHP);
  STAT(SaveFileText);
  STAT(SaveFileHash);
  STAT(LoadString);
  STAT(LoadValString);
  STAT(Count);
  STAT(RevCount);
  STAT(MainEffectObject);
  STAT(AllObjects);
#undef STAT
  // Class-wide operations the console reaches (call GameStat.SaveGame, call GameStat.DamagePlayer 10).
  t.Function("SaveGame", &GameStat::SaveGame);
  t.Function("LoadGame", &GameStat::LoadGame);
  t.Function("SaveCoins", &GameStat::SaveCoins);
  t.Function("LoadCoins", &GameStat::LoadCoins);
  t.Function("SaveGameSettings", &GameStat::SaveGameSettings);
  t.Function("LoadStatisics", &GameStat::LoadStatisics);
  t.Function("ResetGame", &GameStat::ResetGame);
  // The name is overloaded, so the cast is needed to pick the one-argument form.
  t.Function("DamagePlayer", static_cast<void (*)(float)>(&GameStat::DamagePlayer));
  t.Function("GiveCoin", +[](int n) { GiveCoin(n, 0); });  // of the first coin type
  t.Function("TakeCoin", +[](int n) { TakeCoin(n, 0); });
  t.Function("InflSpend", &GameStat::InflSpend);
  t.Function("Pause", &GameStat::Pause);
  t.Function("UnPause", &GameStat::UnPause);
  t.Function("Leveling", &GameStat::Leveling);
  t.Function("ShowMsg", static_cast<void (*)(const std::string&)>(&GameStat::ShowMsg));
}
TARNEL_IMPLEMENT(GameStat, "GameStat")

namespace {
// Each class-wide field's value at registration, in a value of the field's own type.
struct StartValue {
  // Points at the registry's entry instead of copying it, so the registered field list must stay
  // in place once the values are taken.
  const FieldInfo* field;
  std::shared_ptr<void> value;
};
const std::vector<StartValue>& StartValues() {
  // A local static runs its initializer once, on the first call; later calls return the same
  // values however much the fields have changed since.
  static const std::vector<StartValue> start = [] {
    std::vector<StartValue> v;
    for (const FieldInfo& f : GameStat::StaticType().fields) {
      // A field that cannot be made or copied through the registry has no start value, and
      // ResetToStart leaves it alone.
      if (!f.IsStatic() || !f.make || !f.copy) continue;
      v.push_back({&f, f.make()});
      // The destination comes first and the source second. Static fields belong to no instance,
      // hence the null passed to Resolve.
      f.copy(v.back().value.get(), f.Resolve(nullptr));
    }
    return v;
  }();
  return start;
}
}  // namespace

void GameStat::RememberStart() {
  StartValues();
}

void GameStat::ResetToStart() {
  // The same copy in the other direction. If nothing had called StartValues before, this call
  // would capture the current values and write them straight back, changing nothing.
  for (const StartValue& s : StartValues()) s.field->copy(s.field->Resolve(nullptr), s.value.get());
}

void GameStat::ResetGame() {
  SavedSceneName.clear();
  // The maximums are assigned along with the current values, so raised limits from the previous
  // game fall back to 100 too.
  PlayerFood = PlayerMaxFood = PlayerWater = PlayerMaxWater = 100;
  PlayerHP = PlayerMaxHP = PlayerMP = PlayerMaxMP = 100;
  FreeSkillPoints = 0;
  CurrentExp = 0;
  Day = 0;
  PlayerLevel = 1;
  MindSet = 0;
  mainQuest.fill(0);
  sideQuest.fill(0);
  TarnelCore::Item.fill(0);
  UniqueItemsTaken.fill(0);
  ItemStat.fill(0);
  WeaponInUse = 0;
  WeaponUsing = 0;
  TarnelCore::SetArrival({}, -1);
  GoingToPlacePlayer = false;
  // Reseeding has to come before the draw below; otherwise the level seed would follow from
  // whatever seed the generator last had, such as one set by RandomAtLocation.
  GearBox::CleanRandom();
  // The upper bound is excluded, so the seed lies between 0 and 99. RandomAtLocation adds it to
  // its sums, which makes the same place give different results in different games.
  LevelSeed = Random::Range(0, 100);
}

void GameStat::PlatformDetection() {
  DetectedPlatform = Platform::PlatformNumber();
}

void GameStat::ShowMsg(const std::string& StringM) {
  MessageLineText = StringM;
  MessageTimer = 10;
}

void GameStat::ShowTip(const std::string& StringM) {
  TipLineText = StringM;
  TipTimer = 10;
}

void GameStat::ShowMsg(const std::string& StringEng, const std::string& StringRus) {
  MessageTimer = 10;
  if (Language == 0)
    MessageLineText = StringEng;
  else if (Language == 1)
    MessageLineText = StringRus;
}

float GameStat::ThisToPlayer(GameObject* Obj) {
  // Without an object or a player there is nothing to measure; the last distance stays.
  if (!Obj || !TarnelCore::PlayerT) return ToPlayer;
  // ToPlayer is shared by all callers and holds the distance of whichever object asked last, so
  // code that needs its own distance should use the returned value.
  ToPlayer = Math::Distance(Obj->transform()->position(), TarnelCore::PlayerT->position());
  return ToPlayer;
}

// The type of the unnamed argument selects the overload: 0 reads an integer and 0.f a float, while
// a plain 0.0 is ambiguous and does not compile. A missing key gives 0, or empty text in the
// string form.
int GameStat::Load(const std::string& Name, int) {
  return Platform::Store().GetInt(Name, 0);
}
float GameStat::Load(const std::string& Name, float) {
  return Platform::Store().GetFloat(Name, 0);
}
std::string GameStat::Load(const std::string& Name, const std::string&) {
  return Platform::Store().GetString(Name, "");
}

namespace {
void BroadcastAll(const std::string& name, const MessageArg& arg) {
  // A list of its own: a handler may broadcast again, or create and destroy objects.
  std::vector<Handle<GameObject>> receivers;
  // Without an active scene the list stays empty and the message goes nowhere.
  if (Scene* s = Engine::ActiveScene()) {
    receivers.reserve(s->objects().size());
    // Receivers are chosen before the first handler runs, so objects created by a handler do not
    // get this message.
    for (GameObject* go : s->objects())
      if (go->activeInHierarchy() && !go->IsDestroying()) receivers.emplace_back(go);
  }
  // Testing before decrementing lets the unsigned index stop at zero: three receivers give 2, 1,
  // 0, and an empty list never enters the loop. The handle is resolved again just before sending,
  // because an earlier handler may have destroyed the object.
  for (size_t i = receivers.size(); i-- > 0;)
    if (GameObject* go = receivers[i].get()) go->SendMessage(name, arg, false);
}
}  // namespace

void GameStat::Broadcast(const std::string& Name) {
  BroadcastAll(Name, {});
}
void GameStat::Broadcast(const std::string& Name, int PlayNo) {
  BroadcastAll(Name, MessageArg(PlayNo));
}
