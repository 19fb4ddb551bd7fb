#pragma once
// Recipes of the kit's bodies, included by PropGen.cpp inside its namespace after the building blocks
// (Part, NodeDef, the surfaces).
// Creatures are skinned: the parts of each node are bent by that node as a joint, blended with its
// neighbours near the pivots. A husk is too tall and too thin, its head too small on a long neck, its
// arms reach its knees, it walks bent forward, and one knee bends the wrong way.
namespace husk {
NodeDef Body() {
  NodeDef n{"Body"};
  n.at = {0, 0.95f, 0};
  n[kFlesh].Tube({0, 0, 0}, {0, 0.4f, 0.06f}, 0.13f, 0.11f, 10);         // a waist too narrow
  n[kFlesh].Tube({0, 0.4f, 0.06f}, {0, 0.75f, 0.2f}, 0.11f, 0.17f, 10);  // a hunched chest
  n[kFlesh].Lump({0, 0.72f, 0.16f}, {0.26f, 0.07f, 0.12f}, 0.3f);        // the shoulders
  n[kShroud].Sleeve({0, -0.04f, 0}, {0, 0.35f, 0.06f}, 0.2f, 0.19f, 10);  // rags about the hips
  NodeDef head{"Head"};
  head.at = {0, 0.75f, 0.18f};
  head[kFlesh].Tube({0, 0, 0}, {0, 0.23f, 0.16f}, 0.05f, 0.04f, 8);  // a neck too long
  head[kFlesh].Lump({0, 0.29f, 0.2f}, {0.08f, 0.1f, 0.09f}, 0.25f);  // a head too small
  n.children.push_back(head);
  for (float side : {-1.f, 1.f}) {
    NodeDef arm{side < 0 ? "ArmL" : "ArmR"}, fore{side < 0 ? "ForearmL" : "ForearmR"};
    arm.at = {0.27f * side, side < 0 ? 0.72f : 0.7f, 0.16f};
    arm[kFlesh].Tube({0, 0, 0}, {0, -0.5f, 0.04f}, 0.045f, 0.035f, 8);
    fore.at = {0, -0.5f, 0.04f};
    fore[kFlesh].Tube({0, 0, 0}, {0, -0.5f, 0.08f}, 0.035f, 0.028f, 8);
    for (float x : {-0.03f, 0.0f, 0.03f})  // fingers too long
      fore[kFlesh].Tube({x, -0.5f, 0.08f}, {x * 1.6f, -0.7f, 0.16f}, 0.012f, 0.0f, 5);
    arm.children.push_back(fore);
    n.children.push_back(arm);
  }
  return n;
}
NodeDef Leg(float side) {
  NodeDef leg{side < 0 ? "LegL" : "LegR"}, shin{side < 0 ? "ShinL" : "ShinR"};
  leg.at = {0.11f * side, 0.95f, 0};
  leg[kFlesh].Tube({0, 0, 0}, {0, -0.5f, 0.08f}, 0.06f, 0.045f, 8);
  shin.at = {0, -0.5f, 0.08f};
  shin[kFlesh].Tube({0, 0, 0}, {0, -0.45f, -0.1f}, 0.045f, 0.035f, 8);
  shin[kFlesh].Box({0, -0.47f, -0.03f}, {0.07f, 0.04f, 0.2f});
  leg.children.push_back(shin);
  return leg;
}
Track Rot(const char* node, std::vector<float> t, std::vector<V3> k) { return Track{node, true, t, k}; }
Track Move(const char* node, std::vector<float> t, std::vector<V3> k) { return Track{node, false, t, k}; }
// Face down where it fell, one arm reaching past its head.
ClipDef Death() {
  return {"Death",
          {Rot("Body", {0, 0.35f, 0.8f, 1.2f}, {{10, 0, 0}, {-14, 0, 8}, {60, 6, -4}, {86, 10, -6}}),
           Move("Body", {0, 0.35f, 0.8f, 1.2f}, {{0, 0.95f, 0}, {0, 0.8f, -0.05f}, {0, 0.42f, 0.3f}, {0, 0.2f, 0.55f}}),
           Rot("Head", {0, 0.35f, 1.2f}, {{20, 0, 0}, {-40, 0, 20}, {10, 50, 10}}),
           Rot("ArmL", {0, 0.8f, 1.2f}, {{0, 0, 0}, {-120, 0, 20}, {-160, 0, 25}}),
           Rot("ArmR", {0, 0.8f, 1.2f}, {{0, 0, 0}, {-40, 0, -30}, {-20, 0, -60}}),
           Rot("ForearmR", {0, 1.2f}, {{0, 0, 0}, {-70, 0, 0}}),
           Rot("LegL", {0, 0.5f, 1.2f}, {{0, 0, 0}, {-30, 0, 0}, {88, 0, 6}}),
           Rot("LegR", {0, 0.5f, 1.2f}, {{0, 0, 0}, {-10, 0, 0}, {80, 0, -10}}),
           Move("LegL", {0, 0.8f, 1.2f}, {{-0.11f, 0.95f, 0}, {-0.11f, 0.5f, 0.1f}, {-0.11f, 0.17f, 0.08f}}),
           Move("LegR", {0, 0.8f, 1.2f}, {{0.11f, 0.95f, 0}, {0.11f, 0.5f, 0.1f}, {0.11f, 0.17f, 0.08f}}),
           Rot("ShinL", {0, 0.5f, 1.2f}, {{0, 0, 0}, {60, 0, 0}, {20, 0, 0}}),
           Rot("ShinR", {0, 0.5f, 1.2f}, {{0, 0, 0}, {30, 0, 0}, {70, 0, 0}})}};
}
NodeDef Rig(const char* name) {
  NodeDef n{name};
  n.skinned = true;
  n.blend = 0.12f;
  n.children = {Body(), Leg(-1), Leg(1)};
  return n;
}
}  // namespace husk

