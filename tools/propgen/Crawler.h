#pragma once
// The crawler, included by PropGen.cpp after Bodies.h (it borrows the husk's track helpers).
// A man gone down on all fours and never got up: a short trunk carried level with the shoulders too
// broad, arms far longer than the legs planted ahead like forelegs with the elbows bent backwards, short
// bent legs, and a head too big for it hanging under the shoulders, turned on its side. It walks on the
// wrong pairs (left hand with left foot), hitches halfway through each step, and its head twitches.
const Surface kHide{"flesh", "CrawlerHide"};
namespace crawler {
using husk::Move;
using husk::Rot;
constexpr float kHip = 0.7f;  // the trunk's pivot above the ground
NodeDef Body() {
  NodeDef n{"Body"};
  n.at = {0, kHip, 0};
  n[kHide].Tube({0, -0.02f, -0.06f}, {0, 0.12f, 0.28f}, 0.16f, 0.2f, 10);  // the belly, sagging
  n[kHide].Tube({0, 0.12f, 0.28f}, {0, 0.22f, 0.56f}, 0.2f, 0.24f, 10);    // the chest
  n[kHide].Lump({0, 0.22f, 0.56f}, {0.36f, 0.11f, 0.15f}, 0.3f);           // shoulders too broad
  n[kHide].Lump({0, -0.02f, -0.06f}, {0.2f, 0.15f, 0.16f}, 0.2f);          // the haunches
  for (int i = 0; i < 6; ++i) {  // the spine standing out along the back
    const float t = i / 5.f;
    n[kHide].Lump({0, 0.17f + 0.2f * t, 0.02f + 0.5f * t}, {0.035f, 0.04f, 0.045f}, 0.2f, 4, 6);
  }
  n[kCloth].Tube({0, -0.1f, -0.1f}, {0, 0.06f, 0.14f}, 0.205f, 0.21f, 10);  // what is left of its trousers
  NodeDef head{"Head"};
  head.at = {0, 0.2f, 0.66f};
  head[kHide].Tube({0, 0, 0}, {0, -0.1f, 0.12f}, 0.06f, 0.055f, 8);        // a short thick neck
  head[kHide].Lump({0, -0.2f, 0.2f}, {0.14f, 0.16f, 0.14f}, 0.3f);         // a head too big
  head[kRust].Box({0, -0.33f, 0.26f}, {0.09f, 0.03f, 0.05f});              // the jaw, hanging open
  head[kGun].Lump({0, -0.3f, 0.3f}, {0.065f, 0.025f, 0.02f}, 0.1f, 4, 6);  // the open mouth
  for (float x : {-0.055f, 0.055f})                                        // eyes sunk to pits
    head[kGun].Lump({x, -0.16f, 0.31f}, {0.025f, 0.018f, 0.012f}, 0.1f, 4, 6);
  n.children.push_back(head);
  for (float side : {-1.f, 1.f}) {
    NodeDef arm{side < 0 ? "ArmL" : "ArmR"}, fore{side < 0 ? "ForearmL" : "ForearmR"};
    arm.at = {0.3f * side, 0.22f, 0.56f};
    // Up and out to an elbow above the shoulder, bent the wrong way, then down to the floor far ahead.
    arm[kHide].Tube({0, 0, 0}, {0.08f * side, 0.06f, 0.36f}, 0.08f, 0.06f, 8);
    fore.at = {0.08f * side, 0.06f, 0.36f};
    fore[kHide].Lump({0, 0, 0}, {0.07f, 0.07f, 0.07f}, 0.2f, 5, 7);  // the elbow, knobbed
    fore[kHide].Tube({0, 0, 0}, {0.02f * side, -0.9f, 0.16f}, 0.06f, 0.04f, 8);
    fore[kHide].Box({0.02f * side, -0.95f, 0.2f}, {0.1f, 0.035f, 0.12f});  // the palm, flat on the floor
    for (float x : {-0.04f, -0.013f, 0.013f, 0.04f})                       // fingers splayed and too long
      fore[kHide].Tube({0.02f * side + x, -0.95f, 0.25f}, {0.02f * side + x * 2.2f, -0.97f, 0.42f}, 0.012f,
                       0.005f, 5);
    arm.children.push_back(fore);
    n.children.push_back(arm);
  }
  return n;
}
NodeDef Leg(float side) {
  NodeDef leg{side < 0 ? "LegL" : "LegR"}, shin{side < 0 ? "ShinL" : "ShinR"};
  leg.at = {0.15f * side, kHip, -0.04f};
  leg[kHide].Tube({0, 0, 0}, {0.04f * side, -0.34f, 0.22f}, 0.09f, 0.065f, 8);
  shin.at = {0.04f * side, -0.34f, 0.22f};
  shin[kHide].Lump({0, 0, 0}, {0.07f, 0.07f, 0.07f}, 0.2f, 5, 7);  // the knee
  shin[kHide].Tube({0, 0, 0}, {0, -0.32f, -0.14f}, 0.06f, 0.045f, 8);
  shin[kHide].Box({0, -0.34f, -0.08f}, {0.08f, 0.04f, 0.18f});
  leg.children.push_back(shin);
  return leg;
}
// It goes over on its side, the limbs drawing in, and lies curled with its head bent back.
ClipDef Death() {
  return {
      "Death",
      {Rot("Body", {0, 0.25f, 0.7f, 1.1f}, {{0, 0, 0}, {-25, 0, -10}, {5, 0, 70}, {0, 10, 88}}),
       Move("Body", {0, 0.25f, 0.7f, 1.1f},
            {{0, kHip, 0}, {0, kHip + 0.1f, -0.05f}, {0.1f, 0.4f, 0}, {0.2f, 0.22f, 0}}),
       Rot("Head", {0, 0.25f, 1.1f}, {{-10, 0, 80}, {-40, 0, 60}, {-70, 20, 30}}),
       Rot("ArmL", {0, 0.5f, 1.1f}, {{0, 0, 0}, {-60, 0, 20}, {30, 0, 40}}),
       Rot("ArmR", {0, 0.5f, 1.1f}, {{0, 0, 0}, {-50, 0, -20}, {40, 0, -30}}),
       Rot("ForearmL", {0, 1.1f}, {{0, 0, 0}, {-90, 0, 0}}),
       Rot("ForearmR", {0, 1.1f}, {{0, 0, 0}, {-70, 0, 0}}),
       Rot("LegL", {0, 0.6f, 1.1f}, {{0, 0, 0}, {-30, 0, 0}, {-60, 0, 10}}),
       Rot("LegR", {0, 0.6f, 1.1f}, {{0, 0, 0}, {-10, 0, 0}, {-45, 0, -10}}),
       Rot("ShinL", {0, 1.1f}, {{0, 0, 0}, {60, 0, 0}}), Rot("ShinR", {0, 1.1f}, {{0, 0, 0}, {40, 0, 0}})}};
}
NodeDef Rig(const char* name) {
  NodeDef n{name};
  n.skinned = true;
  n.blend = 0.1f;
  n.children = {Body(), Leg(-1), Leg(1)};
  return n;
}
}  // namespace crawler

