#pragma once
// The flat interface of every scene: layout recomputed from the screen size in every pass, the
// designer's button table, the loading screen, pause and slide panels, the heads-up lines, the dialog
// panel and the inventory screen. Immediate mode: it draws and reacts in the same pass.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gui/GUIStyle.h"

namespace engine {
class Texture;
}

enum class ModeButton {
  ChangeMenState = 0,
  LoadLevel = 1,
  NewGameOrContinue = 2,
  QuitApp = 3,
  CallMess = 4,
  Settings = 5,
  NoClick = 6,
  OpenURL = 8
};
enum class Setup { Sensitive = 0, ChangeLang = 1 };
enum class Condition {
  MenState = 0,
  MenStatAndQuest,
  MenStateAndCoin,
  MenStateAndConstant,
  Weapon,
  AnyWeapon,
  ChangeWeapon,
  PlayerType,
  Dialog,
  DialogAndQuest,
  MenStateAndLang,
  NoCondition
};
enum class Design { BlackStripe = 0, ThreeStripes, Button, Picture };
enum class Platform { All = 0, WebGL, Android, NotMobile, NotWebGL };
enum class QuestType { MainQuest = 0, SideQuest };
enum class QuestCheck { Same = 0, SameOrMore };

struct HitMask {
  TARNEL_RECORD(HitMask)
  std::shared_ptr<engine::Texture> Image;
  float ShowTime = 0;     // opacity a flash starts at
  float ShowTimeNow = 0;  // current opacity, fading
};

// One row of the button table.
struct Buttons {
  TARNEL_RECORD(Buttons)
  std::string Name;
  // Only ever honoured inside the development editor on Windows, which this game never runs in.
  bool ShowAtEngine = false;
  bool NewGameOnly = false;
  bool CallSelf = false;
  std::string MessToCall;
  // A CallMess row sends MessValue with its message when MessWithValue is set (a handler taking an int
  // gets it; one taking nothing still answers).
  bool MessWithValue = false;
  int MessValue = 0;
  std::string LoadLevelName;  // scene of a LoadLevel row; address of an OpenURL row
  engine::Handle<engine::GameObject> ObjectToCall;
  engine::Handle<engine::GameObject> CheckDialog;
  int ShowOnMenState = -1;
  int SubMenState = -1;
  int TextLine = -1;  // -1: caption from ButtonText
  int ButtonTextAlt = 0;
  Condition ShowOnCondition = Condition::MenState;
  std::shared_ptr<engine::Texture> Picture;
  ModeButton Mode = ModeButton::ChangeMenState;
  Design UsingDesign = Design::BlackStripe;
  Platform ShowOnPlatform = Platform::All;
  Setup Value = Setup::Sensitive;
  engine::Vector2 Position{0, 0};
  engine::Vector2 Size{0, 0};
  engine::Vector2 VariableAndValue{0, 0};
  std::vector<std::string> ButtonText = std::vector<std::string>(10);
  float FontSize = 0.9f;
  int PressingPrice = 0;
  int PlayerClass = 0;
  int DoorEntered = 0;
  int SetMenState = 0;
  QuestType QType = QuestType::MainQuest;
  QuestCheck QCheck = QuestCheck::Same;
  engine::Rect CalculatedRect{0, 0, 0, 0};

  // The story table this row's condition reads at VariableAndValue.x (data null when it reads none).
  struct Table {
    const int* data = nullptr;
    int size = 0;
    const char* name = "";
  };
  Table ReadsTable() const;
  // The validator's check: an index outside that table.
  static std::string IndexProblem(const Buttons& b);
};

class AllGUI : public engine::Component {
  TARNEL_COMPONENT(AllGUI, engine::Component)

 public:
  bool ShowVer = false;
  bool ShowTime = false;
  bool InGameSaveOption = false;
  bool EscapeIsBack = false;
  std::string MainScene;
  // The engine draws every text with its one face; the name is kept with the scene data.
  std::string MainFont;
  std::vector<Buttons> AllButtons = std::vector<Buttons>(100);
  std::vector<HitMask> HitMasks = std::vector<HitMask>(10);