// The husk with its clips. It limps: the left leg swings further and sooner than the right, whose knee
// bends backwards under its weight; the trunk rolls and the head hangs and lolls with every step.
NodeDef Husk() {
  using husk::Move;
  using husk::Rot;
  NodeDef n = husk::Rig("Husk");
  n.clips.push_back({"Walk",
                     {Rot("LegL", {0, 0.7f, 1.1f}, {{-26, 0, 0}, {22, 0, 0}, {-26, 0, 0}}),
                      Rot("LegR", {0, 0.4f, 1.1f}, {{18, 0, 0}, {-20, 0, 0}, {18, 0, 0}}),
                      Rot("ShinL", {0, 0.35f, 0.7f, 0.9f, 1.1f}, {{10, 0, 0}, {5, 0, 0}, {50, 0, 0}, {30, 0, 0}, {10, 0, 0}}),
                      Rot("ShinR", {0, 0.4f, 0.75f, 1.1f}, {{-14, 0, 0}, {12, 0, 0}, {-20, 0, 0}, {-14, 0, 0}}),
                      Rot("ArmL", {0, 0.55f, 1.1f}, {{16, 0, 4}, {-22, 0, 4}, {16, 0, 4}}),
                      Rot("ArmR", {0, 0.55f, 1.1f}, {{-18, 0, -4}, {14, 0, -4}, {-18, 0, -4}}),
                      Rot("ForearmL", {0, 0.55f, 1.1f}, {{-8, 0, 0}, {-30, 0, 0}, {-8, 0, 0}}),
                      Rot("ForearmR", {0, 0.55f, 1.1f}, {{-28, 0, 0}, {-6, 0, 0}, {-28, 0, 0}}),
                      Rot("Head", {0, 0.55f, 1.1f}, {{24, 0, -14}, {30, 10, 12}, {24, 0, -14}}),
                      Rot("Body", {0, 0.55f, 1.1f}, {{10, 0, 5}, {14, 0, -4}, {10, 0, 5}}),
                      Move("Body", {0, 0.3f, 0.55f, 0.85f, 1.1f},
                           {{0, 0.95f, 0}, {0, 0.89f, 0}, {0, 0.95f, 0}, {0, 0.91f, 0}, {0, 0.95f, 0}})}});
  n.clips.push_back({"Idle",
                     {Rot("Body", {0, 1.2f, 2.4f}, {{6, 0, 3}, {9, 4, -2}, {6, 0, 3}}),
                      Rot("Head", {0, 0.9f, 1.0f, 2.4f}, {{18, 0, 10}, {18, -6, 12}, {30, 20, -16}, {18, 0, 10}}),
                      Rot("ArmL", {0, 1.2f, 2.4f}, {{-4, 0, 4}, {2, 0, 6}, {-4, 0, 4}}),
                      Rot("ArmR", {0, 1.2f, 2.4f}, {{3, 0, -4}, {-2, 0, -6}, {3, 0, -4}}),
                      Rot("ForearmR", {0, 1.2f, 2.4f}, {{-12, 0, 0}, {-20, 0, 0}, {-12, 0, 0}}),
                      Rot("LegL", {0, 2.4f}, {{-4, 0, 0}, {-4, 0, 0}}), Rot("LegR", {0, 2.4f}, {{5, 0, 0}, {5, 0, 0}}),
                      Rot("ShinR", {0, 2.4f}, {{-12, 0, 0}, {-12, 0, 0}})}});
  // A blow: it rears back with the right arm up, then lunges and slashes down.
  n.clips.push_back({"Strike",
                     {Rot("Body", {0, 0.15f, 0.3f, 0.6f}, {{6, 0, 0}, {-10, 0, 0}, {36, 0, 0}, {12, 0, 0}}),
                      Move("Body", {0, 0.3f, 0.6f}, {{0, 0.95f, 0}, {0, 0.88f, 0.2f}, {0, 0.95f, 0.05f}}),
                      Rot("Head", {0, 0.15f, 0.3f, 0.6f}, {{20, 0, 0}, {-20, 0, 0}, {35, 0, 0}, {20, 0, 0}}),
                      Rot("ArmR", {0, 0.15f, 0.3f, 0.6f}, {{0, 0, 0}, {-150, 0, -10}, {-25, 0, 0}, {-5, 0, 0}}),
                      Rot("ForearmR", {0, 0.15f, 0.3f, 0.6f}, {{0, 0, 0}, {-70, 0, 0}, {-5, 0, 0}, {-10, 0, 0}}),
                      Rot("ArmL", {0, 0.15f, 0.3f, 0.6f}, {{0, 0, 0}, {-70, 0, 10}, {-40, 0, 0}, {-5, 0, 0}}),
                      Rot("LegL", {0, 0.3f}, {{0, 0, 0}, {-20, 0, 0}}), Rot("LegR", {0, 0.3f}, {{0, 0, 0}, {15, 0, 0}}),
                      Rot("ShinL", {0, 0.3f}, {{0, 0, 0}, {25, 0, 0}})}});
  // A blow taken: the trunk snaps back, the head jerks aside, the arms fly up.
  n.clips.push_back({"Hurt",
                     {Rot("Body", {0, 0.08f, 0.45f}, {{10, 0, 5}, {-18, 0, 12}, {10, 0, 5}}),
                      Rot("Head", {0, 0.08f, 0.45f}, {{20, 0, 0}, {-35, 25, 20}, {20, 0, 0}}),
                      Rot("ArmL", {0, 0.1f, 0.45f}, {{0, 0, 0}, {-40, 0, 35}, {0, 0, 0}}),
                      Rot("ArmR", {0, 0.1f, 0.45f}, {{0, 0, 0}, {-30, 0, -40}, {0, 0, 0}}),
                      Rot("ShinL", {0, 0.15f, 0.45f}, {{0, 0, 0}, {30, 0, 0}, {0, 0, 0}})}});
  // Badly hurt it staggers: the trunk lurches sideways and the knees give.
  n.clips.push_back({"Stagger",
                     {Rot("Body", {0, 0.5f, 1, 1.6f}, {{18, 0, 14}, {24, 10, -12}, {14, -6, 10}, {18, 0, 14}}),
                      Move("Body", {0, 0.5f, 1, 1.6f}, {{0, 0.9f, 0}, {0, 0.82f, 0}, {0, 0.88f, 0}, {0, 0.9f, 0}}),
                      Rot("Head", {0, 0.8f, 1.6f}, {{35, 0, 20}, {30, -10, -25}, {35, 0, 20}}),
                      Rot("LegL", {0, 0.8f, 1.6f}, {{-30, 0, 0}, {10, 0, 0}, {-30, 0, 0}}),
                      Rot("LegR", {0, 0.8f, 1.6f}, {{12, 0, 0}, {-8, 0, 0}, {12, 0, 0}}),
                      Rot("ShinL", {0, 0.8f, 1.6f}, {{40, 0, 0}, {10, 0, 0}, {40, 0, 0}}),
                      Rot("ShinR", {0, 0.8f, 1.6f}, {{-10, 0, 0}, {30, 0, 0}, {-10, 0, 0}}),
                      Rot("ArmL", {0, 0.8f, 1.6f}, {{10, 0, 20}, {-10, 0, 8}, {10, 0, 20}}),
                      Rot("ArmR", {0, 0.8f, 1.6f}, {{-6, 0, -16}, {8, 0, -6}, {-6, 0, -16}})}});
  n.clips.push_back(husk::Death());
  return n;
}

