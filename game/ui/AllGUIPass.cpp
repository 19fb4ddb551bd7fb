// The interface pass: start-up, keys, loading screen, pause and slide panels, and the button actions.
#include <algorithm>
#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/Links.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Texture.h"
#include "engine/text/Text.h"
#include "game/core/GameStat.h"
#include "game/core/KeyBindings.h"
#include "game/core/Lang.h"
#include "game/core/MessageNames.h"
#include "game/core/TarnelCore.h"
#include "game/ui/AllGUI.h"
#include "game/ui/GLBox.h"
#include "game/ui/SettingsPage.h"
#include "game/ui/UiHooks.h"

using namespace engine;

// LocalFiles has to be set before Start runs, because Start joins it with the save file name to
// see whether there is a game to continue.
void AllGUI::Awake() {
  SetTexts();
  GameStat::PlatformDetection();
  Lang::LanguageFromSystem();
  GameStat::LocalFiles = Application::persistentDataPath;
  GameStat::LoadStatisics();
  GetLangMobile();
}

// Puts the shared state back to plain play for the new scene, so an open conversation, settings
// page or half-shown message does not carry over. GameSaves[0] records whether a save file exists,
// and ButtonProcess later reads it to choose between continuing and starting anew.
void AllGUI::Start() {
  const int p = GameStat::DetectedPlatform;
  if (p == 1 || p == 2)
    EffectsOff();
  else
    EffectsOn();
  GameSaves[0] = Files::FileExists(Files::Join(GameStat::LocalFiles, GameStat::kSaveFile)) ? 1 : 0;
  ThisScript = this;
  ThisScriptS = this;
  GameStat::MenState = MenuState::Playing;
  GameStat::ConvState = 0;
  GameStat::CamEffect = 0;
  SettingsPage::Open = false;  // a new level starts without the page
  SettingsPage::CancelWait();
  GameStat::MessageTimer = 0;
  InitRect();
  Counters[4] = 0;
  StyleTexts();
}

// The static handle is cleared only while it still points here. If another AllGUI has already
// taken it over in its Start, that one must keep it.
void AllGUI::OnDestroy() {
  if (ThisScriptS.get() == this) ThisScriptS = nullptr;
}

void AllGUI::OnGUI() {
  // The dialog, pause and slide panels overwrite entries of AllRects in place, so each pass starts
  // from a fresh layout before anything is drawn.
  InitRect();
  if (GameStat::CamEffect == 1) GLBox::Glitch(false);
  if (TarnelCore::LoadingScreen > 0) {
    GLBox::CamLinesDark();
    // A load can be asked for from a paused or talking state. Forcing play state and normal time
    // here keeps the loading screen from running with frozen time or an old panel behind it.
    GameStat::MenState = MenuState::Playing;
    GameStat::ConvState = 0;
    Time::Current().timeScale = 1;
  } else if (GameStat::FPSGame && !EscapeIsBack && GameStat::InvState == 0 && GameStat::NoInterface == 0 &&
             GameStat::TimeStat == 1 && GameStat::ConvState == 0 &&
             GameStat::MenState >= MenuState::OverlayPage) {
    GLBox::Crosshair();
  }
  GLBox::WorkGL();
  // ScanCaption raises flag 15 again if it draws its button in this pass, and Touches reads the
  // flag at the end. Clearing must therefore come before the panels, or a touch would hit a button
  // no longer on screen.
  AllRectsFlags.fill(false);
  Keys();

  if (TarnelCore::LoadingScreen <= 0) {
    ShowCaptions();
    // This copy only decides whether the play panels are drawn. The pause and slide checks below
    // read MenState afresh, so a panel opened by a button row appears in the same pass.
    const int m = GameStat::MenState;
    if (m != -2 && m != -3) {
      if (GameStat::InvState == 0 && GameStat::NoInterface == 0) HeadsUp();
      if (GameStat::ConvState != 0) DialogPanel();
      if (GameStat::InvState != 0) InventoryScreen();
    }
    // The settings page takes the place of the pause panel without changing MenState, so closing
    // the page brings the pause panel back.
    if (SettingsPage::Open)
      SettingsPanel();
    else if (GameStat::MenState == MenuState::Pause)
      PausePanel();
    if (GameStat::MenState == MenuState::SlideShow) SlidePanel();
  } else if (TarnelCore::LoadingScreen <= 1 && !LevelToLoad.empty()) {
    // The name is copied because LoadNextLevel takes a reference and the static string is emptied
    // first. Emptying it makes the load fire once, though this branch may be reached again in
    // later passes.
    const std::string level = LevelToLoad;
    LevelToLoad.clear();
    LoadNextLevel(level);
  }
  Touches();
}

