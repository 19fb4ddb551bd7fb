#include "game/ui/GameUi.h"

#include "game/ui/AllGUI.h"
#include "game/ui/GLBox.h"

void RegisterGameUiTypes() {
  AllGUI::StaticType();
  GLBox::StaticType();
}