// The husk where it fell: the same body, standing in the last pose of its fall; the fall itself is its
// clip, played when the body is shown.
NodeDef HuskDead() {
  NodeDef n = husk::Rig("HuskDead");
  n.clips.push_back(husk::Death());
  n.rest = "Death";
  return n;
}

// A wisp: a hooded shroud that hangs in the air with no one inside, its hem trailing, and two sleeves
// too long that hang from nothing.
namespace wisp {
NodeDef Rig(const char* name) {
  NodeDef n{name};
  n.skinned = true;
  n.blend = 0.15f;
  n[kShroud].Sleeve({0, -0.05f, 0}, {0, -0.55f, -0.04f}, 0.24f, 0.18f, 12);
  n[kShroud].Lump({0, -0.07f, 0}, {0.25f, 0.09f, 0.25f}, 0.15f);  // the collar, closing it under the hood
  NodeDef hood{"Hood"};
  hood[kShroud].Lump({0, 0, 0}, {0.2f, 0.24f, 0.22f}, 0.2f);
  hood[kGlow].Lump({-0.06f, 0.02f, 0.18f}, {0.025f, 0.015f, 0.015f}, 0);
  hood[kGlow].Lump({0.06f, 0.02f, 0.18f}, {0.025f, 0.015f, 0.015f}, 0);
  NodeDef hem{"Hem"};
  hem.at = {0, -0.55f, -0.04f};
  hem[kShroud].Sleeve({0, 0, 0}, {0, -0.7f, -0.08f}, 0.18f, 0.04f, 12);
  hem[kShroud].Lump({0, -0.02f, 0}, {0.19f, 0.1f, 0.19f}, 0.15f);  // a fold where it hangs, that stays shut when bent
  n.children = {hood, hem};
  for (float side : {-1.f, 1.f}) {
    NodeDef sleeve{side < 0 ? "SleeveL" : "SleeveR"}, cuff{side < 0 ? "CuffL" : "CuffR"};
    sleeve.at = {0.22f * side, -0.2f, 0};
    sleeve[kShroud].Tube({0, 0, 0}, {0.05f * side, -0.4f, 0.14f}, 0.07f, 0.05f, 8);
    cuff.at = {0.05f * side, -0.4f, 0.14f};
    cuff[kShroud].Tube({0, 0, 0}, {0.05f * side, -0.4f, 0.16f}, 0.05f, 0.015f, 8);
    sleeve.children.push_back(cuff);
    n.children.push_back(sleeve);
  }
  return n;
}
// It folds up and sinks to the floor below it, the sleeves spread.
ClipDef Death() {
  using husk::Move;
  using husk::Rot;
  return {"Death",
          {Move("Hood", {0, 0.2f, 1.4f}, {{0, 0, 0}, {0, 0.12f, 0.05f}, {0, -0.18f, 0.25f}}),
           Rot("Hood", {0, 0.2f, 1.4f}, {{0, 0, 0}, {-30, 0, 0}, {70, 0, 15}}),
           Rot("Hem", {0, 0.6f, 1.4f}, {{0, 0, 0}, {40, 0, 10}, {85, 0, 20}}),
           Rot("SleeveL", {0, 0.4f, 1.4f}, {{0, 0, 0}, {-60, 0, 40}, {-10, 0, 80}}),
           Rot("SleeveR", {0, 0.4f, 1.4f}, {{0, 0, 0}, {-50, 0, -40}, {-20, 0, -75}}),
           Rot("CuffL", {0, 1.4f}, {{0, 0, 0}, {-40, 0, 0}}),
           Rot("CuffR", {0, 1.4f}, {{0, 0, 0}, {30, 0, 0}})}};
}
}  // namespace wisp

