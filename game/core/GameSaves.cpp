// The saved-game files of GameStat: building their texts, writing them whole, and reading them back.
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Files.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "game/core/GameStat.h"
#include "game/core/GearBox.h"
#include "game/core/Lang.h"
#include "game/core/SaveText.h"
#include "game/core/TarnelCore.h"

using namespace engine;

namespace {

constexpr int kSavedLine = 19;  // interface line: the game was saved

// The interface start-up stores the folder; before it has (console runs, tests of single levels) the
// platform's persistent folder serves, never the working directory.
std::string SaveFolder() {
  return GameStat::LocalFiles.empty() ? Application::persistentDataPath : GameStat::LocalFiles;
}
std::string PathOf(const std::string& name) {
  return Files::Join(SaveFolder(), name);
}

void Separate() {
  GameStat::SaveFileText += SaveText::kFieldSeparator;
}
// Arrays go last entry first.
template <class T, size_t N>
void AddArray(const std::array<T, N>& a) {
  // The separator goes in front, so the head, written first, needs none and no field is left open
  // at the end.
  Separate();
  // Counting down with i-- > 0 stops after index 0 without wrapping the unsigned counter. Entries
  // 5, 6, 7 are written as 7, 6, 5. Integers pass through float, which is exact up to 16777216.
  for (size_t i = N; i-- > 0;) GameStat::AddFloat(static_cast<float>(a[i]));
}
void AddDigest() {
  // Hashed before the separator is added, so the digest covers just the fields ahead of it;
  // HashCheckText cuts at the same place. Nothing may be appended after this.
  GameStat::SaveFileHash = GearBox::sha256(GameStat::SaveFileText);
  Separate();
  GameStat::SaveFileText += GameStat::SaveFileHash;
}

// A field's values: exactly `count` of them, each closed by "|".
bool Values(std::string_view field, size_t count, std::vector<std::string_view>& out) {
  // Three closed values "7|6|5|" split into four parts, the last one empty, which is why count + 1
  // is expected; "7|6|5" has only three and is refused. The parts are views into the field, so its
  // text must outlive them.
  out = SaveText::Split(field, SaveText::kValueEnd);
  if (out.size() != count + 1 || !out.back().empty()) return false;
  out.pop_back();
  return true;
}
// Undoes the reversed order of AddArray: with N = 3 the first value goes to slot 2. A bad value
// stops the reading with the array partly filled, so callers pass a temporary and copy it only on
// success.
template <size_t N>
bool ReadInts(std::string_view field, std::array<int, N>& a) {
  std::vector<std::string_view> v;
  if (!Values(field, N, v)) return false;
  for (size_t k = 0; k < N; ++k)
    if (!SaveText::ReadInt(v[k], a[N - 1 - k])) return false;
  return true;
}
// Fills one component of every vector, so a whole table needs three calls, one for each axis.
template <size_t N>
bool ReadAxis(std::string_view field, std::array<Vector3, N>& a, int axis) {
  std::vector<std::string_view> v;
  if (!Values(field, N, v)) return false;
  for (size_t k = 0; k < N; ++k)
    if (!SaveText::ReadFloat(v[k], a[N - 1 - k][axis])) return false;
  return true;
}

// Everything the saved game holds, read in full before any of it reaches the game.
struct SavedGame {
  std::string scene;
  // These have no starting values, so Apply may run only after Read has returned true.
  float hp, mp, maxHp, maxMp, curSeconds, food, maxFood, water, maxWater;
  Vector3 position;
  int role, mindSet, day, freeSkillPoints, level, currentExp, expToNextLevel, levelSeed;
  std::array<int, 30> mainQuest, sideQuest;
  std::array<int, 100> item;
  std::array<int, 10> skills, happenings;
  std::array<int, 200> itemStat, uniqueItems;
  // Stays false for the short form, whose object tables are never filled and must not be copied.
  bool hasObjects = false;
  std::array<Vector3, 100> objPosition, objRotation;
  std::array<int, 100> objHp;
  std::array<std::string, 100> objName;