// The crawler with its clips: the pacing walk with its hitch (Walk), crouched and breathing with the
// head turning over (Idle), rearing up to bring both hands down (Strike), a jolt (Hurt), the fall.
NodeDef Crawler() {
  using crawler::Move;
  using crawler::Rot;
  const float h = crawler::kHip;
  NodeDef n = crawler::Rig("Crawler");
  // Left hand and left foot go together, then the right pair; each step stops dead at its middle for a
  // moment and snaps on.
  const std::vector<float> t = {0, 0.22f, 0.32f, 0.5f, 0.72f, 0.82f, 1.0f};
  auto pace = [&](const char* node, float a, float b, float c) {
    return Rot(node, t,
               {{a, 0, c},
                {(a + b) / 2, 0, c},
                {(a + b) / 2, 0, c},
                {b, 0, c},
                {(a + b) / 2, 0, c},
                {(a + b) / 2, 0, c},
                {a, 0, c}});
  };
  n.clips.push_back(
      {"Walk",
       {pace("ArmL", -24, 18, 4), pace("ArmR", 18, -24, -4), pace("LegL", -28, 22, 0),
        pace("LegR", 22, -28, 0),
        Rot("ForearmL", {0, 0.25f, 0.5f, 1}, {{10, 0, 0}, {-25, 0, 0}, {15, 0, 0}, {10, 0, 0}}),
        Rot("ForearmR", {0, 0.5f, 0.75f, 1}, {{15, 0, 0}, {10, 0, 0}, {-25, 0, 0}, {15, 0, 0}}),
        Rot("ShinL", {0, 0.25f, 0.5f, 1}, {{0, 0, 0}, {35, 0, 0}, {0, 0, 0}, {0, 0, 0}}),
        Rot("ShinR", {0, 0.5f, 0.75f, 1}, {{0, 0, 0}, {0, 0, 0}, {35, 0, 0}, {0, 0, 0}}),
        Rot("Body", {0, 0.25f, 0.5f, 0.75f, 1}, {{0, 0, -9}, {4, 0, 0}, {0, 0, 9}, {4, 0, 0}, {0, 0, -9}}),
        Move("Body", {0, 0.25f, 0.5f, 0.75f, 1},
             {{0, h, 0}, {0, h + 0.06f, 0}, {0, h, 0}, {0, h + 0.06f, 0}, {0, h, 0}}),
        Rot("Head", {0, 0.6f, 0.63f, 0.7f, 1},
            {{-10, 0, 80}, {-10, 0, 80}, {-25, 30, 110}, {-10, 0, 80}, {-10, 0, 80}})}});
  n.clips.push_back(
      {"Idle",
       {Rot("Body", {0, 1.5f, 3}, {{8, 0, 0}, {12, 0, 3}, {8, 0, 0}}),
        Move("Body", {0, 1.5f, 3}, {{0, h - 0.08f, 0}, {0, h - 0.05f, 0}, {0, h - 0.08f, 0}}),
        Rot("Head", {0, 1.2f, 1.3f, 2.2f, 3},
            {{-10, 0, 80}, {-10, -10, 90}, {-30, 30, 150}, {-20, 20, 140}, {-10, 0, 80}}),
        Rot("ForearmL", {0, 3}, {{12, 0, 0}, {12, 0, 0}}), Rot("ForearmR", {0, 3}, {{12, 0, 0}, {12, 0, 0}}),
        Rot("ShinL", {0, 3}, {{20, 0, 0}, {20, 0, 0}}), Rot("ShinR", {0, 3}, {{20, 0, 0}, {20, 0, 0}}),
        Rot("LegL", {0, 3}, {{-15, 0, 0}, {-15, 0, 0}}), Rot("LegR", {0, 3}, {{-15, 0, 0}, {-15, 0, 0}})}});
  // It rears up on its short legs, both hands high, and drops onto whatever is in front of it.
  n.clips.push_back(
      {"Strike",
       {Rot("Body", {0, 0.25f, 0.4f, 0.7f}, {{0, 0, 0}, {-45, 0, 0}, {15, 0, 0}, {0, 0, 0}}),
        Move("Body", {0, 0.25f, 0.4f, 0.7f},
             {{0, h, 0}, {0, h + 0.1f, -0.1f}, {0, h - 0.05f, 0.3f}, {0, h, 0}}),
        Rot("ArmL", {0, 0.25f, 0.4f, 0.7f}, {{0, 0, 0}, {-90, 0, 20}, {15, 0, 0}, {0, 0, 0}}),
        Rot("ArmR", {0, 0.25f, 0.4f, 0.7f}, {{0, 0, 0}, {-90, 0, -20}, {15, 0, 0}, {0, 0, 0}}),
        Rot("ForearmL", {0, 0.25f, 0.4f}, {{0, 0, 0}, {-60, 0, 0}, {0, 0, 0}}),
        Rot("ForearmR", {0, 0.25f, 0.4f}, {{0, 0, 0}, {-60, 0, 0}, {0, 0, 0}}),
        Rot("LegL", {0, 0.25f, 0.7f}, {{0, 0, 0}, {40, 0, 0}, {0, 0, 0}}),
        Rot("LegR", {0, 0.25f, 0.7f}, {{0, 0, 0}, {40, 0, 0}, {0, 0, 0}}),
        Rot("Head", {0, 0.25f, 0.4f, 0.7f}, {{-10, 0, 80}, {30, 0, 20}, {-30, 0, 90}, {-10, 0, 80}})}});
  n.clips.push_back({"Hurt",
                     {Rot("Body", {0, 0.07f, 0.4f}, {{0, 0, 0}, {-20, 10, 15}, {0, 0, 0}}),
                      Rot("Head", {0, 0.07f, 0.4f}, {{-10, 0, 80}, {-50, -20, 160}, {-10, 0, 80}}),
                      Rot("ArmL", {0, 0.1f, 0.4f}, {{0, 0, 0}, {-40, 0, 30}, {0, 0, 0}}),
                      Rot("ArmR", {0, 0.1f, 0.4f}, {{0, 0, 0}, {-20, 0, -35}, {0, 0, 0}})}});
  n.clips.push_back(crawler::Death());
  return n;
}

// Where it fell: the same body lying in the last pose of its fall, which plays when it is shown.
NodeDef CrawlerDead() {
  NodeDef n = crawler::Rig("CrawlerDead");
  n.clips.push_back(crawler::Death());
  n.rest = "Death";
  return n;
}