// Its clips: a drift with the hem trailing and the sleeves reaching after it (Walk, and slower Idle), a
// lash of both sleeves (Strike), a flinch (Hurt) and the collapse (Death).
NodeDef WispBody() {
  using husk::Move;
  using husk::Rot;
  NodeDef n = wisp::Rig("WispBody");
  auto drift = [](const char* name, float len) {
    return ClipDef{name,
                   {Rot("Hem", {0, len / 2, len}, {{10, 0, 8}, {-4, 0, -10}, {10, 0, 8}}),
                    Rot("Hood", {0, len * 0.4f, len * 0.8f, len}, {{12, 10, -6}, {18, -14, 8}, {8, 30, 0}, {12, 10, -6}}),
                    Rot("SleeveL", {0, len / 2, len}, {{-20, 0, 8}, {-8, 0, 16}, {-20, 0, 8}}),
                    Rot("SleeveR", {0, len / 2, len}, {{-6, 0, -14}, {-24, 0, -6}, {-6, 0, -14}}),
                    Rot("CuffL", {0, len / 2, len}, {{-10, 0, 0}, {-35, 0, 0}, {-10, 0, 0}}),
                    Rot("CuffR", {0, len / 2, len}, {{-30, 0, 0}, {-8, 0, 0}, {-30, 0, 0}})}};
  };
  n.clips.push_back(drift("Walk", 1.6f));
  n.clips.push_back(drift("Idle", 3.2f));
  n.clips.push_back({"Strike",
                     {Rot("SleeveL", {0, 0.2f, 0.35f, 0.7f}, {{0, 0, 0}, {30, 0, 30}, {-110, 0, -10}, {-10, 0, 0}}),
                      Rot("SleeveR", {0, 0.2f, 0.35f, 0.7f}, {{0, 0, 0}, {30, 0, -30}, {-110, 0, 10}, {-10, 0, 0}}),
                      Rot("CuffL", {0, 0.35f, 0.7f}, {{0, 0, 0}, {-50, 0, 0}, {-10, 0, 0}}),
                      Rot("CuffR", {0, 0.35f, 0.7f}, {{0, 0, 0}, {-50, 0, 0}, {-10, 0, 0}}),
                      Move("Hood", {0, 0.2f, 0.35f, 0.7f}, {{0, 0, 0}, {0, 0.05f, -0.1f}, {0, -0.05f, 0.2f}, {0, 0, 0}}),
                      Rot("Hem", {0, 0.35f, 0.7f}, {{0, 0, 0}, {-30, 0, 0}, {0, 0, 0}})}});
  n.clips.push_back({"Hurt",
                     {Rot("Hood", {0, 0.08f, 0.4f}, {{0, 0, 0}, {-30, 20, 15}, {0, 0, 0}}),
                      Rot("SleeveL", {0, 0.1f, 0.4f}, {{0, 0, 0}, {-20, 0, 50}, {0, 0, 0}}),
                      Rot("SleeveR", {0, 0.1f, 0.4f}, {{0, 0, 0}, {-20, 0, -50}, {0, 0, 0}}),
                      Rot("Hem", {0, 0.12f, 0.4f}, {{0, 0, 0}, {35, 0, 0}, {0, 0, 0}})}});
  n.clips.push_back(wisp::Death());
  return n;
}

