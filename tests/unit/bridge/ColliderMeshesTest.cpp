// Mesh colliders built from render meshes: shared while used, let go once nobody uses them.
#include <gtest/gtest.h>

#include <memory>

#include "engine/bridge/ColliderMeshes.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Render.h"

using namespace engine;

namespace {

class ColliderMeshesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    // The link between render meshes and mesh colliders is made before a test adds its first
    // collider, which asks for its triangles through it.
    ConnectColliderMeshes();
    Engine::InstallScene(new Scene("Bridge"));
    Physics::Initialize();
  }
  void TearDown() override {
    // The scene goes first, so its colliders are taken down while physics is still running.
    Engine::InstallScene(nullptr);
    Physics::Shutdown();
  }

  // Gives the object its mesh before the collider is added. The test reads sharedMesh() straight
  // after, with no frame run in between, so the mesh must be there by then.
  static MeshCollider* Drawn(const std::shared_ptr<Mesh>& mesh, const Vector3& pos) {
    GameObject* go = GameObject::Create("Prop");
    go->transform()->SetPosition(pos);
    go->AddComponent<MeshFilter>()->mesh = mesh;
    return go->AddComponent<MeshCollider>();
  }
};

TEST_F(ColliderMeshesTest, CollidersShareTheTrianglesOfTheMeshTheyDrawAndLetThemGo) {
  std::shared_ptr<Mesh> cube = Mesh::CreatePrimitive(PrimitiveType::Cube);
  MeshCollider* a = Drawn(cube, {0, 0, 0});
  MeshCollider* b = Drawn(cube, {5, 0, 0});
  ASSERT_TRUE(a->sharedMesh());
  EXPECT_EQ(a->sharedMesh(), b->sharedMesh()) << "one set of triangles per mesh";
  // A cube has six faces of two triangles each.
  EXPECT_EQ(a->sharedMesh()->triangleCount(), 12);
  // The ray starts 5 units above the second prop and points down; the first prop is 5 units to the
  // side, so it cannot be what is hit.
  EXPECT_TRUE(Physics::Raycast({5, 5, 0}, {0, -1, 0}, 10.0f)) << "the second prop collides";
  EXPECT_EQ(ColliderMeshesCached(), 1u);

  // A weak pointer does not keep the triangles alive, so it shows when the last real owner lets
  // go. A shared one would hold them and make the check at the end fail.
  std::weak_ptr<TriangleMesh> triangles = a->sharedMesh();
  DestroyImmediate(a->gameObject());
  EXPECT_FALSE(triangles.expired()) << "still used by the other prop";
  DestroyImmediate(b->gameObject());
  EXPECT_TRUE(triangles.expired()) << "nobody uses them: the cache let go";
  EXPECT_EQ(ColliderMeshesCached(), 0u);

  // A later collider on the same mesh builds them again.
  MeshCollider* c = Drawn(cube, {0, 0, 0});
  ASSERT_TRUE(c->sharedMesh());
  EXPECT_EQ(c->sharedMesh()->triangleCount(), 12);
}

}  // namespace
