#pragma once
// A text in the 3D scene: a story line, a fixed text or one the story sends with "Refresh", shown on the
// object's text mesh (or another one), hidden outside its conversation unless told to show always.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class TextMesh;
}

class IIIDText : public engine::Component {
  TARNEL_COMPONENT(IIIDText, engine::Component)

 public:
  int ShowAtConvState = 0;  // the conversation in which it shows; -1: always
  int TextID = -1;          // story line; -1: ThisText or what a refresh brings
  std::string ThisText;
  engine::Handle<engine::TextMesh> TextC;
  engine::Handle<engine::TextMesh> ExternalText;  // used instead of the own text mesh when set
  engine::Handle<engine::GameObject> ThisObject;
  bool Initilized = false;

  void Refresh(const std::string& Msg);
  void RefreshNumber(int Msg);
  void Init();
  void ProccesText();
  void Start() override;
  void Update() override;

 private:
  void Show(const std::string& text);
};