// The wisp's shroud where it fell (shown where it hung): it sinks to the floor beneath a wisp at the
// height they drift at and lies there along the floor, an empty heap of cloth.
NodeDef WispDead() {
  NodeDef n = wisp::Rig("WispDead");
  ClipDef c = wisp::Death();
  for (Track& t : c.tracks)  // lying down, the hem folds back along the floor rather than up
    if (t.node == "Hem" && t.rotation) t.keys.back() = {-70, 0, 12};
  c.tracks.push_back(husk::Move("WispDead", {0, 0.5f, 1.4f}, {{0, 0, 0}, {0, -0.6f, 0}, {0, -1.36f, 0.3f}}));
  c.tracks.push_back(husk::Rot("WispDead", {0, 0.5f, 1.4f}, {{0, 0, 0}, {20, 0, 0}, {78, 0, 6}}));
  n.clips.push_back(c);
  n.rest = "Death";
  return n;
}

// The player's hands and weapons, modelled about the point the camera holds them at (the right hand's
// grip). The hands are skinned, a forearm and a hand each side; a weapon hangs from the same right arm
// and hand, so that playing the hands' clip of the same name at the same time carries it along.
namespace hands {
constexpr V3 kArmR{0.02f, -0.12f, -0.3f}, kHandR{-0.02f, 0.12f, 0.3f}, kArmL{-0.28f, -0.16f, -0.28f},
    kHandL{0.24f, 0.13f, 0.3f};
// The right arm down to the hand, for a weapon to hang from.
NodeDef Grip(const char* name, NodeDef held) {
  NodeDef n{name}, arm{"ArmR"};
  arm.at = kArmR;
  held.name = "HandR";
  held.at = kHandR;
  arm.children.push_back(held);
  n.children.push_back(arm);
  return n;
}
// Recoil (Fire), changing the clip (Reload), a cut across (Slash) and a breath (Idle).
std::vector<ClipDef> Clips() {
  using husk::Move;
  using husk::Rot;
  const V3 armR = kArmR, armL = kArmL, kick{0, 0.025f, -0.06f};
  return {
      {"Fire",
       {Rot("HandR", {0, 0.04f, 0.22f}, {{0, 0, 0}, {-24, 0, 0}, {0, 0, 0}}),
        Move("ArmR", {0, 0.04f, 0.22f}, {armR, armR + kick, armR}),
        Rot("HandL", {0, 0.04f, 0.22f}, {{0, 0, 0}, {-16, 0, 0}, {0, 0, 0}}),
        Move("ArmL", {0, 0.04f, 0.22f}, {armL, armL + kick, armL}),
        Move("Slide", {0, 0.03f, 0.12f}, {{0, 0.055f, 0}, {0, 0.055f, -0.045f}, {0, 0.055f, 0}})}},
      {"Reload",
       {Rot("HandR", {0, 0.15f, 0.55f, 0.7f}, {{0, 0, 0}, {-12, 0, 38}, {-12, 0, 38}, {0, 0, 0}}),
        Move("Mag", {0, 0.08f, 0.2f, 0.35f, 0.55f},
             {{0, -0.02f, 0}, {0, -0.12f, 0}, {0, -0.4f, 0.05f}, {0, -0.14f, 0}, {0, -0.02f, 0}}),
        Move("ArmL", {0, 0.25f, 0.45f, 0.7f}, {armL, armL + V3{0.06f, -0.14f, 0.02f}, armL + V3{0.05f, -0.05f, 0.02f}, armL}),
        Rot("HandL", {0, 0.25f, 0.45f, 0.7f}, {{0, 0, 0}, {30, 0, -20}, {-10, 0, -30}, {0, 0, 0}})}},
      {"Slash",
       {Rot("ArmR", {0, 0.12f, 0.28f, 0.45f}, {{0, 0, 0}, {-12, 45, 20}, {18, -55, -30}, {0, 0, 0}}),
        Rot("HandR", {0, 0.12f, 0.28f, 0.45f}, {{0, 0, 0}, {0, 0, -30}, {10, 0, 45}, {0, 0, 0}}),
        Move("ArmL", {0, 0.2f, 0.45f}, {armL, armL + V3{-0.05f, -0.06f, 0}, armL})}},
      {"Idle",
       {Rot("HandR", {0, 1.5f, 3}, {{0, 0, 0}, {2, 1, 0}, {0, 0, 0}}),
        Rot("HandL", {0, 1.6f, 3}, {{0, 0, 0}, {1, -1, 0}, {0, 0, 0}})}},
  };
}
}  // namespace hands

