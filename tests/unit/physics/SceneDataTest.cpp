// Physics components written as scene data enter the world once the scene is active, with their fields.
#include "PhysicsFixture.h"
#include "engine/core/Asset.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/TriangleMesh.h"

using namespace engine;

namespace {

// Stands in for the render module's mesh asset.
class FakeMesh : public Asset {};

const char* kScene = R"({
  "objects": [
    {"name": "Wall", "position": [0, 0, 5], "layer": 4,
     "components": [{"type": "BoxCollider", "size": [4, 4, 0.5], "center": [0, 1, 0]}]},
    {"name": "Plate", "position": [10, 0, 0],
     "components": [{"type": "MeshCollider", "sharedMesh": "mesh:plate"}]},
    {"name": "Hidden", "position": [0, 0, 3], "active": false,
     "components": [{"type": "SphereCollider", "radius": 1}]},
    {"name": "Player", "position": [0, 1, 0], "tag": "Player",
     "components": [{"type": "CharacterController", "height": 1.5, "radius": 0.4, "stepOffset": 0.2}]},
    {"name": "Anchor", "position": [-10, 5, 0],
     "components": [{"type": "Rigidbody", "isKinematic": true}]},
    {"name": "Lamp", "position": [-10, 4, 0],
     "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 3},
                    {"type": "FixedJoint", "connectedBody": "Anchor#Rigidbody", "breakForce": 5000}]}
  ]
})";

}  // namespace

TEST_F(PhysicsTest, SceneDataComponentsEnterTheWorld) {
  Assets::Put("mesh", "plate", std::make_shared<FakeMesh>());
  MeshCollider::meshFromAsset = [](const std::shared_ptr<Asset>& a) {
    EXPECT_NE(dynamic_cast<const FakeMesh*>(a.get()), nullptr);
    // One quad facing -x at x = 0, from y, z = -1 to 1.
    return std::make_shared<TriangleMesh>(
        std::vector<Vector3>{{0, -1, -1}, {0, -1, 1}, {0, 1, 1}, {0, 1, -1}},
        std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
  };
  std::vector<std::string> errors;
  auto scene = SceneLoader::LoadFromText("PhysicsData", kScene, errors);
  ASSERT_TRUE(scene) << (errors.empty() ? "" : errors[0]);
  Engine::InstallScene(scene.release());

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 2.5f, -5}, {0, 0, 1}, hit));  // over the player, into the wall
  EXPECT_EQ(hit.gameObject()->name(), "Wall");
  EXPECT_NEAR(hit.distance, 10 - 0.25f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast({0, 3.2f, -5}, {0, 0, 1}, 20.0f)) << "the centre lifts the box to y = 3";

  ASSERT_TRUE(Physics::Raycast({5, 0.5f, 0.5f}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Plate");
  EXPECT_NEAR(hit.distance, 5, 1e-4f);
  EXPECT_EQ(hit.submesh, 0);

  auto* cc = GameObject::Find("Player")->GetComponent<CharacterController>();
  EXPECT_NEAR(cc->bounds().extents.y, 0.75f, 1e-5f);
  EXPECT_NEAR(cc->stepOffset, 0.2f, 1e-6f);
  ASSERT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider.get(), cc);
  EXPECT_TRUE(hit.gameObject()->CompareTag("Player"));

  // The lamp hangs from the kinematic anchor and follows it.
  GameObject* anchor = GameObject::Find("Anchor");
  GameObject* lamp = GameObject::Find("Lamp");
  EXPECT_EQ(lamp->GetComponent<FixedJoint>()->connectedBody.get(), anchor->GetComponent<Rigidbody>());
  for (int i = 0; i < 30; ++i) {
    anchor->transform()->SetPosition({-10 + i * 0.05f, 5, 0});
    Physics::Simulate(0.02f);
  }
  EXPECT_NEAR(glm::length(lamp->transform()->position() - Vector3(-10 + 29 * 0.05f, 4, 0)), 0, 0.05f);

  // The inactive sphere at z = 3 is not in the way; the ray passes under the player to the wall.
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Wall");
  MeshCollider::meshFromAsset = nullptr;
}