  bool ReadHead(std::string_view field) {
    std::vector<std::string_view> v;
    // The sequence mirrors the start of BuildSaveText: the scene name, 4 health and magic values,
    // 3 coordinates, 2 integers, the seconds, 3 integers, 4 food and water values and 3 integers
    // make 21.
    if (!Values(field, 21, v)) return false;
    scene = std::string(v[0]);
    using SaveText::ReadFloat, SaveText::ReadInt;
    return ReadFloat(v[1], hp) && ReadFloat(v[2], mp) && ReadFloat(v[3], maxHp) && ReadFloat(v[4], maxMp) &&
           ReadFloat(v[5], position.x) && ReadFloat(v[6], position.y) && ReadFloat(v[7], position.z) &&
           ReadInt(v[8], role) && ReadInt(v[9], mindSet) && ReadFloat(v[10], curSeconds) &&
           ReadInt(v[11], day) && ReadInt(v[12], freeSkillPoints) && ReadInt(v[13], level) &&
           ReadFloat(v[14], food) && ReadFloat(v[15], maxFood) && ReadFloat(v[16], water) &&
           ReadFloat(v[17], maxWater) && ReadInt(v[18], currentExp) && ReadInt(v[19], expToNextLevel) &&
           ReadInt(v[20], levelSeed);
  }
  bool ReadNames(std::string_view field) {
    std::vector<std::string_view> v;
    if (!Values(field, 100, v)) return false;
    // Names were written last entry first as well, so the first value belongs to slot 99. They are
    // copied because the views end with the text.
    for (size_t k = 0; k < 100; ++k) objName[99 - k] = std::string(v[k]);
    return true;
  }
  bool Read(const std::vector<std::string_view>& f) {
    // The old form stops after the happenings: fields 0-7 and the digest.
    if (f.size() != 9 && f.size() != 17) return false;
    if (!ReadHead(f[0]) || !ReadInts(f[1], mainQuest) || !ReadInts(f[2], sideQuest) ||
        !ReadInts(f[3], item) || !ReadInts(f[4], skills) || !ReadInts(f[5], itemStat) ||
        !ReadInts(f[6], uniqueItems) || !ReadInts(f[7], happenings))
      return false;
    // Seventeen fields are the 8 common ones, 6 axes, the objects' health, their names and the
    // digest. The digest only counts towards the number here; HashCheck compares it beforehand.
    hasObjects = f.size() == 17;
    if (!hasObjects) return true;
    return ReadAxis(f[8], objPosition, 0) && ReadAxis(f[9], objPosition, 1) &&
           ReadAxis(f[10], objPosition, 2) && ReadAxis(f[11], objRotation, 0) &&
           ReadAxis(f[12], objRotation, 1) && ReadAxis(f[13], objRotation, 2) && ReadInts(f[14], objHp) &&
           ReadNames(f[15]);
  }
  void Apply() const {
    GameStat::SavedSceneName = scene;
    GameStat::PlayerHP = hp;
    GameStat::PlayerMP = mp;
    GameStat::PlayerMaxHP = maxHp;
    GameStat::PlayerMaxMP = maxMp;
    // Kept aside instead of moving the player now, since the saved level is loaded only after
    // this; LoadGame raises GoingToPlacePlayer for it.
    TarnelCore::PlayerSetP1 = position;
    GameStat::PlayerRole = role;
    GameStat::MindSet = mindSet;
    GameStat::CurSeconds = curSeconds;
    GameStat::Day = day;
    GameStat::FreeSkillPoints = freeSkillPoints;
    GameStat::PlayerLevel = level;
    GameStat::PlayerFood = food;
    GameStat::PlayerMaxFood = maxFood;
    GameStat::PlayerWater = water;
    GameStat::PlayerMaxWater = maxWater;
    GameStat::CurrentExp = currentExp;
    GameStat::ExpToNextLevel = expToNextLevel;
    GameStat::LevelSeed = levelSeed;
    GameStat::mainQuest = mainQuest;
    GameStat::sideQuest = sideQuest;
    TarnelCore::Item = item;
    GameStat::Skills = skills;
    GameStat::ItemStat = itemStat;
    GameStat::UniqueItemsTaken = uniqueItems;
    GameStat::ActiveHappenings = happenings;
    if (!hasObjects) return;  // an old save keeps the tables as they are
    GameStat::AllSavedObjectPosition = objPosition;
    GameStat::AllSavedObjectRotation = objRotation;
    GameStat::AllSavedHP = objHp;
    GameStat::AllSavedObjectName = objName;
  }
};

// Reads the file into SaveFileText when it exists and its digest holds.
bool ReadChecked(const char* name) {
  return Files::FileExists(PathOf(name)) && GameStat::HashCheck(name);
}

}  // namespace

// Each value gets a closing mark, the last one included, which the readers rely on when they count
// parts.
void GameStat::AddFloat(float ValueToAdd) {
  SaveFileText += SaveText::Number(ValueToAdd);
  SaveFileText += SaveText::kValueEnd;
}