NodeDef Hands() {
  NodeDef n{"Hands"};
  n.skinned = true;
  n.blend = 0.07f;
  for (float side : {-1.f, 1.f}) {
    const bool right = side > 0;
    NodeDef arm{right ? "ArmR" : "ArmL"}, hand{right ? "HandR" : "HandL"};
    arm.at = right ? hands::kArmR : hands::kArmL;
    hand.at = right ? hands::kHandR : hands::kHandL;
    const V3 wrist = hand.at;
    arm[kCloth].Tube(V3{0, 0, -0.04f}, V3{0, 0.02f, 0.06f}, 0.05f, 0.05f, 8);
    arm[kFlesh].Tube({0, 0, 0}, wrist, 0.04f, 0.033f, 8);
    hand[kFlesh].Lump({0, 0, 0.02f}, right ? V3{0.045f, 0.04f, 0.06f} : V3{0.04f, 0.035f, 0.055f}, 0.15f);
    for (float x : {-0.02f, 0.0f, 0.02f})  // fingers about the grip
      hand[kFlesh].Tube({x, -0.02f, 0.05f}, {x, -0.05f, 0.06f}, 0.011f, 0.009f, 5);
    arm.children.push_back(hand);
    n.children.push_back(arm);
  }
  n.clips = hands::Clips();
  return n;
}

