#pragma once
// The named messages the game's code sends itself. Sending through these constants means a typo does
// not compile; handler names that come from scene data are checked by the validator instead.
#include "engine/core/Messages.h"

namespace Msg {
inline const engine::MessageId Click = engine::Messages::Intern("Click");            // tap or interaction
inline const engine::MessageId Take = engine::Messages::Intern("Take");              // carry request
inline const engine::MessageId Detected = engine::Messages::Intern("Detected");      // seen by the aim grid
inline const engine::MessageId TakeDamage = engine::Messages::Intern("TakeDamage");  // with an amount
inline const engine::MessageId Damaged = engine::Messages::Intern("Damaged");        // a creature reports
inline const engine::MessageId Dead = engine::Messages::Intern("Dead");              // a creature reports
inline const engine::MessageId CheckPa = engine::Messages::Intern("CheckPa");        // dialog answer number
inline const engine::MessageId Talk = engine::Messages::Intern("Talk");              // start a dialog
inline const engine::MessageId RemoteClick =
    engine::Messages::Intern("RemoteClick");                                   // a knob works its door
inline const engine::MessageId Init = engine::Messages::Intern("Init");        // point a compass
inline const engine::MessageId Refresh = engine::Messages::Intern("Refresh");  // a room gets its number
inline const engine::MessageId CallEvent =
    engine::Messages::Intern("CallEvent");  // a trigger starts an event
// A region switches the player's health regeneration (1 on, 0 off).
inline const engine::MessageId SetRegeneration = engine::Messages::Intern("SetRegeneration");
inline const engine::MessageId InterstitialAd = engine::Messages::Intern("InterstitialAd");  // request an ad
// The player holds an object up to the camera while a dialog shows it, and puts it back after.
inline const engine::MessageId PlayerGrabItem = engine::Messages::Intern("PlayerGrabItem");
inline const engine::MessageId PlayerReleaceItem = engine::Messages::Intern("PlayerReleaceItem");
// The player's camera works what it looks at; the player's torch goes on or off.
inline const engine::MessageId Interact = engine::Messages::Intern("Interact");
inline const engine::MessageId LightOnOff = engine::Messages::Intern("LightOnOff");
// The story script's own: the D-class mission of the level is done.
inline const engine::MessageId DMissionComplete = engine::Messages::Intern("DMissionComplete");
}  // namespace Msg
