/*
 * Calls StaticType on the interface's types one after another; a new type joins them with its
 * header above and its own call here.
 */
#include "game/ui/GameUi.h"

#include "game/ui/AllGUI.h"
#include "game/ui/FrameReadout.h"
#include "game/ui/GLBox.h"
#include "game/ui/IIIDText.h"
#include "game/ui/LEDClock.h"
#include "game/ui/SettingsPage.h"
#include "game/ui/StatsControl.h"

void RegisterGameUiTypes() {
  AllGUI::StaticType();
  FrameReadout::StaticType();
  GLBox::StaticType();
  IIIDText::StaticType();
  LEDClock::StaticType();
  SettingsPage::StaticType();
  StatsControl::StaticType();
}