// A pistol on the right hand: frame and grip, the slide that kicks back, the clip that drops out.
NodeDef Pistol(float length) {
  NodeDef gun{"HandR"}, slide{"Slide"}, mag{"Mag"};
  gun[kGun].Box({0, 0.0f, 0.0f}, {0.028f, 0.11f, 0.045f});
  gun[kRust].Box({0, 0.03f, 0.05f}, {0.006f, 0.02f, 0.04f});
  slide.at = {0, 0.055f, 0};
  slide[kGun].Box({0, 0, 0.06f + length / 2 - 0.1f}, {0.03f, 0.035f, length});
  slide[kGun].Tube({0, 0, length - 0.05f}, {0, 0, length - 0.03f}, 0.008f, 0.008f, 8);
  mag.at = {0, -0.02f, 0};
  mag[kRust].Box({0, -0.03f, 0}, {0.022f, 0.05f, 0.035f});
  gun.children = {slide, mag};
  NodeDef n = hands::Grip("Pistol", gun);
  n.clips = hands::Clips();
  return n;
}

NodeDef Knife() {
  NodeDef blade{"HandR"};
  blade[kGun].Box({0, 0, 0}, {0.025f, 0.03f, 0.12f});
  blade[kPaint].Box({0, 0.004f, 0.11f}, {0.004f, 0.022f, 0.1f});
  NodeDef n = hands::Grip("Knife", blade);
  n.clips = hands::Clips();
  return n;
}

// A crate in pieces: the lid aslant over a heap of planks.
NodeDef CrateBroken() {
  NodeDef n{"CrateBroken"};
  for (int i = 0; i < 7; ++i) {
    const float x = (Rand() - 0.5f) * 0.9f, z = (Rand() - 0.5f) * 0.9f, a = Rand() * kPi;
    const V3 d{std::cos(a) * 0.45f, 0, std::sin(a) * 0.45f};
    n[kWood].Tube({x - d.x, 0.03f + i * 0.025f, z - d.z}, {x + d.x, 0.05f + i * 0.02f, z + d.z}, 0.03f, 0.03f, 4);
  }
  n[kWood].Box({0.1f, 0.22f, 0}, {0.9f, 0.04f, 0.7f});
  return n;
}
