/*
 * Builds each prop from constants and returns it as a NodeDef by value: n[surface] picks the
 * surface that a box, tube, lump or card is added to, and plain box colliders go in as child
 * nodes. Y is up, with y = 0 as the floor for standing props and the ceiling for the ceiling lamp.
 * The ceiling lamp, bush and grass tuft get no collider. Birch, DeadTree, Bush and GrassTuft draw
 * from Rand(), so their shapes depend on the draws made before them.
 */
#pragma once
// Recipes of the kit's props (furniture, fittings, plants, rocks), included by PropGen.cpp inside its
// namespace after the building blocks (Part, NodeDef, the surfaces, Collider).
NodeDef Crate() {
  NodeDef n{"Crate"};
  n[kWood].Box({0, 0.5f, 0}, {0.96f, 0.96f, 0.96f});
  for (float y : {0.03f, 0.97f})  // the frame's battens
    for (float s : {-1.f, 1.f}) {
      // Centred at 0.49 and 0.04 thick, a batten spans 0.47 to 0.51: it cuts into the box's face
      // at 0.48 and stands 0.03 proud, so the two faces never share a plane.
      n[kWood].Box({0, y, s * 0.49f}, {1, 0.06f, 0.04f});
      n[kWood].Box({s * 0.49f, y, 0}, {0.04f, 0.06f, 1});
    }
  n.children.push_back(Collider({0, 0.5f, 0}, {1, 1, 1}));
  return n;
}

NodeDef Barrel() {
  NodeDef n{"Barrel"};
  n[kRust].Tube({0, 0, 0}, {0, 0.45f, 0}, 0.28f, 0.3f, 16, false);
  n[kRust].Tube({0, 0.45f, 0}, {0, 0.9f, 0}, 0.3f, 0.28f, 16, false);
  n[kRust].Tube({0, 0.88f, 0}, {0, 0.9f, 0}, 0.28f, 0.28f, 16);
  n[kRust].Tube({0, 0, 0}, {0, 0.02f, 0}, 0.28f, 0.28f, 16);
  // The hoops' radius has to stay above 0.3, the widest the wall gets, or the wall would swallow
  // them.
  for (float y : {0.2f, 0.7f}) n[kPaint].Tube({0, y, 0}, {0, y + 0.04f, 0}, 0.305f, 0.305f, 16, false);
  n.children.push_back(Collider({0, 0.45f, 0}, {0.6f, 0.9f, 0.6f}));
  return n;
}

NodeDef Table() {
  NodeDef n{"Table"};
  n[kWood].Box({0, 0.74f, 0}, {1.4f, 0.05f, 0.8f});
  for (float x : {-0.64f, 0.64f})
    for (float z : {-0.34f, 0.34f}) n[kWood].Box({x, 0.36f, z}, {0.06f, 0.72f, 0.06f});
  n.children.push_back(Collider({0, 0.38f, 0}, {1.4f, 0.76f, 0.8f}));
  return n;
}

NodeDef Chair() {
  NodeDef n{"Chair"};
  n[kWood].Box({0, 0.45f, 0}, {0.45f, 0.04f, 0.45f});
  n[kWood].Box({0, 0.75f, -0.21f}, {0.45f, 0.5f, 0.03f});
  for (float x : {-0.2f, 0.2f})
    for (float z : {-0.2f, 0.2f}) n[kWood].Box({x, 0.22f, z}, {0.04f, 0.45f, 0.04f});
  n.children.push_back(Collider({0, 0.5f, 0}, {0.46f, 1, 0.46f}));
  return n;
}

