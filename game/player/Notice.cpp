/*
 * Turns a click on a world object into its translated story line on the message line, staying
 * silent when the translation is empty.
 */
#include "game/player/Notice.h"

#include "game/core/GameStat.h"
#include "game/core/Lang.h"

using namespace engine;

void Notice::Reflect(TypeBuilder<Notice>& t) {
  t.Field("TextLine", &Notice::TextLine).flags = kFieldStoryLine;
  t.Handler("Click", &Notice::Click);
}
TARNEL_IMPLEMENT(Notice, "Notice")

void Notice::Click() {
  const std::string& text = Lang::Translate(TextLine);  // loads the texts on first use
  if (!text.empty()) GameStat::ShowMsg(text);
}