  std::array<engine::Rect, 35> AllRects{};
  std::array<bool, 26> AllRectsFlags{};
  std::array<engine::Rect, 10> InventLines{}, InventLinesA{}, InventLinesC{};
  std::array<int, 10> GameSaves{};
  std::array<int, 10> Counters{};
  std::array<engine::GUIStyle, 12> Texts{};
  engine::Vector2 touchPosition{0, 0};
  AllGUI* ThisScript = nullptr;

  static inline engine::Handle<AllGUI> ThisScriptS;
  static inline std::shared_ptr<engine::Texture> PortraitImg;
  static inline float SizeFont = 0;
  static inline float TextShift = 0;
  static inline int CoolDown = 0;
  static inline int TempVal = 0;
  static inline int ShowType = 0;
  static inline int ScreenX = 0;
  static inline int ScreenY = 0;
  static inline std::string LevelToLoad;
  static inline std::string ButtionShow;

  // Layout and styles.
  void InitRect();
  void SetTexts();
  void SetFontSize(float Size, int FontUnit);
  // Colours, anchors and wrapping of the twelve styles.
  void StyleTexts();

  // The button table.
  // Each row's own steps take the row's place in AllButtons.
  void EvaluateButtons();
  void ButtonConditions(int Row);
  bool CheckMenState(int Row) const;
  bool QuestProsses(int Row);
  void DesignProcess(int Row);
  void ButtonProcess(int Row);
  void ProcessNewGame(int Row, int Mode);
  // The entry of the story table a row reads at its VariableAndValue.x; null, with a log line the first
  // time, when the index is outside the table.
  const int* RowEntry(int Row);
  static void SetButtonText(const std::string& String, int ButtonN);

  // The pass and its panels.
  void Awake() override;
  void Start() override;
  void OnGUI() override;
  void OnDestroy() override;
  static void LoadingScreen(const std::string& Level);
  void LoadNextLevel(const std::string& Level);
  void Pause();
  void Resume();
  void Inventory();
  void ChangeLang();
  void ShowSettings();  // the settings page, over the menu or the pause panel
  void GetLangMobile();
  void EffectsOn();
  void EffectsOff();

  void ShowLineMessage();
  void ShowLineTip();

  // Heads-up block, dialog panel and inventory screen.
  void ShowCaptions();
  void HeadsUp();
  void HitMasksPass();
  void ScanCaption();
  void DialogPanel();
  void InventoryScreen();
  void PausePanel();
  void SettingsPanel();
  void SlidePanel();

  static bool ValidAnswer(const std::string& text) { return !text.empty() && text != "nan"; }

 private:
  // A button in one of the twelve styles, on the quiet plate that tells it from a caption.
  static bool Press(const engine::Rect& r, const std::string& text, engine::GUIStyle& style);
  // A line over the world on a dark plate fitted to its text, so it reads on bright scenes too.
  static void Caption(const engine::Rect& r, const std::string& text, const engine::GUIStyle& style);
  // A spoken or told line (the message and tip lines) at the player's subtitle size and background.
  static void Subtitle(const engine::Rect& r, const std::string& text, const engine::GUIStyle& style);
 public:
  // A dialog answer as its button shows it: its key, then its text.
  static std::string AnswerLabel(int n);

 private:
  float DialogLayout();  // the top of the panel, in pixels
  void Keys();
  void BackKey();
  // The settings page's keys: a key being rebound takes the press; true while the page wants them all.
  bool SettingsKeys();
  void ControlsTable(engine::GUIStyle& name, engine::GUIStyle& value, engine::GUIStyle& small);
  void OpenPause();
  void Touches();
  void SetEffects(bool on);
  void SendAnswer(int n);
  std::vector<std::string> refused_;  // bad indexes already reported, each once

  int pauseCalledAt_ = -2;  // the frame the Pause binding last fired
  int coveredMenState_ = 0;  // the panel the pause panel covers (a slide show), back on resuming
};
