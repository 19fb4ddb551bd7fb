#pragma once
// Recipes of the kit's bodies, included by PropGen.cpp inside its namespace after the building blocks
// (Part, NodeDef, the surfaces).
// Creatures are built in parts, each its own model with its pivot on the joint, so that the animator
// can swing them: a husk is too tall and too thin, its head too small on a long neck, its arms reach
// its knees and it walks bent forward.
NodeDef HuskBody() {
  NodeDef n{"HuskBody"};
  n[kFlesh].Tube({0, 0, 0}, {0, 0.4f, 0.06f}, 0.13f, 0.11f, 10);        // a waist too narrow
  n[kFlesh].Tube({0, 0.4f, 0.06f}, {0, 0.75f, 0.2f}, 0.11f, 0.17f, 10);  // a hunched chest
  n[kFlesh].Tube({0, 0.75f, 0.18f}, {0, 0.98f, 0.34f}, 0.05f, 0.04f, 8);  // a neck too long
  n[kFlesh].Lump({0, 1.04f, 0.38f}, {0.08f, 0.1f, 0.09f}, 0.25f);         // a head too small
  n[kFlesh].Lump({0, 0.72f, 0.16f}, {0.26f, 0.07f, 0.12f}, 0.3f);         // the shoulders
  n[kShroud].Tube({0, -0.04f, 0}, {0, 0.35f, 0.06f}, 0.2f, 0.19f, 10, false);  // rags about the hips
  return n;
}

NodeDef HuskArm() {
  NodeDef n{"HuskArm"};
  n[kFlesh].Tube({0, 0, 0}, {0, -0.5f, 0.04f}, 0.045f, 0.035f, 8);
  n[kFlesh].Tube({0, -0.5f, 0.04f}, {0, -1.0f, 0.12f}, 0.035f, 0.028f, 8);
  for (float x : {-0.03f, 0.0f, 0.03f}) n[kFlesh].Tube({x, -1.0f, 0.12f}, {x * 1.6f, -1.2f, 0.2f}, 0.012f, 0.0f, 5);
  return n;
}

NodeDef HuskLeg() {
  NodeDef n{"HuskLeg"};
  n[kFlesh].Tube({0, 0, 0}, {0, -0.5f, 0.08f}, 0.06f, 0.045f, 8);
  n[kFlesh].Tube({0, -0.5f, 0.08f}, {0, -0.95f, -0.02f}, 0.045f, 0.035f, 8);
  n[kFlesh].Box({0, -0.97f, 0.05f}, {0.07f, 0.04f, 0.2f});
  return n;
}