// CoolDown is counted in passes, not seconds. After it is set to 10, the next ten calls only count
// down and the eleventh reads keys again. Code later in the pass, such as DialogPanel, already
// sees 0 in the tenth.
void AllGUI::Keys() {
  if (SettingsPage::Open) {
    // A key being rebound takes every press; else the back key closes the page.
    if (SettingsKeys()) return;
    if (CoolDown >= 1) {
      --CoolDown;
      return;
    }
    if (KeyBindings::Pressed(KeyAction::Back)) {
      CoolDown = 10;
      SettingsPage::Close();
    }
    return;
  }
  if (CoolDown >= 1) {
    --CoolDown;
    return;
  }
  if (KeyBindings::Pressed(KeyAction::HideInterface)) {
    CoolDown = 10;
    GameStat::NoInterface = GameStat::NoInterface == 0 ? 1 : 0;
  }
  // The inventory's own key closes it again (its binding row only fires while it is shut).
  if (GameStat::InvState != 0 && KeyBindings::Pressed(KeyAction::Inventory)) {
    // Keys runs before the button rows in the pass. The wait makes Inventory() refuse the same
    // press, which would otherwise open the screen again at once.
    CoolDown = 30;
    GameStat::InvState = 0;
    return;
  }
  BackKey();
}

void AllGUI::BackKey() {
  if (EscapeIsBack) {
    // Held, it goes back page by page and finally quits.
    if (!KeyBindings::Held(KeyAction::Back)) return;
    CoolDown = 10;
    // Playing is the root page here, so back from there quits, while higher states and the overlay
    // page return to it. With the key held, the step after returning to the root comes eleven
    // passes later.
    if (GameStat::MenState == MenuState::Playing)
      engine::Platform::Quit();
    else if (GameStat::MenState > MenuState::Playing || GameStat::MenState == MenuState::OverlayPage)
      GameStat::MenState = MenuState::Playing;
    return;
  }
  if (!KeyBindings::Pressed(KeyAction::Back)) return;
  // In play levels it closes the top panel; with none open (or a conversation that cannot be left) it
  // pauses, and closes the pause panel again.
  CoolDown = 10;
  if (GameStat::MenState == MenuState::Pause)
    Resume();
  else if (GameStat::InvState != 0)
    GameStat::InvState = 0;
  else if (GameStat::ConvState != 0 && GameStat::PlayerCanLeave && GameStat::MenState == MenuState::Playing)
    GameStat::ConvState = 0;
  else
    OpenPause();
}

void AllGUI::Touches() {
  const int n = Input::touchCount();
  for (int i = 0; i < n; ++i) {
    const Touch t = Input::GetTouch(i);
    // Touches count y from the bottom and the interface from the top, so y is flipped: on a screen
    // 1080 high, a touch at 100 becomes 980.
    touchPosition = Vector2(t.position.x, static_cast<float>(ScreenY) - t.position.y);
    const Rect& r = AllRects[15];
    // The touch phase is not looked at, so a finger resting on the scan button sends Interact in
    // every pass.
    if (AllRectsFlags[15] && touchPosition.x >= r.x && touchPosition.x < r.x + r.width &&
        touchPosition.y >= r.y && touchPosition.y < r.y + r.height && TarnelCore::PlayerCamera)
      TarnelCore::PlayerCamera->gameObject()->SendMessage(Msg::Interact, {}, true);
  }
}

// ---- loading, pause, inventory, language, effects ----