NodeDef Bed() {
  NodeDef n{"Bed"};
  n[kPaint].Box({0, 0.25f, 0}, {0.95f, 0.08f, 2});
  // The comparison counts as 0 or 1, so the head at z = -1 is 0.9 tall and the foot at z = 1 only
  // 0.5. The pillow lies at the tall end.
  for (float z : {-1.f, 1.f}) n[kPaint].Box({0, 0.45f, z}, {0.95f, 0.9f - 0.4f * (z > 0), 0.04f});
  for (float x : {-0.46f, 0.46f})
    for (float z : {-0.98f, 0.98f}) n[kPaint].Box({x, 0.15f, z}, {0.04f, 0.3f, 0.04f});
  n[kCloth].Box({0, 0.36f, 0}, {0.88f, 0.14f, 1.9f});
  n[kCloth].Box({0, 0.47f, -0.75f}, {0.6f, 0.1f, 0.32f});
  n.children.push_back(Collider({0, 0.3f, 0}, {0.95f, 0.6f, 2}));
  return n;
}

NodeDef Shelf() {
  NodeDef n{"Shelf"};
  for (float x : {-0.49f, 0.49f}) n[kPaint].Box({x, 0.9f, 0}, {0.03f, 1.8f, 0.4f});
  for (float y : {0.05f, 0.5f, 0.95f, 1.4f, 1.78f}) n[kPaint].Box({0, y, 0}, {0.96f, 0.02f, 0.4f});
  n.children.push_back(Collider({0, 0.9f, 0}, {1, 1.8f, 0.4f}));
  return n;
}

NodeDef Locker() {
  NodeDef n{"Locker"};
  n[kPaint].Box({0, 0.95f, 0}, {0.5f, 1.9f, 0.5f});
  for (int i = 0; i < 4; ++i)
    n[kRust].Box({-0.1f + 0.02f * i * 0, 1.6f - 0.05f * i, 0.251f}, {0.2f, 0.015f, 0.01f});
  // Its depth runs from 0.245 to 0.265, so the handle is rooted in the front face at z = 0.25.
  n[kRust].Box({0.18f, 1.0f, 0.255f}, {0.02f, 0.12f, 0.02f});
  n.children.push_back(Collider({0, 0.95f, 0}, {0.5f, 1.9f, 0.5f}));
  return n;
}

NodeDef Door() {
  NodeDef n{"DoorFrame"};
  n[kWood].Box({-0.5f, 1.05f, 0}, {0.1f, 2.1f, 0.16f});
  n[kWood].Box({0.5f, 1.05f, 0}, {0.1f, 2.1f, 0.16f});
  n[kWood].Box({0, 2.15f, 0}, {1.1f, 0.1f, 0.16f});
  // The leaf is a node of its own with its origin on the hinge line, so turning that node swings
  // the door. Its shapes are therefore offset by +0.45 in x, and its collider is its own child so
  // that it turns along. Closed, it spans x -0.44 to 0.44, leaving 0.01 to each jamb.
  NodeDef leaf{"Door"};
  leaf.at = {-0.45f, 0, 0};  // the hinge
  leaf[kWood].Box({0.45f, 1.02f, 0}, {0.88f, 2.04f, 0.05f});
  leaf[kRust].Tube({0.8f, 1.0f, 0.03f}, {0.8f, 1.0f, 0.09f}, 0.03f, 0.03f, 8);
  leaf.children.push_back(Collider({0.45f, 1.02f, 0}, {0.88f, 2.04f, 0.05f}));
  n.children.push_back(leaf);
  // The jambs get separate colliders because one box round the whole frame would block the
  // doorway.
  n.children.push_back(Collider({-0.5f, 1.05f, 0}, {0.1f, 2.1f, 0.16f}));
  n.children.push_back(Collider({0.5f, 1.05f, 0}, {0.1f, 2.1f, 0.16f}));
  return n;
}

NodeDef CeilingLamp() {
  NodeDef n{"CeilingLamp"};
  n[kRust].Tube({0, -0.6f, 0}, {0, 0, 0}, 0.01f, 0.01f, 6);
  n[kPaint].Tube({0, -0.8f, 0}, {0, -0.6f, 0}, 0.25f, 0.06f, 16);
  n[kGlow].Lump({0, -0.78f, 0}, {0.07f, 0.07f, 0.07f}, 0);
  return n;
}