void GameStat::AddFloat(const std::string& ValueToAdd) {
  SaveFileText += SaveText::Text(ValueToAdd);
  SaveFileText += SaveText::kValueEnd;
}

// The order written here is the file format, and SavedGame::Read expects the same fields and
// counts. One more value in the head would make 22, and the reader would refuse the file. The
// result stays in the shared SaveFileText for WriteSaveFile.
void GameStat::BuildSaveText() {
  SaveFileText.clear();
  const Scene* scene = Engine::ActiveScene();
  AddFloat(scene ? scene->name() : std::string());
  AddFloat(PlayerHP);
  AddFloat(PlayerMP);
  AddFloat(PlayerMaxHP);
  AddFloat(PlayerMaxMP);
  // Without a player or its transform the origin is written, so the head keeps its 21 values.
  const Vector3 p = TarnelCore::Player && TarnelCore::PlayerT ? TarnelCore::PlayerT->position() : Vector3(0);
  AddFloat(p.x);
  AddFloat(p.y);
  AddFloat(p.z);
  for (int v : {PlayerRole, MindSet}) AddFloat(static_cast<float>(v));
  AddFloat(CurSeconds);
  for (int v : {Day, FreeSkillPoints, PlayerLevel}) AddFloat(static_cast<float>(v));
  for (float v : {PlayerFood, PlayerMaxFood, PlayerWater, PlayerMaxWater}) AddFloat(v);
  for (int v : {CurrentExp, ExpToNextLevel, LevelSeed}) AddFloat(static_cast<float>(v));
  AddArray(mainQuest);
  AddArray(sideQuest);
  AddArray(TarnelCore::Item);
  AddArray(Skills);
  AddArray(ItemStat);
  AddArray(UniqueItemsTaken);
  AddArray(ActiveHappenings);
  // Gives six fields: x, y and z of the positions, then x, y and z of the rotations, each last
  // entry first.
  for (const auto* table : {&AllSavedObjectPosition, &AllSavedObjectRotation})
    for (int axis = 0; axis < 3; ++axis) {
      Separate();
      for (size_t i = table->size(); i-- > 0;) AddFloat((*table)[i][axis]);
    }
  AddArray(AllSavedHP);
  Separate();
  for (size_t i = AllSavedObjectName.size(); i-- > 0;) AddFloat(AllSavedObjectName[i]);
  AddDigest();
}

// One field of coin counts and a digest, which is the shape ReadProgressText demands. It replaces
// whatever SaveFileText held.
void GameStat::BuildProgressText() {
  SaveFileText.clear();
  for (size_t i = CoinsTotal.size(); i-- > 0;) AddFloat(static_cast<float>(CoinsTotal[i]));
  AddDigest();
}

// No digest is added, so these settings are read back without HashCheck.
void GameStat::BuildSettingsText() {
  SaveFileText.clear();
  AddFloat(ContrlSensetinity);
  AddFloat(static_cast<float>(Language));
  // Added later, after the language, so older readers still find the first two where they were.
  AddFloat(InvertLook ? 1.f : 0.f);
}

// Writes whatever SaveFileText holds at the moment, so the matching Build method must run directly
// before it.
bool GameStat::WriteSaveFile(const std::string& NameOfFile) {
  const std::string path = PathOf(NameOfFile);
  Debug::Log("Saved to: " + path);
  // An atomic write replaces the old file only once the new one is complete, so a failure midway
  // does not leave half a save.
  if (!Files::WriteFileAtomic(path, SaveFileText)) return false;  // the reason is in the log already
  if (DetectedPlatform == Platform::WebPlayer && Platform::Initialized()) {
    // The web player keeps files in browser storage that only a store flush pushes out.
    Platform::Store().SetString("forceSave", "");
    Platform::Store().Save();
  }
  return true;
}

void GameStat::SaveGame() {
  BuildSaveText();
  if (WriteSaveFile(kSaveFile))
    ShowMsg(Lang::TranslateCons(kSavedLine));
  else
    Debug::LogError("The game could not be saved safely (the reason is above)");
  // Must follow the write above, because it rebuilds the shared SaveFileText with the coins. It
  // runs even if the game file failed, as the coins have their own file.
  SaveCoins();
}

void GameStat::SaveCoins() {
  BuildProgressText();
  if (!WriteSaveFile(kProgressFile))
    Debug::LogError("The coins could not be saved safely (the reason is above)");
}

