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
