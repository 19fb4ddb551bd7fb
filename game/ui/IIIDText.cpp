/*
 * Keeps one string, ThisText, and writes it to a text mesh. Start and both refresh handlers end in
 * ProccesText, which runs Init first, turns typed line breaks into real ones and shows the result.
 * Update then chooses every frame between that text and a blank, according to the conversation
 * state.
 */
#include "game/ui/IIIDText.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "game/core/GameStat.h"
#include "game/core/Lang.h"

using namespace engine;

void IIIDText::Reflect(TypeBuilder<IIIDText>& t) {
  t.Field("ShowAtConvState", &IIIDText::ShowAtConvState);
  t.Field("TextID", &IIIDText::TextID).flags = kFieldStoryLine;
  t.Field("ThisText", &IIIDText::ThisText);
  t.Field("TextC", &IIIDText::TextC);
  t.Field("ExternalText", &IIIDText::ExternalText);
  t.Field("ThisObject", &IIIDText::ThisObject);
  t.Field("Initilized", &IIIDText::Initilized);
  // The story sends a text; a number arrives as its decimal form.
  t.Handler("Refresh", &IIIDText::Refresh);
  t.Handler("Refresh", &IIIDText::RefreshNumber);
  t.Handler("ProccesText", &IIIDText::ProccesText);
}
TARNEL_IMPLEMENT(IIIDText, "IIIDText")

void IIIDText::Init() {
  if (Initilized) return;
  ThisObject = gameObject();
  TextC = GetComponent<TextMesh>();
  if (TextID != -1) ThisText = Lang::Translate(TextID);
  if (ExternalText) TextC = ExternalText;
  Initilized = true;
}

void IIIDText::ProccesText() {
  Init();
  std::string out;
  out.reserve(ThisText.size());
  for (size_t i = 0; i < ThisText.size(); ++i) {
    if (ThisText[i] == '\\' && i + 1 < ThisText.size() && ThisText[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += ThisText[i];
    }
  }
  ThisText = std::move(out);
  Show(ThisText);
}

void IIIDText::Refresh(const std::string& Msg) {
  ThisText = Msg;
  ProccesText();
}

void IIIDText::RefreshNumber(int Msg) {
  Refresh(std::to_string(Msg));
}

void IIIDText::Start() {
  Init();
  ProccesText();
}

void IIIDText::Update() {
  if (ShowAtConvState == -1) return;
  Show(GameStat::ConvState == ShowAtConvState ? ThisText : std::string(" "));
}

void IIIDText::Show(const std::string& text) {
  // The comparison keeps the per-frame call from Update from assigning an unchanged text again.
  if (TextMesh* mesh = TextC.get(); mesh && mesh->text != text) mesh->text = text;
}
