#include "game/environment/SignText.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "game/core/Lang.h"

using namespace engine;

void SignText::Reflect(TypeBuilder<SignText>& t) {
  t.Field("TextLine", &SignText::TextLine).flags = kFieldStoryLine;
}
TARNEL_IMPLEMENT(SignText, "SignText")

void SignText::Start() {
  Update();
}

void SignText::Update() {
  // Compared every frame: the table changes with the language and, on touch builds, when it arrives.
  TextMesh* mesh = GetComponent<TextMesh>();
  if (!mesh) return;
  const std::string& line = Lang::Translate(TextLine);
  if (mesh->text != line) mesh->text = line;
}
