// propgen OUT_DIR: writes the prop kit as .glb models built from boxes, cylinders, cones and lumps. Each
// material is named for the footstep table (concrete, metal, wood, soil, grass, cloth) and says in
// "extras.look" which engine material draws it; uvs are in metres. Nodes named "collider" are the
// collision boxes; a hinged part (the door's leaf) is a child node with its pivot on the hinge.
#define TINYGLTF_IMPLEMENTATION
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/render/backend/TinyGltf.h"

namespace {

constexpr float kPi = 3.14159265f;

using V3 = glm::vec3;
// A zero vector has no direction, so it comes back as straight up. A degenerate quad or a Tube
// whose ends coincide thus still gets a finite normal instead of a division by zero.
V3 Norm(V3 a) {
  const float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return l > 0 ? a * (1 / l) : V3{0, 1, 0};
}

// Shared by every Rand call. main sets it again before each recipe, so the shape of one prop does
// not depend on how many numbers the props before it drew.
uint32_t gSeed = 1;
float Rand() {
  // The unsigned product wraps modulo 2^32, which is the generator's modulus. The low 8 bits, the
  // least random of such a generator, are dropped, and the 24 left fit a float exactly, so the
  // result is at least 0 and always below 1. From seed 1 the state becomes 1015568748 and the
  // result is about 0.236.
  gSeed = gSeed * 1664525u + 1013904223u;
  return static_cast<float>(gSeed >> 8) / static_cast<float>(1u << 24);
}

// Triangles of one material, counter-clockwise from the front as glTF wants.
struct Part {
  // Parallel arrays: vertex i is pos[i], nrm[i] and uv[2i], uv[2i + 1]. Add through Vertex, or the
  // accessor counts that Mesh takes from each array will disagree.
  std::vector<V3> pos, nrm;
  std::vector<float> uv;
  std::vector<uint32_t> idx;
  void Vertex(V3 p, V3 n, float u, float v) {
    pos.push_back(p);
    nrm.push_back(n);
    uv.push_back(u);
    uv.push_back(v);
  }
  // A quad with corners a, b, c, d counter-clockwise seen from its front.
  void Quad(V3 a, V3 b, V3 c, V3 d, float uw, float vh) {
    // One flat normal, taken from a, b and c, so the four corners should lie in a plane. Nothing
    // is shared with neighbouring quads, which keeps box edges hard.
    const V3 n = Norm(glm::cross(b - a, c - a));
    const uint32_t k = static_cast<uint32_t>(pos.size());
    // glTF counts v downwards from the top of the image, so the edge a-b gets vh and c-d gets 0.
    // The texture stands upright when a-b is the bottom edge.
    Vertex(a, n, 0, vh);
    Vertex(b, n, uw, vh);
    Vertex(c, n, uw, 0);
    Vertex(d, n, 0, 0);
    idx.insert(idx.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
  }
  // A box from its centre and size, uvs in metres.
  void Box(V3 c, V3 s) {
    // s is the full size, not the half extent. P turns signs of -1 and 1 into corners, so a box 2
    // high centred at y = 1 runs from 0 to 2.
    const V3 h = s * 0.5f;
    auto P = [&](float x, float y, float z) { return V3{c.x + x * h.x, c.y + y * h.y, c.z + z * h.z}; };
    Quad(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), s.x, s.y);      // +z
    Quad(P(1, -1, -1), P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), s.x, s.y);  // -z
    Quad(P(1, -1, 1), P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), s.z, s.y);      // +x
    Quad(P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), s.z, s.y);  // -x
    Quad(P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), P(-1, 1, -1), s.x, s.z);      // +y
    Quad(P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1), s.x, s.z);  // -y
  }
  // A frustum of a cone along an axis from a to b (radii ra, rb), with caps.
  void Tube(V3 a, V3 b, float ra, float rb, int sides, bool caps = true) {
    const V3 axis = Norm(b - a);
    // The reference must not be parallel to the axis, or the cross product vanishes. Tubes close
    // to vertical therefore measure from x instead of y.
    const V3 ref = std::abs(axis.y) > 0.9f ? V3{1, 0, 0} : V3{0, 1, 0};
    // u, w and the axis form a right-handed frame, so growing angles run counter-clockwise seen
    // from b. The winding of the wall and of both caps relies on this.
    const V3 u = Norm(glm::cross(ref, axis)), w = glm::cross(axis, u);
    const float len =
        std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
    // Tilts the wall normals towards the narrower end. With ra 0.2, rb 0.1 and a length of 1 the
    // normal is d + 0.1 * axis, which is square to the slanting wall. The lower bound on the
    // length avoids dividing by zero.
    const float slope = (ra - rb) / std::max(len, 1e-4f);
    for (int i = 0; i < sides; ++i) {
      const float t0 = 2 * kPi * i / sides, t1 = 2 * kPi * (i + 1) / sides;
      const V3 d0 = u * std::cos(t0) + w * std::sin(t0), d1 = u * std::cos(t1) + w * std::sin(t1);
      // Each side has its own four vertices, but their normals point along the radius, so
      // neighbouring sides agree at the shared edge and shade as round. Separate vertices also let
      // u reach the full circumference at the last side instead of jumping back to 0.
      const uint32_t k = static_cast<uint32_t>(pos.size());
      const float c = 2 * kPi * std::max(ra, rb);
      Vertex(a + d0 * ra, Norm(d0 + axis * slope), c * i / sides, 0);
      Vertex(a + d1 * ra, Norm(d1 + axis * slope), c * (i + 1) / sides, 0);
      Vertex(b + d1 * rb, Norm(d1 + axis * slope), c * (i + 1) / sides, len);
      Vertex(b + d0 * rb, Norm(d0 + axis * slope), c * i / sides, len);
      idx.insert(idx.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
      if (!caps) continue;
      // A radius of 0 makes a pointed cone, and a cap there would have no area.
      if (rb > 0) {
        const uint32_t t = static_cast<uint32_t>(pos.size());
        Vertex(b, axis, 0.5f, 0.5f);
        Vertex(b + d0 * rb, axis, 0.5f + std::cos(t0) * rb, 0.5f + std::sin(t0) * rb);
        Vertex(b + d1 * rb, axis, 0.5f + std::cos(t1) * rb, 0.5f + std::sin(t1) * rb);
        idx.insert(idx.end(), {t, t + 1, t + 2});
      }
      if (ra > 0) {
        const uint32_t t = static_cast<uint32_t>(pos.size());
        const V3 down = axis * -1.f;
        Vertex(a, down, 0.5f, 0.5f);
        // d1 comes before d0 here, the reverse of the cap at b, because this cap is seen from the
        // other end.
        Vertex(a + d1 * ra, down, 0.5f + std::cos(t1) * ra, 0.5f + std::sin(t1) * ra);
        Vertex(a + d0 * ra, down, 0.5f + std::cos(t0) * ra, 0.5f + std::sin(t0) * ra);
        idx.insert(idx.end(), {t, t + 1, t + 2});
      }
    }
  }
  // An open tube of cloth (a shroud, a hem, rags) that shows its inside too: the wall again, facing in,
  // so that no gap opens where it is seen from below or bent away from its neighbour.
  void Sleeve(V3 a, V3 b, float ra, float rb, int sides) {
    // The part may already hold other shapes, so the range that Tube adds is marked on both sides.
    // Only that range is mirrored, and last is fixed before the loop below starts to grow idx.
    const uint32_t k = static_cast<uint32_t>(pos.size()), first = static_cast<uint32_t>(idx.size());
    Tube(a, b, ra, rb, sides, false);
    const uint32_t n = static_cast<uint32_t>(pos.size()) - k, last = static_cast<uint32_t>(idx.size());
    for (uint32_t j = 0; j < n; ++j) Vertex(pos[k + j], nrm[k + j] * -1.f, uv[2 * (k + j)], uv[2 * (k + j) + 1]);
    // Swapping the second and third index turns each triangle to face inwards. The offset n leads
    // to the copied vertices: with 10 sides Tube adds 40, so index k + 3 becomes k + 43.
    for (uint32_t i = first; i < last; i += 3) idx.insert(idx.end(), {idx[i] + n, idx[i + 2] + n, idx[i + 1] + n});
  }
  // A lumpy ball: rocks, bushes, leaves.
  void Lump(V3 c, V3 r, float rough, int rings = 6, int sides = 9) {
    std::vector<float> bump((rings + 1) * (sides + 1));
    // Each grid point is scaled by 1 plus or minus half of rough, so 0.3 gives 0.85 to 1.15. Rand
    // is called once per point, and changing rings or sides also changes every later Lump of the
    // same prop.
    for (auto& b : bump) b = 1 + (Rand() - 0.5f) * rough;
    // The last column lies on the same spot as the first but has its own uvs. It must take the
    // same bump or the ball would split along the seam.
    for (int i = 0; i <= rings; ++i) bump[i * (sides + 1) + sides] = bump[i * (sides + 1)];
    const uint32_t k = static_cast<uint32_t>(pos.size());
    for (int i = 0; i <= rings; ++i)
      for (int j = 0; j <= sides; ++j) {
        const float th = kPi * i / rings, ph = 2 * kPi * j / sides;
        const V3 d{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
        // All vertices of a pole ring coincide, so they go without a bump; different ones would
        // tear the tip open.
        const float b = (i == 0 || i == rings) ? 1 : bump[i * (sides + 1) + j];
        // The normal is that of a plain sphere, whatever the radii and bumps, which keeps the
        // shading soft.
        Vertex(c + V3{d.x * r.x, d.y * r.y, d.z * r.z} * b, d, ph * r.x, th * r.y);
      }
    for (int i = 0; i < rings; ++i)
      for (int j = 0; j < sides; ++j) {
        // a is on the upper ring and b right below it. At the poles one triangle of each pair
        // collapses to no area.
        const uint32_t a = k + i * (sides + 1) + j, b = a + sides + 1;
        idx.insert(idx.end(), {a, a + 1, b + 1, a, b + 1, b});
      }
  }
  // Both faces of a quad: leaves and grass blades seen from either side.
  void Card(V3 a, V3 b, V3 c, V3 d) {
    Quad(a, b, c, d, 1, 1);
    // Swapping the corners in pairs reverses the winding and with it the normal. Unlike the other
    // shapes, uvs here run from 0 to 1 over the card whatever its size.
    Quad(b, a, d, c, 1, 1);
  }
};

// Parts and materials are keyed by the address of a Surface, not by its text. Two objects with
// equal strings give two materials, and a Surface must outlive each NodeDef and Writer that refers
// to it.
struct Surface {
  const char* name;  // footstep table
  const char* look;  // engine material
};
const Surface kWood{"wood", "WoodPlanks"}, kRust{"metal", "RustedMetal"}, kPaint{"metal", "PaintedMetal"},
    kConcrete{"concrete", "ConcreteClean"}, kCloth{"cloth", "Cloth"}, kBark{"wood", "Bark"},
    kStone{"concrete", "ConcreteCracked"}, kLeaves{"grass", "Grass"}, kGlow{"metal", "LampGlow"},
    kFlesh{"flesh", "HuskSkin"}, kShroud{"cloth", "WispShroud"}, kGun{"metal", "GunMetal"};

// A clip's keys for one node: rotations as Euler degrees (applied z, x, y), or positions.
struct Track {
  // Matched against NodeDef::name when the clip is written; a track whose node the model lacks is
  // dropped.
  std::string node;
  bool rotation = true;
  // In seconds, rising, one for each key and at least one: Animation takes the first and last as
  // the range of the clip's input.
  std::vector<float> times;
  std::vector<V3> keys;
};
struct ClipDef {
  std::string name;
  std::vector<Track> tracks;
};

// One node of a model, with its pivot at `at` in the parent's space and its geometry relative to
// that pivot. In a skinned model the names must be unique, since Writer finds bones by name.
struct NodeDef {
  explicit NodeDef(std::string n = "") : name(std::move(n)) {}
  std::string name;
  V3 at{0, 0, 0};
  std::vector<ClipDef> clips;  // on the root: the model's animations
  // On the root: the parts become one mesh bent by the nodes as joints (each vertex follows its own
  // node, blended with the next joint up or down within `blend` metres of it); `rest` names the clip
  // whose last keys the nodes stand in when nothing plays (a body where it fell).
  bool skinned = false;
  float blend = 0.1f;
  std::string rest;
  std::map<const Surface*, Part> parts;
  std::vector<NodeDef> children;
  // Creates an empty part on first use. Mesh leaves out parts that have no triangles.
  Part& operator[](const Surface& s) { return parts[&s]; }
};

// The node tree into a glTF document with one buffer.
struct Writer {
  tinygltf::Model m;
  std::vector<unsigned char> data;
  std::map<const Surface*, int> materials;

  // Made on first use and then shared, so a surface used by many nodes appears once in the file.
  int Material(const Surface* s) {
    auto it = materials.find(s);
    if (it != materials.end()) return it->second;
    tinygltf::Material mat;
    mat.name = s->name;
    mat.extras = tinygltf::Value(tinygltf::Value::Object{{"look", tinygltf::Value(std::string(s->look))}});
    m.materials.push_back(mat);
    return materials[s] = static_cast<int>(m.materials.size()) - 1;
  }
  // Appends raw bytes and returns the index of the new view. The start is padded to 4 because glTF
  // wants offsets aligned to the component size, and floats and indices take 4 bytes. Target 0 is
  // passed for data that is neither vertices nor indices, such as keys and bind matrices.
  int View(const void* p, size_t bytes, int target) {
    while (data.size() % 4) data.push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = data.size();
    v.byteLength = bytes;
    v.target = target;
    const auto* b = static_cast<const unsigned char*>(p);
    data.insert(data.end(), b, b + bytes);
    m.bufferViews.push_back(v);
    return static_cast<int>(m.bufferViews.size()) - 1;
  }
  int Accessor(int view, int comp, size_t count, int type) {
    tinygltf::Accessor a;
    a.bufferView = view;
    a.componentType = comp;
    a.count = count;
    a.type = type;
    m.accessors.push_back(a);
    return static_cast<int>(m.accessors.size()) - 1;
  }
  int Mesh(const std::string& name, const std::map<const Surface*, Part>& parts, bool collider) {
    tinygltf::Mesh mesh;
    mesh.name = name;
    for (const auto& [surface, p] : parts) {
      // Skinned walks the same map and skips the same parts to find its primitives again, so the
      // two tests must stay alike.
      if (p.idx.empty()) continue;
      tinygltf::Primitive prim;
      // 12 bytes are three packed floats, the layout of V3.
      const int pa = Accessor(View(p.pos.data(), p.pos.size() * 12, TINYGLTF_TARGET_ARRAY_BUFFER),
                              TINYGLTF_COMPONENT_TYPE_FLOAT, p.pos.size(), TINYGLTF_TYPE_VEC3);
      // glTF requires the bounds on positions. Starting from the first vertex is possible because
      // a part with indices also has vertices.
      V3 lo = p.pos[0], hi = p.pos[0];
      for (const V3& v : p.pos) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
      }
      m.accessors[static_cast<size_t>(pa)].minValues = {lo.x, lo.y, lo.z};
      m.accessors[static_cast<size_t>(pa)].maxValues = {hi.x, hi.y, hi.z};
      prim.attributes["POSITION"] = pa;
      prim.attributes["NORMAL"] =
          Accessor(View(p.nrm.data(), p.nrm.size() * 12, TINYGLTF_TARGET_ARRAY_BUFFER),
                   TINYGLTF_COMPONENT_TYPE_FLOAT, p.nrm.size(), TINYGLTF_TYPE_VEC3);
      prim.attributes["TEXCOORD_0"] =
          Accessor(View(p.uv.data(), p.uv.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                   TINYGLTF_COMPONENT_TYPE_FLOAT, p.uv.size() / 2, TINYGLTF_TYPE_VEC2);
      prim.indices = Accessor(View(p.idx.data(), p.idx.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                              TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, p.idx.size(), TINYGLTF_TYPE_SCALAR);
      prim.mode = TINYGLTF_MODE_TRIANGLES;
      if (!collider) prim.material = Material(surface);
      mesh.primitives.push_back(prim);
    }
    m.meshes.push_back(mesh);
    return static_cast<int>(m.meshes.size()) - 1;
  }
  // Filled by Node or Joint and read by Animation, so the tree has to be written before the clips.
  // If a name occurs twice, the later node wins.
  std::map<std::string, int> nodeIndex;
  int Node(const NodeDef& d) {
    tinygltf::Node n;
    n.name = d.name;
    // The index this node will get below; Mesh adds no nodes in between, so it still holds at the
    // push.
    nodeIndex[d.name] = static_cast<int>(m.nodes.size());
    if (d.at.x != 0 || d.at.y != 0 || d.at.z != 0) n.translation = {d.at.x, d.at.y, d.at.z};
    bool any = false;
    for (const auto& [s, p] : d.parts) any |= !p.idx.empty();
    if (any) n.mesh = Mesh(d.name, d.parts, d.name == "collider");
    const int self = static_cast<int>(m.nodes.size());
    m.nodes.push_back(n);
    for (const NodeDef& c : d.children) {
      // The recursion adds to m.nodes and may move it in memory. The child is therefore finished
      // first and the parent looked up again by index.
      const int child = Node(c);
      m.nodes[static_cast<size_t>(self)].children.push_back(child);
    }
    return self;
  }
  // The quaternion product applies its rightmost factor first: z, then x, then y. For keys {0, 90,
  // 90} the x axis turns to y and stays there; in the opposite order it would end at -z. The
  // result is in glTF's order, x y z w.
  static std::vector<double> Rotation(V3 k) {
    const glm::quat q = glm::angleAxis(glm::radians(k.y), V3{0, 1, 0}) *
                        glm::angleAxis(glm::radians(k.x), V3{1, 0, 0}) *
                        glm::angleAxis(glm::radians(k.z), V3{0, 0, 1});
    return {q.x, q.y, q.z, q.w};
  }
  void Animation(const ClipDef& clip) {
    tinygltf::Animation a;
    a.name = clip.name;
    for (const Track& t : clip.tracks) {
      if (!nodeIndex.count(t.node)) continue;  // a part this model does not have (a gun's slide)
      std::vector<float> values;
      // Rotations are blended along the shorter arc between two keys, so a turn of more than 180
      // degrees needs keys in between.
      for (const V3& k : t.keys) {
        if (!t.rotation) {
          values.insert(values.end(), {k.x, k.y, k.z});
          continue;
        }
        for (double c : Rotation(k)) values.push_back(static_cast<float>(c));
      }
      tinygltf::AnimationSampler s;
      s.input = Accessor(View(t.times.data(), t.times.size() * 4, 0), TINYGLTF_COMPONENT_TYPE_FLOAT,
                         t.times.size(), TINYGLTF_TYPE_SCALAR);
      m.accessors[static_cast<size_t>(s.input)].minValues = {t.times.front()};
      m.accessors[static_cast<size_t>(s.input)].maxValues = {t.times.back()};
      s.output = Accessor(View(values.data(), values.size() * 4, 0), TINYGLTF_COMPONENT_TYPE_FLOAT,
                          t.keys.size(), t.rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3);
      s.interpolation = "LINEAR";
      a.samplers.push_back(s);
      tinygltf::AnimationChannel ch;
      ch.sampler = static_cast<int>(a.samplers.size()) - 1;
      ch.target_node = nodeIndex.at(t.node);
      // A translation key replaces the node's own `at` and is not added to it. That is why the
      // crawler's clips move Body around kHip, not around 0.
      ch.target_path = t.rotation ? "rotation" : "translation";
      a.channels.push_back(ch);
    }
    m.animations.push_back(a);
  }
  // A skinned body: the node tree as joints without meshes, and one mesh node beside them whose vertices
  // carry the joints they follow.
  struct Bone {
    // The pivot in model space before any pose. It is a plain sum of the `at` offsets, as a
    // NodeDef carries no rotation.
    V3 origin;
    int parent;
  };
  // In the order Joint visits the nodes, so bone b is node skeleton + b. Joint stores the parent
  // as a node index while Flesh compares it with bone indices; the two agree because Skinned runs
  // on an empty model, where skeleton is 0.
  std::vector<Bone> bones;
  std::map<const Surface*, Part> merged;
  std::map<const Surface*, std::vector<float>> joints, weights;  // four a vertex
  int Joint(const NodeDef& d, V3 base, int parent) {
    tinygltf::Node n;
    n.name = d.name;
    const int self = static_cast<int>(m.nodes.size());
    nodeIndex[d.name] = self;
    if (d.at.x != 0 || d.at.y != 0 || d.at.z != 0) n.translation = {d.at.x, d.at.y, d.at.z};
    m.nodes.push_back(n);
    const V3 origin = base + d.at;
    // Pushed before the children are visited, which keeps the bones in step with the nodes.
    bones.push_back({origin, parent});
    for (const NodeDef& c : d.children) {
      const int child = Joint(c, origin, self);  // first: it grows the node list
      m.nodes[static_cast<size_t>(self)].children.push_back(child);
    }
    return self;
  }
  // Moves each node's parts into model space and merges them by surface, giving each vertex its
  // joints and weights. It needs all bones, so Joint must have run over the whole tree.
  void Flesh(const NodeDef& d, int bone, float blend) {
    const V3 o = bones[static_cast<size_t>(bone)].origin;
    const int parent = bones[static_cast<size_t>(bone)].parent;
    for (const auto& [surface, p] : d.parts) {
      Part& out = merged[surface];
      const uint32_t base = static_cast<uint32_t>(out.pos.size());
      for (size_t k = 0; k < p.pos.size(); ++k) {
        const V3 v = p.pos[k] + o;
        std::map<int, float> w{{bone, 1.f}};
        // Towards the joint above near this one's pivot, towards a joint below near its pivot.
        if (parent >= 0 && glm::length(v - o) < blend) w[parent] += 1 - glm::length(v - o) / blend;
        for (size_t c = 0; c < bones.size(); ++c)
          if (bones[c].parent == bone) {
            const float dist = glm::length(v - bones[c].origin);
            if (dist < blend) w[static_cast<int>(c)] += 1 - dist / blend;
          }
        std::vector<std::pair<float, int>> top;
        for (auto [j, x] : w) top.push_back({x, j});
        // Heaviest first, since JOINTS_0 has room for four. The sum is at least 1 because the
        // vertex's own bone starts at 1, so the division below cannot be by zero.
        std::sort(top.rbegin(), top.rend());
        top.resize(std::min<size_t>(top.size(), 4));
        float sum = 0;
        for (auto& t : top) sum += t.first;
        for (size_t c = 0; c < 4; ++c) {
          joints[surface].push_back(c < top.size() ? static_cast<float>(top[c].second) : 0.f);
          weights[surface].push_back(c < top.size() ? top[c].first / sum : 0.f);
        }
        out.Vertex(v, p.nrm[k], p.uv[k * 2], p.uv[k * 2 + 1]);
      }
      // Indices count from the start of the node's part and must be shifted past what earlier
      // nodes put into the merged one.
      for (uint32_t i : p.idx) out.idx.push_back(base + i);
    }
    for (const NodeDef& c : d.children) Flesh(c, nodeIndex.at(c.name) - skeleton, blend);
  }
  int skeleton = 0;  // node index of joint 0
  void Skinned(const NodeDef& root, tinygltf::Scene& scene) {
    skeleton = static_cast<int>(m.nodes.size());
    scene.nodes.push_back(Joint(root, {0, 0, 0}, -1));
    Flesh(root, 0, root.blend);
    const int meshIndex = Mesh(root.name + "Skin", merged, false);
    tinygltf::Mesh& mesh = m.meshes[static_cast<size_t>(meshIndex)];
    // Counts only parts with triangles, in the order in which Mesh made the primitives, so each
    // set of joints and weights lands on its own surface.
    size_t prim = 0;
    for (const auto& [surface, p] : merged) {
      if (p.idx.empty()) continue;
      std::vector<uint8_t> j8;
      // Stored as a byte, which limits a skeleton to 256 joints.
      for (float f : joints[surface]) j8.push_back(static_cast<uint8_t>(f));
      auto& attr = mesh.primitives[prim++].attributes;
      attr["JOINTS_0"] = Accessor(View(j8.data(), j8.size(), TINYGLTF_TARGET_ARRAY_BUFFER),
                                  TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, j8.size() / 4, TINYGLTF_TYPE_VEC4);
      attr["WEIGHTS_0"] = Accessor(View(weights[surface].data(), weights[surface].size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                   TINYGLTF_COMPONENT_TYPE_FLOAT, weights[surface].size() / 4, TINYGLTF_TYPE_VEC4);
    }
    tinygltf::Skin skin;
    skin.name = root.name;
    std::vector<float> ibm;
    for (size_t b = 0; b < bones.size(); ++b) {
      skin.joints.push_back(skeleton + static_cast<int>(b));
      // At bind time the joints are only moved, never turned, so the inverse is a shift by the
      // negated origin. glm and glTF both store matrices by column, hence inv[column][row].
      const glm::mat4 inv = glm::translate(glm::mat4(1), -bones[b].origin);
      for (int c = 0; c < 16; ++c) ibm.push_back(inv[c / 4][c % 4]);
    }
    skin.inverseBindMatrices =
        Accessor(View(ibm.data(), ibm.size() * 4, 0), TINYGLTF_COMPONENT_TYPE_FLOAT, bones.size(), TINYGLTF_TYPE_MAT4);
    skin.skeleton = skeleton;
    m.skins.push_back(skin);
    tinygltf::Node body;
    body.name = root.name + "Skin";
    body.mesh = meshIndex;
    body.skin = 0;
    m.nodes[static_cast<size_t>(skeleton)].children.push_back(static_cast<int>(m.nodes.size()));
    m.nodes.push_back(body);
    // Where the nodes stand at rest: the last keys of the rest clip.
    for (const ClipDef& c : root.clips)
      if (c.name == root.rest)
        for (const Track& t : c.tracks) {
          if (!nodeIndex.count(t.node)) continue;
          tinygltf::Node& n = m.nodes[static_cast<size_t>(nodeIndex[t.node])];
          // Set after the bind matrices, which keep the unposed origins, so the mesh bends into
          // this pose. In CrawlerDead, Body goes from {0, 0.7, 0} to {0.2, 0.22, 0}.
          const V3 k = t.keys.back();
          if (t.rotation) n.rotation = Rotation(k);
          else n.translation = {k.x, k.y, k.z};
        }
  }
  bool Write(const NodeDef& root, const std::string& path) {
    m.asset.version = "2.0";
    m.asset.generator = "propgen";
    tinygltf::Scene scene;
    if (root.skinned) Skinned(root, scene);
    else scene.nodes.push_back(Node(root));
    m.scenes.push_back(scene);
    for (const ClipDef& clip : root.clips) Animation(clip);
    m.defaultScene = 0;
    tinygltf::Buffer b;
    // Copied only now, when nodes, skin and clips have all added their bytes; anything appended
    // later would be missing from the file.
    b.data = data;
    m.buffers.push_back(b);
    tinygltf::TinyGLTF gltf;
    // The flags embed the buffer and choose the binary form, so a .glb needs no file beside it.
    return gltf.WriteGltfSceneToFile(&m, path, false, true, false, true);
  }
};

NodeDef Collider(V3 c, V3 s) {
  NodeDef n("collider");
  // Static because the part keeps its address after the function returns. Node writes a node named
  // "collider" without a material, so this surface does not reach the file.
  static const Surface kNone{"none", ""};
  n.parts[&kNone].Box(c, s);
  return n;
}

using Recipe = std::function<NodeDef()>;

#include "tools/propgen/Props.h"   // furniture, fittings, plants and rocks
#include "tools/propgen/Bodies.h"  // the creatures, the hands and the weapons
#include "tools/propgen/Crawler.h"  // the third creature

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: propgen OUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  // The name is both the file name and the source of the seed, so renaming an entry can also
  // change its random shapes.
  const std::vector<std::pair<const char*, Recipe>> kit = {
      {"Crate", Crate},
      {"Barrel", Barrel},
      {"Table", Table},
      {"Chair", Chair},
      {"Bed", Bed},
      {"Shelf", Shelf},
      {"Locker", Locker},
      {"Door", Door},
      {"CeilingLamp", CeilingLamp},
      {"DeskLamp", DeskLamp},
      {"PipeRun", Pipes},
      {"Ladder", Ladder},
      {"Fence", Fence},
      {"Radiator", Radiator},
      {"Pine", [] { return Pine(6); }},
      {"PineSmall", [] { return Pine(3.5f); }},
      {"LeafTree", Birch},
      {"DeadTree", DeadTree},
      {"Rock", [] { return Rock(0.6f); }},
      {"Boulder", [] { return Rock(1.4f); }},
      {"Bush", Bush},
      {"GrassTuft", GrassTuft},
      {"Husk", Husk},
      {"HuskDead", HuskDead},
      {"WispBody", WispBody},
      {"WispDead", WispDead},
      {"Crawler", Crawler},
      {"CrawlerDead", CrawlerDead},
      {"Hands", Hands},
      {"Pistol", [] { return Pistol(0.2f); }},
      {"HeavyPistol", [] { return Pistol(0.28f); }},
      {"Knife", Knife},
      {"CrateBroken", CrateBroken},
  };
  for (const auto& [name, recipe] : kit) {
    // Keeps 16 bits of the hash and adds 1, giving 1 to 65536. It must be set before recipe()
    // runs. std::hash differs between standard libraries, so the lumps may too.
    gSeed = static_cast<uint32_t>(std::hash<std::string>{}(name)&0xFFFF) + 1;
    Writer w;
    if (!w.Write(recipe(), dir + "/" + name + ".glb")) {
      std::fprintf(stderr, "cannot write %s/%s.glb\n", dir.c_str(), name);
      // Stops at the first failure; files already written stay where they are.
      return 1;
    }
  }
  std::printf("%zu props written to %s\n", kit.size(), dir.c_str());
  return 0;
}
