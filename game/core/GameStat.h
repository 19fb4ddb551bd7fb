#pragma once
// The one record of the running game: vitals, quests, coins, clock, menu and conversation state,
// message lines, platform and language, level seed, saved objects. Created once with its start values
// and kept across every level load.
#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

// Menu states the code itself names; the button rows of scene data number the menu pages on their own.
namespace MenuState {
inline constexpr int Playing = 0;
// A menu page over play. The player moves and the crosshair shows at this state and above; below it
// (pause, slide show) the player stands still.
inline constexpr int OverlayPage = -1;
inline constexpr int AnySubState = -1;  // a row's SubMenState that takes any sub-state
inline constexpr int Pause = -2;         // the pause panel
inline constexpr int SlideShow = -3;     // a slide show covers the screen
inline constexpr int ChargeEntry = 111;  // a menu entry opened: the menu's frame charges for it
inline constexpr int EntryOpen = 11;     // and then shows it
inline constexpr int Cleared = 579;      // set by older data; the story's frame clears it
}  // namespace MenuState

class GameStat {
 public:
  TARNEL_RECORD(GameStat)

  // Player vitals and progression
  static inline float PlayerHP = 100;
  static inline float PlayerMaxHP = 100;
  static inline float PlayerMP = 100;
  static inline float PlayerMaxMP = 100;
  static inline float PlayerFood = 100;
  static inline float PlayerMaxFood = 100;
  static inline float PlayerWater = 100;
  static inline float PlayerMaxWater = 100;
  static inline float WaterLostMod = 1;
  static inline float ToPlayer = 100;
  static inline int PlayerLevel = 1;
  static inline int CurrentExp = 0;
  static inline int ExpToNextLevel = 100;
  static inline int FreeSkillPoints = 0;
  static inline std::array<int, 10> Skills{};
  static inline int MindSet = 0;
  static inline int PlayerRole = 0;
  static inline float ItemQModifer = 0;
  static inline std::array<int, 10> ShowingMasks{};

  // Story progress
  static inline std::array<int, 30> mainQuest{};
  static inline std::array<int, 30> sideQuest{};
  static inline std::array<int, 200> ItemStat{};
  static inline std::array<int, 200> UniqueItemsTaken{};
  static inline std::array<int, 10> ActiveHappenings{};
  static inline std::array<std::string, 10> DialogTexts{};
  static inline engine::Handle<engine::GameObject> DialogRespondObject;

  // Coins
  static inline std::array<int, 20> CoinsTotal{};

  // Clock
  static inline float CurSeconds = 43200;
  static inline int Day = 0;
  static inline int Hour = 0;
  static inline int CurMinutes = 0;
  static inline float TimeModifer = 1;
  static inline int TimeStat = 0;
  static inline float SunPosition = 0;

  // Interface, menu and conversation
  static inline int MenState = 0;
  static inline int SubMenState = 0;
  static inline int ConvState = 0;
  static inline int InvState = 0;
  static inline int CamEffect = 0;
  static inline int NoInterface = 0;
  static inline int ShowEndingFrames = 0;
  static inline std::string MessageLineText;
  static inline float MessageTimer = 0;
  static inline std::string TipLineText;
  static inline float TipTimer = 0;
  static inline bool PlayerCanLeave = false;
  static inline std::string ScanObjectText;
  static inline int ShowScanCoolDoown = 0;
  static inline std::array<bool, 5> ButtonHide{};

  // Weapons, input and player
  static inline int WeaponsHave = 0;
  static inline int WeaponUsing = 0;
  static inline int WeaponInUse = 0;
  static inline int LastTakenItem = 0;
  static inline bool FPSGame = false;
  // The one look setting (the settings page's slider): every way of looking turns by it.
  static inline float ContrlSensetinity = 2;
  static inline bool InvertLook = false;  // turns the vertical look round
  static inline int JoyInputX = 0;
  static inline int JoyInputY = 0;
  static inline int JoyInputRX = 0;
  static inline int JoyInputRY = 0;
  static inline bool ClickDetected = false;
  static inline bool AttackDetected = false;
  static inline bool KeyboardDetected = false;
  static inline int Turn = 0;

  // Platform, language and files
  static inline int DetectedPlatform = 0;
  static inline int Language = 0;
  static inline std::string LocalFiles;
  static inline int AdShown = 0;
  // Background read of one text file for the touch and web builds (defined in Lang.cpp).
  static void GetTextFromFile(const std::string& FileName);