// The husk whole, its limbs hung on joints, with its clips. It limps: the left leg swings further and
// sooner than the right, and the trunk rolls with every step.
NodeDef Husk() {
  NodeDef n{"Husk"};
  NodeDef body = HuskBody();
  body.name = "Body";
  body.at = {0, 0.95f, 0};
  NodeDef armL = HuskArm(), armR = HuskArm();
  armL.name = "ArmL";
  armL.at = {-0.27f, 0.72f, 0.16f};
  armR.name = "ArmR";
  armR.at = {0.27f, 0.7f, 0.16f};
  body.children = {armL, armR};
  NodeDef legL = HuskLeg(), legR = HuskLeg();
  legL.name = "LegL";
  legL.at = {-0.11f, 0.95f, 0};
  legR.name = "LegR";
  legR.at = {0.11f, 0.95f, 0};
  n.children = {body, legL, legR};
  auto rot = [](const char* node, std::vector<float> t, std::vector<V3> k) { return Track{node, true, t, k}; };
  auto move = [](const char* node, std::vector<float> t, std::vector<V3> k) { return Track{node, false, t, k}; };
  n.clips.push_back({"Walk",
                     {rot("LegL", {0, 0.7f, 1.1f}, {{-26, 0, 0}, {22, 0, 0}, {-26, 0, 0}}),
                      rot("LegR", {0, 0.4f, 1.1f}, {{18, 0, 0}, {-20, 0, 0}, {18, 0, 0}}),
                      rot("ArmL", {0, 0.55f, 1.1f}, {{16, 0, 4}, {-22, 0, 4}, {16, 0, 4}}),
                      rot("ArmR", {0, 0.55f, 1.1f}, {{-18, 0, -4}, {14, 0, -4}, {-18, 0, -4}}),
                      rot("Body", {0, 0.55f, 1.1f}, {{10, 0, 5}, {14, 0, -4}, {10, 0, 5}}),
                      move("Body", {0, 0.3f, 0.55f, 0.85f, 1.1f},
                           {{0, 0.95f, 0}, {0, 0.89f, 0}, {0, 0.95f, 0}, {0, 0.91f, 0}, {0, 0.95f, 0}})}});
  n.clips.push_back({"Idle",
                     {rot("Body", {0, 1.2f, 2.4f}, {{6, 0, 3}, {9, 4, -2}, {6, 0, 3}}),
                      rot("ArmL", {0, 1.2f, 2.4f}, {{-4, 0, 4}, {2, 0, 6}, {-4, 0, 4}}),
                      rot("ArmR", {0, 1.2f, 2.4f}, {{3, 0, -4}, {-2, 0, -6}, {3, 0, -4}}),
                      rot("LegL", {0, 2.4f}, {{-4, 0, 0}, {-4, 0, 0}}), rot("LegR", {0, 2.4f}, {{5, 0, 0}, {5, 0, 0}})}});
  // A blow: it rears back with the right arm up, then lunges and slashes down.
  n.clips.push_back({"Strike",
                     {rot("Body", {0, 0.15f, 0.3f, 0.6f}, {{6, 0, 0}, {-10, 0, 0}, {36, 0, 0}, {12, 0, 0}}),
                      move("Body", {0, 0.3f, 0.6f}, {{0, 0.95f, 0}, {0, 0.88f, 0.2f}, {0, 0.95f, 0.05f}}),
                      rot("ArmR", {0, 0.15f, 0.3f, 0.6f}, {{0, 0, 0}, {-150, 0, -10}, {-25, 0, 0}, {-5, 0, 0}}),
                      rot("ArmL", {0, 0.15f, 0.3f, 0.6f}, {{0, 0, 0}, {-70, 0, 10}, {-40, 0, 0}, {-5, 0, 0}}),
                      rot("LegL", {0, 0.3f}, {{0, 0, 0}, {-20, 0, 0}}), rot("LegR", {0, 0.3f}, {{0, 0, 0}, {15, 0, 0}})}});
  // Badly hurt it staggers: the trunk lurches sideways and the knees give.
  n.clips.push_back({"Stagger",
                     {rot("Body", {0, 0.5f, 1, 1.6f}, {{18, 0, 14}, {24, 10, -12}, {14, -6, 10}, {18, 0, 14}}),
                      move("Body", {0, 0.5f, 1, 1.6f}, {{0, 0.9f, 0}, {0, 0.82f, 0}, {0, 0.88f, 0}, {0, 0.9f, 0}}),
                      rot("LegL", {0, 0.8f, 1.6f}, {{-30, 0, 0}, {10, 0, 0}, {-30, 0, 0}}),
                      rot("LegR", {0, 0.8f, 1.6f}, {{12, 0, 0}, {-8, 0, 0}, {12, 0, 0}}),
                      rot("ArmL", {0, 0.8f, 1.6f}, {{10, 0, 20}, {-10, 0, 8}, {10, 0, 20}}),
                      rot("ArmR", {0, 0.8f, 1.6f}, {{-6, 0, -16}, {8, 0, -6}, {-6, 0, -16}})}});
  return n;
}

