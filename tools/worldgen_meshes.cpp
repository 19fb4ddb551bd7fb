// Writes the maze tiles' and the corridor rooms' meshes (data/meshes/maze, data/meshes/corridor) as JSON.
// Every piece is built from boxes so the collision mesh is the drawn mesh. Run from the project root:
//   g++ -std=c++20 -O1 tools/worldgen_meshes.cpp -o /tmp/worldgen_meshes && /tmp/worldgen_meshes data/meshes
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace {

using V3 = glm::vec3;

enum Face { kPX = 1, kNX = 2, kPY = 4, kNY = 8, kPZ = 16, kNZ = 32, kAll = 63 };

class MeshOut {
 public:
  explicit MeshOut(int submeshes) : sub_(static_cast<size_t>(submeshes)) {}

  // An axis-aligned box; faces lists the sides to emit. UVs are metres / 2 so textures tile evenly.
  void Box(int submesh, V3 mn, V3 mx, int faces = kAll) {
    const V3 c = (mn + mx) * 0.5f, h = (mx - mn) * 0.5f;
    const struct {
      int bit;
      V3 n, v;
    } sides[6] = {{kPX, {1, 0, 0}, {0, 1, 0}},   {kNX, {-1, 0, 0}, {0, 1, 0}}, {kPY, {0, 1, 0}, {0, 0, 1}},
                  {kNY, {0, -1, 0}, {0, 0, -1}}, {kPZ, {0, 0, 1}, {0, 1, 0}},  {kNZ, {0, 0, -1}, {0, 1, 0}}};
    for (const auto& s : sides) {
      if (!(faces & s.bit)) continue;
      const V3 u = glm::cross(s.n, s.v);
      const V3 fc = c + V3{s.n.x * h.x, s.n.y * h.y, s.n.z * h.z};
      const V3 hu = V3{u.x * h.x, u.y * h.y, u.z * h.z}, hv = V3{s.v.x * h.x, s.v.y * h.y, s.v.z * h.z};
      const V3 corners[4] = {fc - hu - hv, fc - hu + hv, fc + hu + hv, fc + hu - hv};
      const auto base = static_cast<unsigned>(verts_.size());
      for (const V3& p : corners) {
        verts_.push_back(p);
        normals_.push_back(s.n);
        uv_.push_back({glm::dot(p, u) * 0.5f, glm::dot(p, s.v) * 0.5f});
      }
      auto& t = sub_[static_cast<size_t>(submesh)];
      for (unsigned i : {0u, 1u, 2u, 0u, 2u, 3u}) t.push_back(base + i);
    }
  }

  void Write(const std::filesystem::path& file) const {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream o(file);
    o << "{\n\"vertices\": [";
    List(o, verts_);
    o << "],\n\"normals\": [";
    List(o, normals_);
    o << "],\n\"uv\": [";
    for (size_t i = 0; i < uv_.size(); ++i)
      o << (i ? "," : "") << "[" << R(uv_[i][0]) << "," << R(uv_[i][1]) << "]";
    o << "],\n\"submeshes\": [";
    for (size_t s = 0; s < sub_.size(); ++s) {
      o << (s ? ",\n" : "\n") << "[";
      for (size_t i = 0; i < sub_[s].size(); ++i) o << (i ? "," : "") << sub_[s][i];
      o << "]";
    }
    o << "]\n}\n";
    std::printf("%s: %zu vertices\n", file.string().c_str(), verts_.size());
  }

 private:
  static std::string R(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", std::fabs(v) < 5e-4f ? 0.f : v);
    return b;
  }
  static void List(std::ofstream& o, const std::vector<V3>& l) {
    for (size_t i = 0; i < l.size(); ++i)
      o << (i ? "," : "") << "[" << R(l[i].x) << "," << R(l[i].y) << "," << R(l[i].z) << "]";
  }
  std::vector<V3> verts_, normals_;
  std::vector<std::array<float, 2>> uv_;
  std::vector<std::vector<unsigned>> sub_;
};

// Maze tiles: 6 x 6 on the floor, centred on the pivot, floor top at y = 0. Sides: Up +X, Down -X,
// Left +Z, Right -Z. Submeshes: 0 floor, 1 walls, 2 pillars and copings, 3 paving, 4 shrine stone.
constexpr float kS = 3, kWall = 0.3f, kPillar = 0.5f, kH = 3.4f, kCap = 0.15f;

void Tile(MeshOut& m, std::array<bool, 4> open) {
  m.Box(0, {-kS, -0.2f, -kS}, {kS, 0, kS}, kPY | kPX | kNX | kPZ | kNZ);
  for (float sx : {-1.f, 1.f})
    for (float sz : {-1.f, 1.f}) {
      const V3 a{sx * kS, 0, sz * kS}, b{sx * (kS - kPillar), kH + kCap + 0.1f, sz * (kS - kPillar)};
      m.Box(2, {std::fmin(a.x, b.x), 0, std::fmin(a.z, b.z)}, {std::fmax(a.x, b.x), b.y, std::fmax(a.z, b.z)},
            kAll & ~kNY);
    }
  const float in = kS - kPillar;
  // A paved border round every tile: the grid shows on the floor, so distances read at a glance.
  m.Box(3, {-in, 0, -kS}, {in, 0.03f, -kS + 0.45f}, kPY | kPZ);
  m.Box(3, {-in, 0, kS - 0.45f}, {in, 0.03f, kS}, kPY | kNZ);
  m.Box(3, {-kS, 0, -in}, {-kS + 0.45f, 0.03f, in}, kPY | kPX);
  m.Box(3, {kS - 0.45f, 0, -in}, {kS, 0.03f, in}, kPY | kNX);
  if (!open[0]) {
    m.Box(1, {kS - kWall, 0, -in}, {kS, kH, in}, kPX | kNX);
    m.Box(2, {kS - kWall - 0.06f, kH, -in}, {kS, kH + kCap, in}, kPX | kNX | kPY);
  }
  if (!open[1]) {
    m.Box(1, {-kS, 0, -in}, {-kS + kWall, kH, in}, kPX | kNX);
    m.Box(2, {-kS, kH, -in}, {-kS + kWall + 0.06f, kH + kCap, in}, kPX | kNX | kPY);
  }
  if (!open[2]) {
    m.Box(1, {-in, 0, kS - kWall}, {in, kH, kS}, kPZ | kNZ);
    m.Box(2, {-in, kH, kS - kWall - 0.06f}, {in, kH + kCap, kS}, kPZ | kNZ | kPY);
  }
  if (!open[3]) {
    m.Box(1, {-in, 0, -kS}, {in, kH, -kS + kWall}, kPZ | kNZ);
    m.Box(2, {-in, kH, -kS}, {in, kH + kCap, -kS + kWall + 0.06f}, kPZ | kNZ | kPY);
  }
}

void Maze(const std::filesystem::path& dir) {
  struct Kind {
    const char* name;
    std::array<bool, 4> open;
  } kinds[] = {{"Crossing", {true, true, true, true}},   {"Junction", {true, false, true, true}},
               {"Straight", {false, false, true, true}}, {"Corner", {true, false, true, false}},
               {"DeadEnd", {true, false, false, false}}, {"Block", {false, false, false, false}}};
  for (const Kind& k : kinds) {
    MeshOut m(4);
    Tile(m, k.open);
    m.Write(dir / (std::string(k.name) + ".json"));
  }
  {  // The shrine: a dead end whose back wall holds a stepped altar and a niche frame.
    MeshOut m(5);
    Tile(m, {true, false, false, false});
    m.Box(4, {-kS + kWall, 0, -1.4f}, {-kS + 1.6f, 0.25f, 1.4f}, kAll & ~kNY);
    m.Box(4, {-kS + kWall, 0.25f, -0.9f}, {-kS + 1.1f, 1.05f, 0.9f}, kAll & ~kNY);
    m.Box(4, {-kS + kWall, 1.05f, -1.05f}, {-kS + 1.2f, 1.15f, 1.05f}, kAll & ~kNY);
    m.Box(2, {-kS + kWall, 0, -1.6f}, {-kS + 0.6f, 2.9f, -1.3f}, kAll & ~kNY);
    m.Box(2, {-kS + kWall, 0, 1.3f}, {-kS + 0.6f, 2.9f, 1.6f}, kAll & ~kNY);
    m.Box(2, {-kS + kWall, 2.6f, -1.6f}, {-kS + 0.6f, 2.9f, 1.6f}, kAll);
    m.Write(dir / "Shrine.json");
  }
  {  // A straight passage under a heavy lintel.
    MeshOut m(4);
    Tile(m, {false, false, true, true});
    m.Box(2, {-kS + kWall, 2.7f, -0.45f}, {kS - kWall, 3.3f, 0.45f}, kAll);
    m.Box(2, {-kS + kWall, 0, -0.5f}, {-kS + 0.75f, 2.7f, 0.5f}, kAll & ~kNY);
    m.Box(2, {kS - 0.75f, 0, -0.5f}, {kS - kWall, 2.7f, 0.5f}, kAll & ~kNY);
    m.Write(dir / "Arch.json");
  }
}

// Corridor rooms along Z: 4 wide, 3 high, 5 long, pivot at the floor's middle of the -Z end.
// Submeshes: 0 carpet, 1 wallpaper, 2 ceiling, 3 doors and trim, 4 lamp glow.
void Hall(const std::filesystem::path& dir) {
  const float w = 2, h = 3, l = 5, t = 0.2f;
  auto shell = [&](MeshOut& m, bool eastDoorway) {
    m.Box(0, {-w, -t, 0}, {w, 0, l}, kPY);
    m.Box(2, {-w, h, 0}, {w, h + t, l}, kNY);
    m.Box(1, {-w - t, 0, 0}, {-w, h, l}, kPX);
    if (eastDoorway) {
      m.Box(1, {w, 0, 0}, {w + t, h, 1.5f}, kNX | kPZ);
      m.Box(1, {w, 0, 3.5f}, {w + t, h, l}, kNX | kNZ);
      m.Box(1, {w, 2.3f, 1.5f}, {w + t, h, 3.5f}, kNX | kNY);
    } else {
      m.Box(1, {w, 0, 0}, {w + t, h, l}, kNX);
    }
    m.Box(3, {-w, 0, 0}, {-w + 0.04f, 0.12f, l}, kPX | kPY);  // skirting
    if (!eastDoorway) m.Box(3, {w - 0.04f, 0, 0}, {w, 0.12f, l}, kNX | kPY);
  };
  auto doors = [&](MeshOut& m, bool west, bool east) {
    if (west) {
      m.Box(3, {-w, 0, 1.6f}, {-w + 0.06f, 2.2f, 2.6f}, kPX | kPZ | kNZ | kPY);
      m.Box(3, {-w, 2.2f, 1.5f}, {-w + 0.08f, 2.3f, 2.7f}, kAll);
    }
    if (east) {
      m.Box(3, {w - 0.06f, 0, 2.4f}, {w, 2.2f, 3.4f}, kNX | kPZ | kNZ | kPY);
      m.Box(3, {w - 0.08f, 2.2f, 2.3f}, {w, 2.3f, 3.5f}, kAll);
    }
  };
  auto lamp = [&](MeshOut& m) { m.Box(4, {-0.4f, h - 0.05f, 2.1f}, {0.4f, h, 2.9f}, kNY); };
  {
    MeshOut m(5);
    shell(m, false);
    doors(m, true, true);
    lamp(m);
    m.Write(dir / "HallDoors.json");
  }
  {
    MeshOut m(5);
    shell(m, false);
    m.Box(3, {-w, 1.0f, 1.2f}, {-w + 0.05f, 2.0f, 3.8f}, kPX | kPY | kNY | kPZ | kNZ);  // a long frame
    m.Write(dir / "HallPlain.json");
  }
  {
    MeshOut m(5);
    shell(m, false);
    doors(m, false, true);
    m.Box(2, {-1.2f, 0, 0.8f}, {0.3f, 0.2f, 2.2f}, kAll & ~kNY);  // a fallen ceiling panel
    m.Box(0, {-w, h - 0.01f, 0.8f}, {-0.5f, h, 2.2f}, kNY);       // and the hole it left
    m.Write(dir / "HallBroken.json");
  }
  {
    MeshOut m(5);
    shell(m, true);
    doors(m, true, false);
    lamp(m);
    m.Write(dir / "HallStart.json");
  }
}

// Stairwell floors: 3 high; walkway x 0..2 along z 0..6, landings and a flight down at x 2..4.4.
// A floor's flight arrives at its own level from the floor above. Submeshes: 0 concrete, 1 paint,
// 2 rails and steps' edges.
void Stairs(const std::filesystem::path& dir) {
  const float h = 3, t = 0.2f, x0 = 0, x1 = 2, x2 = 4.4f, z1 = 6;
  auto floorPiece = [&](MeshOut& m, bool westDoorway, bool flight) {
    m.Box(0, {x0, -t, 0}, {x1, 0, z1}, kPY | kNY);
    m.Box(0, {x1, -t, 0}, {x2, 0, 1}, kPY | kNY | kPZ);
    m.Box(0, {x1, -t, 5}, {x2, 0, z1}, kPY | kNY | kNZ);
    if (flight)
      for (int i = 0; i < 12; ++i) {
        const float z = 1 + i * (4.f / 12), top = h - (i + 1) * 0.25f;
        m.Box(0, {x1, top - 0.25f, z}, {x2, top, z + 4.f / 12}, kAll);
      }
    if (westDoorway) {
      m.Box(1, {x0 - t, 0, 0}, {x0, h, 2}, kPX);
      m.Box(1, {x0 - t, 0, 4}, {x0, h, z1}, kPX);
      m.Box(1, {x0 - t, 2.3f, 2}, {x0, h, 4}, kPX | kNY);
    } else {
      m.Box(1, {x0 - t, 0, 0}, {x0, h, z1}, kPX);
    }
    m.Box(1, {x2, 0, 0}, {x2 + t, h, z1}, kNX);
    m.Box(1, {x0, 0, -t}, {x2, h, 0}, kPZ);
    m.Box(1, {x0, 0, z1}, {x2, h, z1 + t}, kNZ);
    m.Box(2, {x1 - 0.05f, 0, 1}, {x1 + 0.05f, 1.0f, 5}, kAll);  // rail between walkway and flight
  };
  {
    MeshOut m(3);
    floorPiece(m, false, true);
    m.Write(dir / "StairFloor.json");
  }
  {
    MeshOut m(3);
    floorPiece(m, true, false);
    m.Box(0, {x0, h, 0}, {x2, h + t, z1}, kNY);  // nothing above the top floor
    m.Write(dir / "StairTop.json");
  }
  {  // The bottom: no way further down, a heavy door at the end of the walkway.
    MeshOut m(3);
    m.Box(0, {x0, -t, 0}, {x2, 0, z1}, kPY);
    m.Box(1, {x0 - t, 0, 0}, {x0, h, z1}, kPX);
    m.Box(1, {x2, 0, 0}, {x2 + t, h, z1}, kNX);
    m.Box(1, {x0, 0, -t}, {x2, h, 0}, kPZ);
    m.Box(1, {x0, 0, z1}, {x2, h, z1 + t}, kNZ);
    m.Box(2, {0.4f, 0, -0.02f}, {1.6f, 2.2f, 0.06f}, kPZ | kPX | kNX | kPY);
    m.Box(0, {x1, -t, 1}, {x2, 0, 5}, kPY);
    m.Write(dir / "StairBottom.json");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path root = argc > 1 ? argv[1] : "data/meshes";
  Maze(root / "maze");
  Hall(root / "corridor");
  Stairs(root / "corridor");
  return 0;
}