void AllGUI::LoadingScreen(const std::string& Level) {
  // While the counter stands at 2 or more, a further request is dropped and the first level asked
  // for wins. OnGUI starts the load once the counter is down to 1, so the loading screen is up by
  // then.
  if (TarnelCore::LoadingScreen >= 2) return;
  TarnelCore::LoadingScreen = 2;
  LevelToLoad = Level;
}

void AllGUI::LoadNextLevel(const std::string& Level) {
  // "Load" is a reserved word that restores the saved game, as ProcessNewGame uses it, so no scene
  // can be reached under that name.
  if (Level == "Load")
    GameStat::LoadGame();
  else
    Engine::LoadSceneAtEndOfFrame(Level);
}

void AllGUI::Pause() {
  // Held, the binding sends this every frame: only a new press opens or closes the panel.
  const bool newPress = Time::Current().frameCount > pauseCalledAt_ + 1;
  // The frame is stored on ignored calls too, which keeps a held key one single press. Calls in
  // frames 100, 101 and 102 toggle once, at 100; a call at 105 is past 103 and toggles again.
  pauseCalledAt_ = Time::Current().frameCount;
  if (!newPress) return;
  if (GameStat::MenState == MenuState::Pause)
    Resume();
  else
    OpenPause();
}

void AllGUI::OpenPause() {
  // Leaving early when already paused also protects coveredMenState_, which would otherwise be
  // overwritten and lose a covered slide show.
  if (GameStat::PlayerHP <= 0 || GameStat::MenState == MenuState::Pause) return;
  GameStat::InvState = 0;
  // A slide show waits under the panel; a conversation keeps its state anyway.
  coveredMenState_ = GameStat::MenState == MenuState::SlideShow ? MenuState::SlideShow : MenuState::Playing;
  GameStat::MenState = MenuState::Pause;
  GameStat::Pause();
  Input::SetCursorLocked(false);
}

void AllGUI::Resume() {
  GameStat::UnPause();
  // MenState must be restored before the cursor line, which reads it: the cursor is locked only on
  // a return to plain play, not to a slide show or a conversation.
  GameStat::MenState = coveredMenState_;
  coveredMenState_ = 0;
  Input::SetCursorLocked(GameStat::MenState == MenuState::Playing && GameStat::ConvState == 0);
}

void AllGUI::Inventory() {
  if (CoolDown != 0) return;
  CoolDown = 30;
  GameStat::InvState = GameStat::InvState == 0 ? 1 : 0;
}

void AllGUI::ChangeLang() {
  Lang::SwitchLanguage();
  GameStat::SaveGameSettings();
}

void AllGUI::ShowSettings() {
  SettingsPage::Show();
}

void AllGUI::GetLangMobile() {
  Lang::FetchTexts();
}

void AllGUI::SetEffects(bool on) {
  Camera* cam = TarnelCore::PlayerCamera.get();
  // Without a camera, or without PostProcessing on it, the call quietly does nothing.
  if (!cam) return;
  if (auto* fx = cam->GetComponent<PostProcessing>()) fx->SetEnabled(on);
}
void AllGUI::EffectsOn() {
  SetEffects(true);
}
void AllGUI::EffectsOff() {
  SetEffects(false);
}

// ---- panels of the menu states -2 and -3 ----

void AllGUI::PausePanel() {
  // One button under the other below the title: going on, saving where the level offers it, leaving;
  // the frame ends under the last.
  const bool alive = GameStat::PlayerHP > 0;
  const float Y = static_cast<float>(ScreenY);
  float y = 0.25f * Y;
  // Moves only the top edge of a button and steps down 0.12 of the screen height. With all four
  // buttons the tops are 0.25, 0.37, 0.49 and 0.61, and y ends at 0.73.
  auto place = [&](int i) {
    AllRects[static_cast<size_t>(i)].y = y;
    y += 0.12f * Y;
  };
  if (alive) place(25);
  if (alive && InGameSaveOption) place(22);
  place(23);
  const Rect settings(AllRects[23].x, y, AllRects[23].width, AllRects[23].height);
  y += 0.12f * Y;
  // GLBox counts height from the bottom, hence the 1 minus. With y at 0.73 of the screen this
  // gives 0.24, so the frame runs from 0.8 down by 0.56.
  const float frameBottom = 1 - (y - 0.02f * Y) / Y - 0.05f;
  GLBox::UI3Lines(0.33f, 0.8f, 0.33f, frameBottom - 0.8f);
  if (Press(AllRects[23], Lang::TranslateCons(14), Texts[0])) {
    GameStat::UnPause();
    GameStat::MenState = MenuState::Playing;
    LoadingScreen("Men");
  }
  if (Press(settings, Lang::TranslateCons(330), Texts[0])) SettingsPage::Show();
  if (GameStat::PlayerHP > 0) {
    GUI::Label(AllRects[24], Lang::TranslateCons(12), Texts[1]);
    if (Press(AllRects[25], Lang::TranslateCons(15), Texts[0])) Resume();
    // Press draws as well as reacts, so the option has to be tested first or the button would show
    // in levels that do not offer saving.
    if (InGameSaveOption && Press(AllRects[22], Lang::TranslateCons(16), Texts[0])) {
      GameStat::SaveGame();
      Resume();
    }
  } else {
    GUI::Label(AllRects[24], Lang::TranslateCons(13), Texts[1]);
  }
}