  // Level and saving
  static inline int LevelSeed = 0;
  static inline std::string SavedSceneName;
  static inline std::string RegionName;
  static inline bool GoingToPlacePlayer = false;
  static inline std::array<std::string, 100> AllSavedObjectName{};
  static inline std::array<engine::Vector3, 100> AllSavedObjectPosition{};
  static inline std::array<engine::Vector3, 100> AllSavedObjectRotation{};
  static inline std::array<int, 100> AllSavedHP{};
  static inline std::string SaveFileText;
  static inline std::string SaveFileHash;
  static inline std::vector<std::string> LoadString;
  static inline std::vector<std::string> LoadValString;
  // Loop counters of the save and load routines; no state between calls.
  static inline int Count = 0;
  static inline int RevCount = 0;

  // Scene references
  static inline engine::Handle<engine::GameObject> MainEffectObject;
  static inline std::vector<engine::Handle<engine::GameObject>> AllObjects =
      std::vector<engine::Handle<engine::GameObject>>(10);

  // A new game: vitals, quests, items and weapons back to their start; the clock's time of day, the
  // coins, skills, happenings, role and saved objects stay. Then a fresh level seed from the clock.
  static void ResetGame();
  // Every class-wide field back to the value it had when the types registered, before anything ran
  // (tests between cases); RememberStart, called by the registration, takes those values once.
  static void ResetToStart();
  static void RememberStart();
  // The platform number: 0 desktop, 1 Android, 2 the second touch platform, 3 web player.
  static void PlatformDetection();
  static void ShowMsg(const std::string& StringM);
  // Picks the text of the current language; another language keeps the old text but restarts the timer.
  static void ShowMsg(const std::string& StringEng, const std::string& StringRus);
  // The tip line over the message line, for as long as a message stays.
  static void ShowTip(const std::string& StringM);
  // Straight-line distance from the object to the player, also kept in ToPlayer.
  static float ThisToPlayer(engine::GameObject* Obj);
  // Values of the key-value store; the second argument only picks the form.
  static int Load(const std::string& Name, int Stat);
  static float Load(const std::string& Name, float Stat);
  static std::string Load(const std::string& Name, const std::string& Stat);
  // Every object of the running level, from the last to the first, gets the message (receiver not
  // required).
  static void Broadcast(const std::string& Name);
  static void Broadcast(const std::string& Name, int PlayNo);

  // Saved-game files in LocalFiles: "SaveGame0.lss" (level, player, quests, items, saved objects),
  // "GameProgress.lss" (coins), both ending with their digest, and "GameSettings.lss". Each is replaced
  // whole, so a crash or a full disk during a save leaves the previous file loadable.
  static constexpr const char* kSaveFile = "SaveGame0.lss";
  static constexpr const char* kProgressFile = "GameProgress.lss";
  static constexpr const char* kSettingsFile = "GameSettings.lss";
  // Writes the saved game (shows interface line 19 once it is on disk; logs why when it is not), then
  // the progress file.
  static void SaveGame();
  static void SaveCoins();
  static void SaveGameSettings();
  // Appends a value and "|" to SaveFileText.
  static void AddFloat(float ValueToAdd);
  static void AddFloat(const std::string& ValueToAdd);
  // Replaces LocalFiles/NameOfFile with SaveFileText; false (logged) when it did not reach the disk.
  static bool WriteSaveFile(const std::string& NameOfFile);
  // Reads the file; true when its last field is the digest of the text before the last "@".
  static bool HashCheck(const std::string& FileName);
  // Continues the saved game: reads it when it is whole, then opens SavedSceneName (the running level
  // stays when there is none).
  static void LoadGame();
  static void LoadCoins();
  static void LoadStatisics();

  // The texts of the three files, built into SaveFileText (the first two with their digest).
  static void BuildSaveText();
  static void BuildProgressText();
  static void BuildSettingsText();
  // The readers, on the text of a file. A text that does not have the file's exact shape changes
  // nothing and returns false; the digest is checked apart (HashCheckText), so these read any text.
  static bool HashCheckText(const std::string& text);
  static bool ReadSaveText(const std::string& text);
  static bool ReadProgressText(const std::string& text);
  static bool ReadSettingsText(const std::string& text);

  // Vitals, coins and items.
  static void DamagePlayer(float Damage, int Type);
  static void DamagePlayer(float Damage) { DamagePlayer(Damage, 0); }  // the console's one-argument form
  static void Heal(float Restore, int UseItem);
  static void GiveCoin(int NCoins, int Type);
  static void TakeCoin(int NCoinsT, int Type);
  static void BuyItem(int BuyItem, int Cost, int CoinType, bool SaveGameNow);
  static int CheckItem(int ItemID);
  // Spends influence (coin type 1); false and nothing spent when there is not enough.
  static bool InflSpend(int Amount);
  static void Pause();
  static void UnPause();
  // One level up once the experience reaches the threshold; the threshold grows by a quarter.
  static void Leveling();
};
