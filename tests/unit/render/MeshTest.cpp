/*
 * Checks mesh geometry from three sources: generated primitives, a transformed bounding box, and
 * meshes read by name through the asset loader. The loader tests first write JSON under "meshes/"
 * in the fixture's data folder and then ask for the bare name, so they depend on the data path the
 * fixture installs. The primitive and bounds tests build what they need in memory and use plain
 * TEST. Failing files are judged by parts of the error text, not by the whole message.
 */
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "RenderTestSupport.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

class MeshTest : public rendertest::SceneTest {};

TEST(MeshPrimitives, SizesAndTrianglesFacingOutward) {
  const struct {
    PrimitiveType type;
    const char* name;
    Vector3 size;
    bool closed;     // fronts face away from the centre
    Vector3 facing;  // open shapes: the one side every triangle faces
  } cases[] = {
      {PrimitiveType::Cube, "cube", {1, 1, 1}, true, {}},
      {PrimitiveType::Sphere, "sphere", {1, 1, 1}, true, {}},
      {PrimitiveType::Cylinder, "cylinder", {1, 2, 1}, true, {}},
      {PrimitiveType::Capsule, "capsule", {1, 2, 1}, true, {}},
      {PrimitiveType::Plane, "plane", {10, 0, 10}, false, {0, 1, 0}},
      {PrimitiveType::Quad, "quad", {1, 1, 0}, false, {0, 0, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Mesh::CreatePrimitive(c.type);
    std::string error;
    ASSERT_TRUE(m->Validate(error)) << error;
    ASSERT_EQ(m->subMeshCount(), 1);
    EXPECT_EQ(m->GetIndexCount(0), m->indices.size());
    EXPECT_EQ(m->indices.size() % 3, 0u);
    const Vector3 size = m->bounds().size();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], c.size[k], 1e-4);
    EXPECT_NEAR(glm::length(m->bounds().center), 0, 1e-4);
    int real = 0;
    // The cross product of two edges gives the side the winding faces. The closed shapes are
    // centred on the origin, so the average of a triangle's corners points outwards and its dot
    // product with the face must be positive.
    for (size_t i = 0; i < m->indices.size(); i += 3) {
      const Vector3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]],
                    d = m->vertices[m->indices[i + 2]];
      const Vector3 face = glm::cross(b - a, d - a);
      // Where two corners meet at a pole the cross product is about zero, and the dot test below
      // would fail with no winding to judge.
      if (glm::length(face) < 1e-7f) continue;  // pole slivers
      ++real;
      const Vector3 out = c.closed ? (a + b + d) / 3.f : c.facing;
      EXPECT_GT(glm::dot(face, out), 0) << "triangle " << i / 3 << " faces inwards";
      // The stored normals agree with the winding.
      EXPECT_GT(glm::dot(face, m->normals[m->indices[i]]), 0);
    }
    // Without this, a mesh made of nothing but slivers would skip each check above and pass.
    EXPECT_GT(real, 0);
    for (const Vector3& n : m->normals) EXPECT_NEAR(glm::length(n), 1, 1e-4);
  }
}

TEST(MeshBounds, WorldBoxOfARotatedScaledBoxMatchesItsCorners) {
  auto cube = Mesh::CreatePrimitive(PrimitiveType::Cube);
  // Scale applies first, then rotation, then translation: half sizes of 0.5 become 1, 0.5 and 0.25
  // before the turn.
  const Matrix4 m = glm::translate(Matrix4(1), Vector3(3, -1, 2)) *
                    glm::mat4_cast(Math::FromEuler({0, 30, 10})) *
                    glm::scale(Matrix4(1), Vector3(2, 1, 0.5f));
  const Bounds b = TransformBounds(cube->bounds(), m);
  // The box starts inside out, so the first vertex sets both ends.
  Vector3 lo(1e9f), hi(-1e9f);
  for (const Vector3& v : cube->vertices) {
    const Vector3 w(m * Vector4(v, 1));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(b.min()[k], lo[k], 1e-4);
    EXPECT_NEAR(b.max()[k], hi[k], 1e-4);
  }
}

TEST_F(MeshTest, BuiltInAndAuthoredMeshesLoadByName) {
  auto cube = Assets::Load<Mesh>("cube");
  ASSERT_TRUE(cube);
  EXPECT_EQ(Assets::Load<Mesh>("Cube")->vertices.size(), cube->vertices.size());

  // Two submeshes: a floor quad and a wall triangle.
  WriteData("meshes/Corner.json", R"({
    // authored by hand
    "vertices": [[0,0,0],[0,0,2],[2,0,2],[2,0,0],[0,3,0]],
    "submeshes": [[0,1,2, 0,2,3], [0,4,3]]
  })");
  auto m = Assets::Load<Mesh>("Corner");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->subMeshCount(), 2);
  EXPECT_EQ(m->GetIndexCount(0), 6u);
  EXPECT_EQ(m->GetIndexStart(1), 6u);
  EXPECT_EQ(m->GetTriangles(1), (std::vector<uint32_t>{0, 4, 3}));
  EXPECT_EQ(m->normals.size(), m->vertices.size()) << "missing normals are computed";
  EXPECT_NEAR(m->bounds().size().y, 3, 1e-5);
  // Vertex 1 belongs to the floor alone, so the wall cannot tilt its normal: (0,0,2) x (2,0,2) =
  // (0,4,0), straight up.
  EXPECT_NEAR(m->normals[1].y, 1, 1e-5) << "the floor faces up";
}

TEST_F(MeshTest, BadMeshFilesAreRefusedWithTheirPlace) {
  const struct {
    const char* text;
    const char* expect;
  } cases[] = {
      {R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1,3]})", "index 2 = 3"},
      {R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1]})", "multiple of 3"},
      {R"({"triangles": [0,1,2]})", "vertices: missing"},
      {R"({"vertices": [[0,0],[1,0,0],[0,1,0]], "triangles": [0,1,2]})", "vertices[0]"},
      {R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "submeshes": [[0,1,-2]]})", "submeshes[0][2]"},
      {R"({"vertices": [[0,0,0]], "uv": [[0,0],[1,1]], "triangles": []})", "uv"},
      {"[1, 2", "not a JSON object"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Names run from Bad0 to Bad6, so each message can be checked for its own file.
    const std::string name = "Bad" + std::to_string(n++);
    WriteData("meshes/" + name + ".json", c.text);
    std::string error;
    EXPECT_FALSE(Assets::Load(Mesh::kAssetKind, name, error));
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    EXPECT_NE(error.find(name + ".json"), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(Assets::Load(Mesh::kAssetKind, "../outside", error));
  EXPECT_FALSE(Assets::Load(Mesh::kAssetKind, "NoSuchMesh", error));
  EXPECT_NE(error.find("NoSuchMesh"), std::string::npos);
}

}  // namespace
