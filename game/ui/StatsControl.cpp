/*
 * Polls a game value every few frames, writes it as text and switches the text's object on and
 * off. Update counts down to Refresh, which builds NewVal and hands it to Write; ExtText enters at
 * Write with a text from outside. Write reports a change by setting Show to 0, and the indicator
 * mode in Update decides what that means, with Show and Blinc as its frame counters.
 */
#include "game/ui/StatsControl.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/TextMesh.h"
#include "game/core/GameStat.h"
#include "game/core/TarnelCore.h"

using namespace engine;

void StatsControl::Reflect(TypeBuilder<StatsControl>& t) {
  RegisterEnum<ModeIW>("ModeIW", {{"HP", ModeIW::HP}, {"Item", ModeIW::Item}, {"OnCall", ModeIW::OnCall},
                                  {"Coins", ModeIW::Coins}});
  RegisterEnum<ModeI>("ModeI", {{"Blink", ModeI::Blink}, {"ShowWhenChanged", ModeI::ShowWhenChanged}});
  t.Field("WhatToSHow", &StatsControl::WhatToSHow);
  t.Field("IndicatorMode", &StatsControl::IndicatorMode);
  t.Field("ID", &StatsControl::ID);
  t.Field("TextObject", &StatsControl::TextObject);
  t.Field("Count", &StatsControl::Count);
  t.Field("Show", &StatsControl::Show);
  t.Field("Blinc", &StatsControl::Blinc);
  t.Field("ShowVal", &StatsControl::ShowVal);
  t.Field("NewVal", &StatsControl::NewVal);
  t.Field("PrevVal", &StatsControl::PrevVal);
  t.Handler("ExtText", &StatsControl::ExtText);
}
TARNEL_IMPLEMENT(StatsControl, "StatsControl")

namespace {
// An index outside the array reads as 0, so an ID without a slot shows "= 0".
template <size_t N>
int At(const std::array<int, N>& a, int i) {
  return i >= 0 && i < static_cast<int>(N) ? a[static_cast<size_t>(i)] : 0;
}
}  // namespace

std::string StatsControl::HealthText(float hp) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(hp));
  return std::string(buf) + "HP";
}

void StatsControl::Start() {
  // Items and coins start with their present value as the previous one, so the first refresh does
  // not count as a change and pop the indicator up.
  if (WhatToSHow == ModeIW::Item) PrevVal = "= " + std::to_string(At(TarnelCore::Item, ID));
  if (WhatToSHow == ModeIW::Coins) {
    ShowVal = At(GameStat::CoinsTotal, ID);
    PrevVal = "= " + std::to_string(ShowVal);
  }
  if (TextMesh* text = TextObject.get()) TextHolder = text->gameObject();
}

void StatsControl::Refresh() {
  switch (WhatToSHow) {
    case ModeIW::HP: NewVal = HealthText(GameStat::PlayerHP); break;
    case ModeIW::Item: NewVal = "= " + std::to_string(At(TarnelCore::Item, ID)); break;
    case ModeIW::Coins:
      ShowVal = At(GameStat::CoinsTotal, ID);
      NewVal = "= " + std::to_string(ShowVal);
      break;
    case ModeIW::OnCall: break;
  }
  Write();
}

void StatsControl::Write() {
  // The comparison must come before PrevVal is overwritten, or no change would ever be noticed.
  if (PrevVal != NewVal) Show = 0;
  PrevVal = NewVal;
  if (TextMesh* text = TextObject.get()) text->text = NewVal;
}

void StatsControl::ExtText(const std::string& showt) {
  NewVal = showt;
  Write();
}

void StatsControl::Switch(bool on) {
  // Never the own object: switched off, it would stop counting.
  GameObject* holder = TextHolder.get();
  if (holder && holder != gameObject() && holder->activeSelf() != on) holder->SetActive(on);
}

void StatsControl::Update() {
  // Counting from 10 down to -1 takes 11 updates and the refresh one more, so the value is read
  // every twelfth update.
  if (Count < 0) {
    Count = kRefreshFrames;
    Refresh();
  } else {
    --Count;
  }
  if (IndicatorMode == ModeI::Blink) {
    // Blinc keeps the text off for 10 updates while Show already counts towards the next blink. A
    // changed value sets Show to 0, which brings a blink on the following update.
    if (Show < 0) {
      Blinc = kBlinkFrames;
      Show = Random::Range(0, 1000);
    } else {
      --Show;
    }
    if (Blinc > 0) {
      --Blinc;
      Switch(false);
    } else {
      Switch(true);
    }
  } else {
    // A change loads Blinc with 200 and drops Show to -1, so the text stays on for 200 updates,
    // this one included; another change meanwhile starts the count again.
    if (Show >= 0) {
      --Show;
      Blinc = kShowFrames;
    }
    if (Show < 0 && Blinc <= 0) {
      Switch(false);
    } else {
      --Blinc;
      Switch(true);
    }
  }
}