void AllGUI::SlidePanel() {
  GLBox::UILine(0, 1, 1, -1);
  UiSlide slide;
  // With no hook set, or no slide for this index, the panel still draws its button, and pressing
  // it closes the panel.
  const bool have = UiHooks::SlideAt && UiHooks::SlideAt(GameStat::ShowEndingFrames, slide);
  if (have) {
    if (slide.Picture) GUI::DrawTexture(AllRects[34], slide.Picture);
    if (slide.TextID != -1) GUI::Label(AllRects[4], Lang::Translate(slide.TextID), Texts[2]);
  }
  // The keys and the pad's A page it as the button does (not the press that started the show).
  const bool key = CoolDown == 0 && !(have && slide.startedThisFrame) && KeyBindings::Pressed(KeyAction::NextSlide);
  if (key) CoolDown = 10;
  // The button is as wide as its word, not half the screen.
  const std::string next = Lang::TranslateCons(4);
  Rect& n = AllRects[33];
  // The right edge stays at 0.95 of the width. On a screen 1000 wide, an 80 pixel word gives 80 +
  // 60 = 140, so the button starts at 810, unless the layout's own width is smaller.
  const float w = std::min(n.width, Texts[0].CalcSize(next).x + 0.06f * static_cast<float>(ScreenX));
  n = Rect(0.95f * static_cast<float>(ScreenX) - w, n.y, w, n.height);
  // Press stands before key because the second operand may be skipped; the other way round the
  // button would vanish in the pass where the key is hit.
  if (Press(n, next, Texts[0]) || key) {
    if (have && UiHooks::NextSlide)
      UiHooks::NextSlide();
    else
      GameStat::MenState = MenuState::Playing;  // no show to page: the panel closes
  }
}

// ---- one row of the table ----