// The husk where it fell: face down, one arm bent under it.
NodeDef HuskDead() {
  NodeDef n{"HuskDead"};
  n[kFlesh].Tube({0, 0.12f, -0.2f}, {0, 0.14f, 0.6f}, 0.17f, 0.2f, 10);
  n[kFlesh].Tube({0, 0.1f, 0.6f}, {0.05f, 0.08f, 0.85f}, 0.05f, 0.04f, 8);
  n[kFlesh].Lump({0.07f, 0.09f, 0.92f}, {0.09f, 0.08f, 0.1f}, 0.25f);
  n[kFlesh].Tube({0.22f, 0.06f, 0.5f}, {0.5f, 0.05f, 1.3f}, 0.04f, 0.03f, 8);
  n[kFlesh].Tube({-0.2f, 0.08f, 0.45f}, {-0.05f, 0.1f, 0.1f}, 0.04f, 0.03f, 8);
  for (float x : {-0.1f, 0.1f}) n[kFlesh].Tube({x, 0.07f, -0.2f}, {x * 2.5f, 0.05f, -1.1f}, 0.06f, 0.035f, 8);
  n[kShroud].Tube({0, 0.1f, -0.3f}, {0, 0.12f, 0.05f}, 0.21f, 0.2f, 10, false);
  return n;
}

// A wisp: a hooded shroud that hangs in the air with no one inside, and two sleeves too long.
NodeDef WispBody() {
  NodeDef n{"WispBody"};
  n[kShroud].Lump({0, 0, 0}, {0.2f, 0.24f, 0.22f}, 0.2f);
  n[kShroud].Tube({0, -0.05f, 0}, {0, -1.2f, -0.1f}, 0.24f, 0.05f, 12, false);
  n[kGlow].Lump({-0.06f, 0.02f, 0.18f}, {0.025f, 0.015f, 0.015f}, 0);
  n[kGlow].Lump({0.06f, 0.02f, 0.18f}, {0.025f, 0.015f, 0.015f}, 0);
  for (float x : {-0.22f, 0.22f}) n[kShroud].Tube({x, -0.2f, 0}, {x * 1.4f, -0.95f, 0.3f}, 0.07f, 0.02f, 8);
  return n;
}

NodeDef WispDead() {
  NodeDef n{"WispDead"};
  n[kShroud].Lump({0, 0.05f, 0}, {0.45f, 0.06f, 0.35f}, 0.5f);
  n[kShroud].Lump({0.2f, 0.08f, 0.25f}, {0.15f, 0.06f, 0.15f}, 0.4f);
  return n;
}

// The player's hands and weapons, modelled about the point the camera holds them at.
NodeDef Hands() {
  NodeDef n{"Hands"};
  n[kFlesh].Tube({0.02f, -0.12f, -0.3f}, {0, -0.02f, 0}, 0.04f, 0.035f, 8);
  n[kFlesh].Lump({0, 0, 0.02f}, {0.045f, 0.04f, 0.06f}, 0.15f);
  n[kFlesh].Tube({-0.28f, -0.16f, -0.28f}, {-0.05f, -0.04f, 0}, 0.04f, 0.035f, 8);
  n[kFlesh].Lump({-0.04f, -0.03f, 0.02f}, {0.04f, 0.035f, 0.055f}, 0.15f);
  n[kCloth].Tube({0.03f, -0.14f, -0.34f}, {0.02f, -0.1f, -0.24f}, 0.05f, 0.05f, 8);
  n[kCloth].Tube({-0.3f, -0.17f, -0.32f}, {-0.26f, -0.14f, -0.24f}, 0.05f, 0.05f, 8);
  return n;
}

NodeDef Pistol(float length) {
  NodeDef n{"Pistol"};
  n[kGun].Box({0, 0.055f, 0.06f + length / 2 - 0.1f}, {0.03f, 0.035f, length});
  n[kGun].Box({0, 0.0f, 0.0f}, {0.028f, 0.11f, 0.045f});
  n[kGun].Tube({0, 0.055f, length - 0.05f}, {0, 0.055f, length - 0.03f}, 0.008f, 0.008f, 8);
  n[kRust].Box({0, 0.03f, 0.05f}, {0.006f, 0.02f, 0.04f});
  return n;
}

NodeDef Knife() {
  NodeDef n{"Knife"};
  n[kGun].Box({0, 0, 0}, {0.025f, 0.03f, 0.12f});
  n[kPaint].Box({0, 0.004f, 0.11f}, {0.004f, 0.022f, 0.1f});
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