void GameStat::SaveGameSettings() {
  BuildSettingsText();
  if (!WriteSaveFile(kSettingsFile))
    Debug::LogError("The settings could not be saved safely (the reason is above)");
}

bool GameStat::HashCheckText(const std::string& text) {
  LoadString.clear();
  for (std::string_view part : SaveText::Split(text, SaveText::kFieldSeparator))
    LoadString.emplace_back(part);
  // The digest is the last field, so the last separator marks where the hashed text ends. For
  // fields A, B and digest D, the hash of A, separator, B is compared with D.
  const size_t last = text.rfind(SaveText::kFieldSeparator);
  if (last == std::string::npos) {
    SaveFileHash.clear();
    return false;
  }
  SaveFileHash = GearBox::sha256(std::string_view(text).substr(0, last));
  return SaveFileHash == LoadString.back();
}

bool GameStat::HashCheck(const std::string& FileName) {
  auto text = Files::ReadFile(PathOf(FileName));
  if (!text) return false;
  // Handed over before the check so that the loaders can parse the same text afterwards; an
  // unreadable file leaves the earlier text in place.
  SaveFileText = std::move(*text);
  return HashCheckText(SaveFileText);
}

bool GameStat::ReadSaveText(const std::string& text) {
  SavedGame g;
  // Everything is parsed into g first, so a bad field near the end cannot leave the game half
  // loaded. The digest is not compared here.
  if (!g.Read(SaveText::Split(text, SaveText::kFieldSeparator))) return false;
  g.Apply();
  return true;
}

bool GameStat::ReadProgressText(const std::string& text) {
  const auto fields = SaveText::Split(text, SaveText::kFieldSeparator);
  std::array<int, 20> coins;
  // Read into a temporary, so CoinsTotal keeps its values when the text does not fit.
  if (fields.size() != 2 || !ReadInts(fields[0], coins)) return false;
  CoinsTotal = coins;
  return true;
}

bool GameStat::ReadSettingsText(const std::string& text) {
  // The inner list of parts is gone after this statement, but the values are views into text
  // itself and stay valid.
  const auto values =
      SaveText::Split(SaveText::Split(text, SaveText::kFieldSeparator)[0], SaveText::kValueEnd);
  float sensitivity = 0;
  // The sensitivity is required and checked before anything changes; the later values are optional
  // and skipped when unreadable.
  if (!SaveText::ReadFloat(values[0], sensitivity)) return false;
  ContrlSensetinity = sensitivity;
  // The language is there only when the field has a second value (the trailing empty part counts).
  int language = 0;
  if (values.size() > 2 && SaveText::ReadInt(values[1], language) && language >= 0) Language = language;
  // The inverted look came later: a file without it keeps the current one.
  int invert = 0;
  // Three closed values split into four parts, while a file with two gives three and fails this
  // test.
  if (values.size() > 3 && SaveText::ReadInt(values[2], invert)) InvertLook = invert != 0;
  return true;
}

void GameStat::LoadGame() {
  // A missing or damaged file does not end the call: a scene name already in memory can still be
  // continued below.
  if (ReadChecked(kSaveFile)) {
    Debug::Log("Save file are ok. Loading...");
    if (!ReadSaveText(SaveFileText)) Debug::LogError("The saved game has an unknown shape; nothing was read");
  }
  if (SavedSceneName.empty()) {
    // A new game was never saved: there is no level to continue in, so the running one stays.
    Debug::LogWarning("No saved game to continue; the running level stays");
    return;
  }
  // Set before the load: a load outside a frame creates the level, and its hub reads this, at once.
  GoingToPlacePlayer = true;
  // When the load fails the flag is taken back, or the next level would place the player at the
  // saved position.
  if (!Engine::LoadScene(SavedSceneName)) GoingToPlacePlayer = false;
}

void GameStat::LoadCoins() {
  // A missing file or a wrong digest leaves the current coins alone.
  if (!ReadChecked(kProgressFile)) return;
  Debug::Log("Progress file are ok. Loading...");
  if (!ReadProgressText(SaveFileText))
    Debug::LogError("The progress file has an unknown shape; nothing was read");
}

void GameStat::LoadStatisics() {
  if (auto text = Files::ReadFile(PathOf(kSettingsFile)); text && !ReadSettingsText(*text))
    Debug::LogWarning("The settings file could not be read; the settings stay");
  // Replaces a zero sensitivity with 2, whether it was just read or was there before.
  if (ContrlSensetinity == 0) ContrlSensetinity = 2;
}
