/*
 * Builds, checks and measures triangle meshes held on the CPU. The data comes from procedural
 * shape builders or from JSON; both routes append index ranges through AddSubMesh and end in
 * Apply, which fills in missing normals, refreshes the box and raises the version. JSON also
 * passes Validate before Apply. LoadMeshAsset joins the two routes, trying an authored file first
 * and a built-in shape second. Code that edits the public arrays by hand has to call Apply
 * afterwards, or the box and version stay stale.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/platform/Files.h"
#include "engine/render/backend/RenderBackend.h"

namespace engine {

// Runs before the members are destroyed, so the arrays still exist while the backend is told about
// this address.
Mesh::~Mesh() {
  render_backend::Forget(this);
}

// A submesh number out of range, negative included, counts as empty.
uint32_t Mesh::GetIndexCount(int s) const {
  return s >= 0 && s < subMeshCount() ? subMeshes[static_cast<size_t>(s)].indexCount : 0;
}
uint32_t Mesh::GetIndexStart(int s) const {
  return s >= 0 && s < subMeshCount() ? subMeshes[static_cast<size_t>(s)].indexStart : 0;
}

std::vector<uint32_t> Mesh::GetTriangles(int s) const {
  if (s < 0 || s >= subMeshCount()) return {};
  const SubMesh& sm = subMeshes[static_cast<size_t>(s)];
  // The range must lie inside indices, as AddSubMesh makes it and Validate checks.
  return std::vector<uint32_t>(indices.begin() + sm.indexStart,
                               indices.begin() + sm.indexStart + sm.indexCount);
}

void Mesh::AddSubMesh(const std::vector<uint32_t>& triangles) {
  SubMesh sm;
  // Taken before the insert, so the range begins where the old list ended: 6 indices added to 36
  // give start 36, count 6. The values are stored without an offset, so they must already count
  // from the start of vertices.
  sm.indexStart = static_cast<uint32_t>(indices.size());
  sm.indexCount = static_cast<uint32_t>(triangles.size());
  indices.insert(indices.end(), triangles.begin(), triangles.end());
  subMeshes.push_back(sm);
}

void Mesh::RecalculateBounds() {
  // Without this an empty mesh would keep the inverted starting corners below and get a
  // nonsensical box.
  if (vertices.empty()) {
    bounds_ = Bounds();
    return;
  }
  Vector3 lo(FLT_MAX), hi(-FLT_MAX);
  for (const Vector3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3(0));
  // Walks the whole list whatever the submesh, so a vertex shared by two submeshes gets a blended
  // normal. Writing i + 2 < size() skips an incomplete last triple and, unlike size() - 2, cannot
  // wrap on an empty list.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Apply can run on data that never went through Validate, so bad indices are skipped here.
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);  // area-weighted
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vector3& n : normals) {
    const float l = glm::length(n);
    // A vertex used by no triangle, or whose faces cancel out, has no direction; it gets straight
    // up instead of a division by zero.
    n = l > 1e-12f ? n / l : Vector3(0, 1, 0);
  }
}

void Mesh::Apply() {
  // Only the count is compared: normals that match it are kept even if the positions moved, so
  // call RecalculateNormals first after reshaping a mesh.
  if (normals.size() != vertices.size()) RecalculateNormals();
  RecalculateBounds();
  ++version_;
}

// Stops at the first fault. The returns use the comma operator: error is assigned, then false is
// returned; on success error is left as it was.
bool Mesh::Validate(std::string& error) const {
  const size_t n = vertices.size();
  if (!normals.empty() && normals.size() != n) return error = "normals: expected one per vertex", false;
  if (!uv.empty() && uv.size() != n) return error = "uv: expected one per vertex", false;
  if (!colors.empty() && colors.size() != n) return error = "colors: expected one per vertex", false;
  // Equal sizes come first, so testing weights against the vertex count covers joints too.
  if (joints.size() != weights.size() || (!weights.empty() && weights.size() != n))
    return error = "joints and weights: expected one of each per vertex", false;
  size_t covered = 0;
  for (size_t s = 0; s < subMeshes.size(); ++s) {
    const SubMesh& sm = subMeshes[s];
    // RecalculateNormals reads the joined list in threes, so one odd submesh would shift every
    // triangle after it.
    if (sm.indexCount % 3 != 0)
      return error = "submesh " + std::to_string(s) + ": index count is not a multiple of 3", false;
    // Widened before adding: in 32 bits, start 4294967295 plus count 3 would wrap to 2 and pass.
    if (static_cast<size_t>(sm.indexStart) + sm.indexCount > indices.size())
      return error = "submesh " + std::to_string(s) + ": indices out of range", false;
    covered += sm.indexCount;
  }
  (void)covered;
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] >= n)
      return error = "index " + std::to_string(i) + " = " + std::to_string(indices[i]) + " but only " +
                     std::to_string(n) + " vertices",
             false;
  return true;
}

Bounds TransformBounds(const Bounds& local, const Matrix4& m) {
  // The box of the transformed box: centre moves, extents go through the absolute matrix.
  const Vector3 c = Vector3(m * Vector4(local.center, 1));
  // Absolute values stop the axes from cancelling each other, so each world extent is the furthest
  // reach of all three. A unit cube turned 45 degrees about y gets x extent 0.5 * 0.707 + 0.5 *
  // 0.707 = 0.707. The w component is dropped, so the matrix must be affine.
  const glm::mat3 a(glm::abs(Vector3(m[0])), glm::abs(Vector3(m[1])), glm::abs(Vector3(m[2])));
  Bounds b;
  b.center = c;
  b.extents = a * local.extents;
  return b;
}

// ---- primitives ----

namespace {

// Writes position, normal and texture coordinate together, which keeps the three arrays equally
// long. Indices go to a separate list that CreatePrimitive adds as one submesh.
struct Builder {
  Mesh& m;
  void Vertex(const Vector3& p, const Vector3& n, const Vector2& t) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(t);
  }
  // Adds a triangle with its front facing the way the corner normals point.
  void Triangle(std::vector<uint32_t>& out, uint32_t a, uint32_t b, uint32_t c) {
    const Vector3& pa = m.vertices[a];
    const Vector3 face = glm::cross(m.vertices[b] - pa, m.vertices[c] - pa);
    const Vector3 along = m.normals[a] + m.normals[b] + m.normals[c];
    // Swapping two corners flips the face, so the shapes below need not care about winding. A
    // triangle without area gives 0 and stays as it is.
    if (glm::dot(face, along) < 0) std::swap(b, c);
    out.insert(out.end(), {a, b, c});
  }
  // The corners must follow the outline, in either direction; the split runs from a to c.
  void Quad(std::vector<uint32_t>& out, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(out, a, b, c);
    Triangle(out, a, c, d);
  }
};

constexpr float kPi = 3.14159265358979f;

// Each face has its own four corners, 24 in all, because the three faces meeting at a corner need
// different normals.
void Cube(Mesh& m, std::vector<uint32_t>& tri) {
  Builder b{m};
  const Vector3 faces[6][2] = {{{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
                               {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, -1}}};
  for (const auto& f : faces) {
    const Vector3 n = f[0], v = f[1], u = glm::cross(n, v);  // u right, v up, seen from outside
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    // For the +z face u is (-1, 0, 0), so the first corner lands at (0.5, -0.5, 0.5).
    const Vector3 c = n * 0.5f;
    b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
    b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
    b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
    b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
    b.Quad(tri, base, base + 1, base + 2, base + 3);
  }
}

void Plane(Mesh& m, std::vector<uint32_t>& tri) {
  Builder b{m};
  const int n = 10;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x)
      b.Vertex({static_cast<float>(x) - 5.f, 0, static_cast<float>(z) - 5.f}, {0, 1, 0},
               {static_cast<float>(x) / n, static_cast<float>(z) / n});
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      const uint32_t i = static_cast<uint32_t>(z * (n + 1) + x);
      // A row holds n + 1 = 11 vertices, so x = 3, z = 2 gives i = 25 and the corners 25, 36, 37,
      // 26.
      b.Quad(tri, i, i + n + 1, i + n + 2, i + 1);
    }
}

void QuadMesh(Mesh& m, std::vector<uint32_t>& tri) {
  Builder b{m};
  const Vector3 n(0, 0, -1);
  b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
  b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
  b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
  b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
  // The fixed indices rely on the mesh being empty at the start.
  b.Quad(tri, 0, 1, 2, 3);
}

// Rings of a round body from top to bottom; each ring is (radius factor, height, normal y) driven by
// an angle. Used by the sphere and the capsule.
void RoundBody(Mesh& m, std::vector<uint32_t>& tri, int lat, int lon, float halfCylinder) {
  Builder b{m};
  std::vector<std::pair<float, float>> rings;  // theta, y offset
  // The lat value must be even for a ring to fall on the equator. With 16, the sphere gets 9 + 8 =
  // 17 rings and the capsule 9 + 9 = 18, its two equator rings bounding the straight wall.
  for (int i = 0; i <= lat / 2; ++i) rings.emplace_back(kPi * static_cast<float>(i) / lat, halfCylinder);
  for (int i = lat / 2; i <= lat; ++i) {
    if (i == lat / 2 && halfCylinder == 0) continue;  // the sphere shares its equator
    rings.emplace_back(kPi * static_cast<float>(i) / lat, -halfCylinder);
  }
  // Full height, 1 for the sphere and 2 for the capsule; it scales the vertical texture coordinate
  // to run from 0 at the bottom to 1 at the top.
  const float total = 1 + 2 * halfCylinder;
  for (size_t r = 0; r < rings.size(); ++r) {
    const auto [theta, off] = rings[r];
    // The last vertex repeats the first one's place with u = 1 instead of 0, so the texture does
    // not run backwards across the seam.
    for (int j = 0; j <= lon; ++j) {
      const float phi = 2 * kPi * static_cast<float>(j) / lon;
      const Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      const Vector3 p = n * 0.5f + Vector3(0, off, 0);
      b.Vertex(p, n, {static_cast<float>(j) / lon, (p.y + total * 0.5f) / total});
    }
  }
  const uint32_t stride = static_cast<uint32_t>(lon + 1);
  for (uint32_t r = 0; r + 1 < rings.size(); ++r)
    for (uint32_t j = 0; j < static_cast<uint32_t>(lon); ++j) {
      const uint32_t a = r * stride + j, c = (r + 1) * stride + j;
      // In the first band a and a + 1 are practically the same point, in the last c and c + 1 are,
      // so half of a quad there would have no area.
      if (r == 0)
        b.Triangle(tri, a, c, c + 1);  // the pole: one real triangle
      else if (r + 2 == rings.size())
        b.Triangle(tri, a, c, a + 1);
      else
        b.Quad(tri, a, c, c + 1, a + 1);
    }
}

void Cylinder(Mesh& m, std::vector<uint32_t>& tri) {
  Builder b{m};
  const int lon = 24;
  for (int j = 0; j <= lon; ++j) {
    const float phi = 2 * kPi * static_cast<float>(j) / lon;
    const Vector3 n(std::cos(phi), 0, std::sin(phi));
    b.Vertex(n * 0.5f + Vector3(0, 1, 0), n, {static_cast<float>(j) / lon, 1});
    b.Vertex(n * 0.5f + Vector3(0, -1, 0), n, {static_cast<float>(j) / lon, 0});
  }
  // Column j has its top at 2j and its bottom at 2j + 1, so j = 3 joins 6, 7, 9, 8.
  for (uint32_t j = 0; j < static_cast<uint32_t>(lon); ++j)
    b.Quad(tri, 2 * j, 2 * j + 1, 2 * j + 3, 2 * j + 2);
  // The caps need vertices of their own, as their normals point up or down instead of outwards.
  // The side takes 50, so the top centre is 50 with its rim at 51 to 75, and the bottom centre is
  // 76.
  for (float y : {1.f, -1.f}) {
    const Vector3 n(0, y, 0);
    const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    for (int j = 0; j <= lon; ++j) {
      const float phi = 2 * kPi * static_cast<float>(j) / lon;
      b.Vertex({0.5f * std::cos(phi), y, 0.5f * std::sin(phi)}, n,
               {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(lon); ++j)
      b.Triangle(tri, centre, centre + 1 + j, centre + 2 + j);
  }
}

}  // namespace

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
  auto m = std::make_shared<Mesh>();
  std::vector<uint32_t> tri;
  switch (type) {
    case PrimitiveType::Cube:
      Cube(*m, tri);
      break;
    case PrimitiveType::Plane:
      Plane(*m, tri);
      break;
    case PrimitiveType::Quad:
      QuadMesh(*m, tri);
      break;
    case PrimitiveType::Cylinder:
      Cylinder(*m, tri);
      break;
    case PrimitiveType::Sphere:
      RoundBody(*m, tri, 16, 24, 0);
      break;
    case PrimitiveType::Capsule:
      RoundBody(*m, tri, 16, 24, 0.5f);
      break;
  }
  m->AddSubMesh(tri);
  // The builders gave one normal per vertex, so Apply keeps them and the cube's edges stay sharp.
  m->Apply();
  return m;
}

// ---- authored meshes ----

namespace {
bool ReadVec(const nlohmann::json& v, int n, float* out) {
  if (!v.is_array() || static_cast<int>(v.size()) != n) return false;
  for (int i = 0; i < n; ++i) {
    if (!v[static_cast<size_t>(i)].is_number()) return false;
    out[i] = v[static_cast<size_t>(i)].get<float>();
  }
  return true;
}

// V must hold n floats in a row, since ReadVec writes through &v[0]. A missing key succeeds and
// leaves the list empty.
template <class V>
bool ReadList(const nlohmann::json& doc, const char* key, int n, std::vector<V>& out, std::string& error) {
  auto it = doc.find(key);
  if (it == doc.end()) return true;
  if (!it->is_array()) return error = std::string(key) + ": expected an array", false;
  for (size_t i = 0; i < it->size(); ++i) {
    V v{};
    if (!ReadVec((*it)[i], n, &v[0]))
      return error =
                 std::string(key) + "[" + std::to_string(i) + "]: expected " + std::to_string(n) + " numbers",
             false;
    out.push_back(v);
  }
  return true;
}

bool ReadIndices(const nlohmann::json& v, const std::string& place, std::vector<uint32_t>& out,
                 std::string& error) {
  if (!v.is_array()) return error = place + ": expected an array of indices", false;
  for (size_t i = 0; i < v.size(); ++i) {
    // A number written as 2.0 is refused too. Negatives must stop here, as the cast would turn -1
    // into 4294967295.
    if (!v[i].is_number_integer() || v[i].get<int64_t>() < 0)
      return error = place + "[" + std::to_string(i) + "]: expected a vertex index", false;
    out.push_back(static_cast<uint32_t>(v[i].get<int64_t>()));
  }
  return true;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::FromJson(const std::string& text, std::string& error) {
  // The last two arguments make bad text give a discarded value instead of an exception, and allow
  // comments.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object()) return error = "not a JSON object", nullptr;
  auto m = std::make_shared<Mesh>();
  // ReadList accepts a missing key, so the one required list is checked here.
  if (!doc.contains("vertices")) return error = "vertices: missing", nullptr;
  if (!ReadList(doc, "vertices", 3, m->vertices, error) || !ReadList(doc, "normals", 3, m->normals, error) ||
      !ReadList(doc, "uv", 2, m->uv, error))
    return nullptr;
  // When both keys are present, "submeshes" wins and "triangles" is ignored.
  if (auto it = doc.find("submeshes"); it != doc.end()) {
    if (!it->is_array()) return error = "submeshes: expected an array of index arrays", nullptr;
    for (size_t s = 0; s < it->size(); ++s) {
      std::vector<uint32_t> idx;
      if (!ReadIndices((*it)[s], "submeshes[" + std::to_string(s) + "]", idx, error)) return nullptr;
      m->AddSubMesh(idx);
    }
  } else if (auto t = doc.find("triangles"); t != doc.end()) {
    std::vector<uint32_t> idx;
    if (!ReadIndices(*t, "triangles", idx, error)) return nullptr;
    m->AddSubMesh(idx);
  } else {
    return error = "submeshes: missing (or triangles)", nullptr;
  }
  // Must come before Apply, which would silently replace a normals list of the wrong length.
  if (!m->Validate(error)) return nullptr;
  m->Apply();
  return m;
}

std::shared_ptr<Asset> LoadMeshAsset(const std::string& name, std::string& error) {
  if (!Files::IsSafeRelativeName(name)) return error = "bad mesh name \"" + name + "\"", nullptr;
  const std::string path = Files::Join(Files::Join(Application::dataPath, "meshes"), name + ".json");
  // An authored file hides the built-in shape of the same name, and a broken one gives null
  // instead of falling back to it.
  if (Files::FileExists(path)) {
    auto text = Files::ReadFile(path);
    if (!text) return error = "cannot read " + path, nullptr;
    std::string why;
    auto m = Mesh::FromJson(*text, why);
    if (!m) error = path + ": " + why;
    return m;
  }
  std::string lower = name;
  // Built-in names match in any letter case. The unsigned char parameter matters because tolower
  // is undefined for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  static const std::pair<const char*, PrimitiveType> builtIn[] = {
      {"cube", PrimitiveType::Cube},     {"plane", PrimitiveType::Plane},
      {"quad", PrimitiveType::Quad},     {"cylinder", PrimitiveType::Cylinder},
      {"sphere", PrimitiveType::Sphere}, {"capsule", PrimitiveType::Capsule}};
  for (const auto& [n, t] : builtIn)
    if (lower == n) return Mesh::CreatePrimitive(t);
  error = "no mesh \"" + name + "\" (built in: cube, plane, quad, cylinder, sphere, capsule; files: " +
          Files::Join(Application::dataPath, "meshes") + ")";
  return nullptr;
}

}  // namespace engine