void AllGUI::ButtonProcess(int Row) {
  Buttons& b = AllButtons[Row];
  if (b.TextLine == -1) {
    // A language without an entry in the row gives an empty caption instead of reading past the
    // end.
    const auto lang = static_cast<size_t>(GameStat::Language);
    ButtionShow = lang < b.ButtonText.size() ? b.ButtonText[lang] : std::string();
  } else {
    ButtionShow = Lang::Translate(b.TextLine);
  }
  SetFontSize(b.Size.y * b.FontSize, 7);
  const Rect& r = b.CalculatedRect;
  switch (b.Mode) {
    case ModeButton::ChangeMenState:
      DesignProcess(Row);
      if (Press(r, ButtionShow, Texts[7])) GameStat::MenState = b.SetMenState;
      break;
    case ModeButton::LoadLevel:
      DesignProcess(Row);
      if (Press(r, ButtionShow, Texts[7])) LoadingScreen(b.LoadLevelName);
      break;
    case ModeButton::NewGameOrContinue:
      DesignProcess(Row);
      ProcessNewGame(Row, GameSaves[0] == 1 && !b.NewGameOnly ? 1 : 0);
      break;
    case ModeButton::QuitApp:
      DesignProcess(Row);
      if (Press(r, ButtionShow, Texts[7])) engine::Platform::Quit();
      break;
    case ModeButton::CallMess:
      DesignProcess(Row);
      if (Press(r, ButtionShow, Texts[7])) {
        const MessageArg arg = b.MessWithValue ? MessageArg(b.MessValue) : MessageArg();
        if (b.CallSelf) {
          gameObject()->SendMessage(b.MessToCall, arg, true);
        } else {
          // The object found is kept in the row, so the search by name runs again only while the
          // handle is empty.
          if (!b.ObjectToCall) b.ObjectToCall = GameObject::Find("Script");
          if (b.ObjectToCall) b.ObjectToCall->SendMessage(b.MessToCall, arg, false);
        }
      }
      break;
    case ModeButton::Settings:
      if (b.Value == Setup::ChangeLang) {
        ButtionShow = Lang::TranslateCons(0);
        if (Press(r, ButtionShow, Texts[10])) ChangeLang();
      } else {
        // The bar starts at 0.6 of the row. Sensitivity 0.5 makes it 0.15 of the row's width and
        // the top value 3 makes it 0.4, which just fills the rest.
        GLBox::UILine(b.Position.x + 0.6f * b.Size.x, 1 - b.Position.y,
                      b.Size.x * (GameStat::ContrlSensetinity / 10 + 0.1f), -b.Size.y);
        // The name keeps to the part left of the bar (a smaller size where a language's word is long);
        // the value is written on the bar.
        const Rect name(r.x, r.y, 0.6f * r.width, r.height);
        while (Texts[10].CalcSize(ButtionShow).x > name.width && Texts[10].fontSize > 8) --Texts[10].fontSize;
        char value[16];
        std::snprintf(value, sizeof value, "%.1f", static_cast<double>(GameStat::ContrlSensetinity));
        // The whole row is one button with no text of its own; name and value are then drawn over
        // it as labels.
        const bool pressed = Press(r, "", Texts[10]);
        GUI::Label(name, ButtionShow, Texts[10]);
        GUI::Label(Rect(r.x + 0.6f * r.width, r.y, 0.4f * r.width, r.height), value, Texts[5]);
        if (pressed) {
          // Each press adds 0.5, and from 3 it wraps to 0.5. The bar and number are already drawn,
          // so they show the new value in the next pass.
          GameStat::ContrlSensetinity =
              GameStat::ContrlSensetinity >= 3 ? 0.5f : GameStat::ContrlSensetinity + 0.5f;
          GameStat::SaveGameSettings();
        }
      }
      break;
    case ModeButton::NoClick:
      DesignProcess(Row);
      GUI::Label(r, ButtionShow, Texts[2]);
      break;
    case ModeButton::OpenURL:
      DesignProcess(Row);
      if (Press(r, ButtionShow, Texts[2])) Links::OpenURL(b.LoadLevelName);
      break;
  }
}

void AllGUI::ProcessNewGame(int Row, int Mode) {
  const Buttons& b = AllButtons[Row];
  if (Mode == 1)
    ButtionShow = Lang::TranslateCons(17);
  else
    ButtionShow = b.PressingPrice < 1 ? Lang::TranslateCons(18) : Lang::Translate(b.ButtonTextAlt);
  const float s = b.Size.y * b.FontSize;
  // Letters are counted after decoding, not bytes, so a six-letter word of two-byte letters counts
  // as 6 and keeps its full size. From 11 letters on the text shrinks to 0.6.
  SetFontSize(DecodeUtf8(ButtionShow).size() < 11 ? s : 0.6f * s, 7);
  if (!Press(b.CalculatedRect, ButtionShow, Texts[7])) return;
  if (Mode == 1) {
    LoadingScreen("Load");
    return;
  }
  // The price is paid inside the test, so nothing is reset when the player cannot afford it. The
  // role and arrival door are set after ResetGame so that the reset cannot undo them.
  if (GameStat::InflSpend(b.PressingPrice)) {
    GameStat::ResetGame();
    GameStat::PlayerRole = b.PlayerClass;
    TarnelCore::SetArrival(MainScene, b.DoorEntered);
    LoadingScreen(MainScene);
  } else {
    GameStat::ShowMsg(Lang::TranslateCons(3));  // not enough influence
  }
}
