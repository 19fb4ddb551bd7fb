/*
 * Turns finished touches into messages and lets clicked objects act on them. Every frame
 * Click3DObject::Update runs Click, which casts a ray from the player's camera through each tap
 * and sends Msg::Click to the object it meets, leaving that object's tag or name in the static
 * Return. On the receiving side, Click3DHandler::Click either passes a message on to another
 * object or gives items and switches its own object off.
 */
#include "game/player/Click3D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/core/Inventory.h"
#include "game/core/MessageNames.h"
#include "game/core/TarnelCore.h"

using namespace engine;

void Click3DObject::Reflect(TypeBuilder<Click3DObject>& t) {
  RegisterEnum<Mod>("Mod", {{"ClickAndTag", Mod::ClickAndTag}, {"ClickAndName", Mod::ClickAndName}});
  t.Field("ClickDistance", &Click3DObject::ClickDistance);
  t.Static("CD", &Click3DObject::CD);
  t.Static("ClickPosition", &Click3DObject::ClickPosition);
  t.Static("Return", &Click3DObject::Return);
  t.Static("ReturnTag", &Click3DObject::ReturnTag);
  t.Static("Mode", &Click3DObject::Mode);
}
TARNEL_IMPLEMENT(Click3DObject, "Click3DObject")

void Click3DHandler::Reflect(TypeBuilder<Click3DHandler>& t) {
  RegisterEnum<Md>("Click3DHandler.Md", {{"CallObject", Md::CallObject}, {"GiveItem", Md::GiveItem}});
  t.Field("Mode", &Click3DHandler::Mode);
  t.Field("CallObject", &Click3DHandler::CallObject);
  t.Field("CallFunction", &Click3DHandler::CallFunction).flags = kFieldHandlerName;
  t.Field("AddVal", &Click3DHandler::AddVal);
  t.Field("QuantityMin", &Click3DHandler::QuantityMin);
  t.Field("QuantityMax", &Click3DHandler::QuantityMax);
  t.Field("ItemsToGive", &Click3DHandler::ItemsToGive);
  t.Handler("Click", &Click3DHandler::Click);
  t.Handler("Take", &Click3DHandler::Take);  // the take key does what the aim caption says
}
TARNEL_IMPLEMENT(Click3DHandler, "Click3DHandler")

void Click3DObject::Start() {
  // The static detection reads CD, so a ClickDistance changed after Start has no effect on the
  // reach.
  CD = ClickDistance;
  MainCamT = TarnelCore::PlayerCameraT;
}

void Click3DObject::Update() {
  // CheckTag and CheckName do the same work; whether a tag or a name comes back is decided inside
  // Click, by Mode.
  ReturnTag = Mode == Mod::ClickAndTag ? CheckTag() : CheckName();
}

std::string Click3DObject::CheckTag() {
  Click();
  return Return;
}

std::string Click3DObject::CheckName() {
  Click();
  return Return;
}

void Click3DObject::Click() {
  // Only a frame without touches resets the result. During a drag, or after a tap that hits
  // nothing, Return keeps its previous value.
  if (Input::touchCount() == 0) {
    Return = "nan";
    return;
  }
  Camera* cam = TarnelCore::PlayerCamera.get();
  // Several fingers can lift in one frame: each object hit gets its own message, while Return
  // keeps just the last.
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch t = Input::GetTouch(i);
    touchDeltaPosition = t.deltaPosition;
    // A lift without vertical slide is a tap; sideways jitter is allowed.
    const bool tap = t.phase == TouchPhase::Ended && touchDeltaPosition.y > -1 && touchDeltaPosition.y < 1;
    if (!tap || !cam) continue;
    ClickPosition = t.position;
    // The same point measured from the top edge: on a screen 1080 high, y 200 becomes 880. The ray
    // uses the unflipped ClickPosition.
    TouchPositionRev = Vector2(t.position.x, static_cast<float>(Input::screenHeight()) - t.position.y);
    Ray = cam->ScreenPointToRay(ClickPosition);
    if (!Physics::Raycast(Ray, TapHit, CD)) continue;
    GameObject* hit = TapHit.gameObject();
    Return = Mode == Mod::ClickAndName ? hit->name() : hit->tag();
    hit->SendMessage(Msg::Click, {}, false);
  }
}

void Click3DHandler::Start() {
  ThisObject = gameObject();
}

void Click3DHandler::Take() {
  if (Mode == Md::GiveItem) Click();
}

void Click3DHandler::Click() {
  if (Mode == Md::CallObject) {
    if (CallObject) CallObject->SendMessage(CallFunction, AddVal, true);
    return;
  }
  // A quantity is drawn only when the maximum exceeds the minimum. Otherwise the minimum is given
  // exactly, so 3 and 0 hand out 3.
  ItemsToGive = QuantityMax > QuantityMin ? Random::Range(QuantityMin, QuantityMax) : QuantityMin;
  // AddVal has two roles: here it says what to give, in CallObject mode it is the argument of the
  // forwarded message.
  TarnelAssets::Inventory::GiveItem(AddVal, ItemsToGive);
  gameObject()->SetActive(false);
}
