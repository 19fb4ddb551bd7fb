#include "game/ui/GameUi.h"

#include "game/ui/AllGUI.h"
#include "game/ui/FrameReadout.h"
#include "game/ui/GLBox.h"

void RegisterGameUiTypes() {
  AllGUI::StaticType();
  FrameReadout::StaticType();
  GLBox::StaticType();
}