NodeDef DeskLamp() {
  NodeDef n{"DeskLamp"};
  n[kPaint].Tube({0, 0, 0}, {0, 0.03f, 0}, 0.09f, 0.09f, 12);
  // The arm ends at (0.12, 0.35), where the shade begins; move both together.
  n[kPaint].Tube({0, 0.03f, 0}, {0.12f, 0.35f, 0}, 0.012f, 0.012f, 6);
  n[kPaint].Tube({0.12f, 0.35f, 0}, {0.24f, 0.3f, 0}, 0.08f, 0.03f, 12);
  n[kGlow].Lump({0.2f, 0.31f, 0}, {0.03f, 0.03f, 0.03f}, 0);
  n.children.push_back(Collider({0.1f, 0.2f, 0}, {0.3f, 0.4f, 0.18f}));
  return n;
}

NodeDef Pipes() {
  NodeDef n{"PipeRun"};
  n[kRust].Tube({-2, 0, 0}, {1.5f, 0, 0}, 0.08f, 0.08f, 10);
  n[kRust].Tube({1.5f, 0, 0}, {1.5f, 1.2f, 0}, 0.08f, 0.08f, 10);
  n[kRust].Tube({-2, 0.25f, 0}, {2, 0.25f, 0}, 0.05f, 0.05f, 8);
  for (float x : {-1.6f, 0.f, 1.2f}) n[kRust].Tube({x, -0.01f, 0}, {x + 0.06f, -0.01f, 0}, 0.1f, 0.1f, 10);
  // Spans y -0.08 to 0.32, enough for the two level runs; the riser goes on above it to 1.2.
  n.children.push_back(Collider({0, 0.12f, 0}, {4, 0.4f, 0.2f}));
  return n;
}

NodeDef Ladder() {
  NodeDef n{"Ladder"};
  for (float x : {-0.22f, 0.22f}) n[kRust].Box({x, 1.5f, 0}, {0.04f, 3, 0.06f});
  // Rungs sit at 0.25 to 2.77, inside the 3-high rails.
  for (int i = 0; i < 10; ++i)
    n[kRust].Tube({-0.22f, 0.25f + i * 0.28f, 0}, {0.22f, 0.25f + i * 0.28f, 0}, 0.015f, 0.015f, 6);
  n.children.push_back(Collider({0, 1.5f, 0}, {0.5f, 3, 0.1f}));
  return n;
}

NodeDef Fence() {
  NodeDef n{"Fence"};
  for (float x : {-1.4f, 0.f, 1.4f}) n[kWood].Box({x, 0.6f, 0}, {0.1f, 1.2f, 0.1f});
  // The rails reach x = 1.5, just past the outer posts, so fences placed 3 apart meet end to end.
  // At z = 0.06 their backs sink 0.0025 into the posts.
  for (float y : {0.35f, 0.9f}) n[kWood].Box({0, y, 0.06f}, {3, 0.12f, 0.025f});
  n.children.push_back(Collider({0, 0.6f, 0}, {3, 1.2f, 0.15f}));
  return n;
}

NodeDef Radiator() {
  NodeDef n{"Radiator"};
  // Twelve fins 0.05 wide at a step of 0.08 leave gaps of 0.03 and end at +0.44, symmetric about
  // the origin.
  for (int i = 0; i < 12; ++i) n[kPaint].Box({-0.44f + i * 0.08f, 0.35f, 0}, {0.05f, 0.6f, 0.1f});
  for (float y : {0.08f, 0.62f}) n[kPaint].Tube({-0.5f, y, 0}, {0.5f, y, 0}, 0.02f, 0.02f, 8);
  n.children.push_back(Collider({0, 0.35f, 0}, {1, 0.7f, 0.12f}));
  return n;
}

NodeDef Pine(float h) {
  NodeDef n{"Pine"};
  n[kBark].Tube({0, 0, 0}, {0, h, 0}, 0.16f * h / 6, 0.04f, 8);
  for (int i = 0; i < 4; ++i) {
    // Each cone is 0.3 h tall but the next starts only 0.17 h higher, so the tiers overlap. For h
    // = 6 the lowest starts at 1.8 with radius 1.56, and the highest runs from 4.86 to 6.66,
    // hiding the trunk's tip at 6.
    const float y = h * (0.3f + 0.17f * i), r = h * (0.26f - 0.05f * i);
    n[kLeaves].Tube({0, y, 0}, {0, y + h * 0.3f, 0}, r, 0, 9);
  }
  n.children.push_back(Collider({0, h / 2, 0}, {0.3f, h, 0.3f}));
  return n;
}

NodeDef Birch() {
  NodeDef n{"LeafTree"};
  n[kBark].Tube({0, 0, 0}, {0.1f, 3.2f, 0.05f}, 0.14f, 0.06f, 8);
  n[kBark].Tube({0.05f, 2.0f, 0}, {0.7f, 3.0f, 0.2f}, 0.06f, 0.03f, 6);
  n[kBark].Tube({0.07f, 2.4f, 0}, {-0.5f, 3.3f, -0.3f}, 0.05f, 0.03f, 6);
  // Braced values are evaluated left to right, so each lump draws its x, y and z in that order;
  // reordering them changes the tree.
  for (int i = 0; i < 6; ++i)
    n[kLeaves].Lump({(Rand() - 0.5f) * 1.4f, 3.2f + Rand() * 0.9f, (Rand() - 0.5f) * 1.4f},
                    {0.8f, 0.6f, 0.8f}, 0.5f);
  n.children.push_back(Collider({0, 1.6f, 0}, {0.3f, 3.2f, 0.3f}));
  return n;
}

NodeDef DeadTree() {
  NodeDef n{"DeadTree"};
  n[kBark].Tube({0, 0, 0}, {-0.1f, 2.8f, 0.1f}, 0.2f, 0.05f, 8);
  for (int i = 0; i < 5; ++i) {
    // The branch roots climb from 1.0 to 2.4 while their x shifts to -0.12, roughly following the
    // trunk's lean.
    const float y = 1.0f + i * 0.35f, a = Rand() * 2 * kPi;
    n[kBark].Tube({-0.03f * i, y, 0}, {std::cos(a) * 0.9f, y + 0.5f, std::sin(a) * 0.9f}, 0.05f, 0.01f, 5);
  }
  n.children.push_back(Collider({0, 1.4f, 0}, {0.4f, 2.8f, 0.4f}));
  return n;
}

NodeDef Rock(float s) {
  NodeDef n{"Rock"};
  n[kStone].Lump({0, s * 0.35f, 0}, {s, s * 0.6f, s * 0.8f}, 0.45f, 7, 10);
  // For s = 1 the box spans y -0.15 to 0.85, so the rock sits partly in the ground.
  n.children.push_back(Collider({0, s * 0.35f, 0}, {s * 1.8f, s * 1.0f, s * 1.5f}));
  return n;
}

NodeDef Bush() {
  NodeDef n{"Bush"};
  for (int i = 0; i < 5; ++i)
    n[kLeaves].Lump({(Rand() - 0.5f) * 0.8f, 0.35f + Rand() * 0.3f, (Rand() - 0.5f) * 0.8f},
                    {0.45f, 0.35f, 0.45f}, 0.6f);
  return n;
}

NodeDef GrassTuft() {
  NodeDef n{"GrassTuft"};
  for (int i = 0; i < 7; ++i) {
    // Half a turn is enough, since a blade reaches from -d to d and looks the same turned by kPi.
    const float a = Rand() * kPi, h = 0.25f + Rand() * 0.25f, w = 0.05f;
    const V3 d{std::cos(a) * w, 0, std::sin(a) * w},
        lean{(Rand() - 0.5f) * 0.15f, h, (Rand() - 0.5f) * 0.15f};
    // The corners go round the outline: the base is 2 w = 0.1 wide and the tip a fifth of that.
    // Swapping the last two would cross the card's edges.
    n[kLeaves].Card(d * -1.f, d, lean + d * 0.2f, lean - d * 0.2f);
  }
  return n;
}
