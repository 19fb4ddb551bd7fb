// Rays cast in a batch give each ray the answer a single cast gives it, to the last bit: the same
// collider, distance, point, normal and triangle, whatever the rays' grouping, masks and triggers.
#include <random>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Ray.h"
#include "engine/physics/TriangleMesh.h"

using namespace engine;

namespace {

void ExpectSameAsSingle(const std::vector<Ray>& rays, float maxDistance, int mask, QueryTriggerInteraction q,
                        const Collider* ignore = nullptr) {
  std::vector<RaycastHit> batch(rays.size());
  const int got =
      Physics::RaycastBatch(rays.data(), int(rays.size()), maxDistance, batch.data(), mask, q, ignore);
  int hits = 0;
  for (size_t i = 0; i < rays.size(); ++i) {
    RaycastHit one;
    const bool hit = Physics::Raycast(rays[i].origin, rays[i].direction, maxDistance, mask, one, q, ignore);
    if (hit) {
      EXPECT_NE(one.collider.get(), ignore) << "ray " << i;
    }
    hits += hit;
    ASSERT_EQ(bool(batch[i].collider), hit) << "ray " << i;
    if (!hit) continue;
    EXPECT_EQ(batch[i].collider.get(), one.collider.get()) << "ray " << i;
    EXPECT_EQ(batch[i].distance, one.distance) << "ray " << i;
    EXPECT_EQ(batch[i].point, one.point) << "ray " << i;
    EXPECT_EQ(batch[i].normal, one.normal) << "ray " << i;
    EXPECT_EQ(batch[i].triangleIndex, one.triangleIndex) << "ray " << i;
  }
  EXPECT_EQ(got, hits);
}

}  // namespace

TEST_F(PhysicsTest, BatchGivesEachRayTheAnswerOfASingleCast) {
  std::mt19937 rng(77);
  std::uniform_real_distribution<float> u(-1, 1);
  std::vector<GameObject*> all;
  for (int i = 0; i < 90; ++i) {
    const Vector3 pos(u(rng) * 8, u(rng) * 8, u(rng) * 8);
    GameObject* go = Object("S", pos, glm::normalize(Quaternion(u(rng), u(rng), u(rng), u(rng))));
    go->SetLayer(i % 7 == 0 ? 5 : 0);
    if (i % 3 == 0) {
      go->AddComponent<BoxCollider>()->SetSize(Vector3(0.3f + std::abs(u(rng)) * 2));
    } else if (i % 3 == 1) {
      go->AddComponent<SphereCollider>()->SetRadius(0.2f + std::abs(u(rng)));
    } else {
      auto* c = go->AddComponent<CapsuleCollider>();
      c->SetRadius(0.3f);
      c->SetHeight(1.5f);
    }
    if (i % 11 == 0) go->GetComponent<Collider>()->SetIsTrigger(true);
    all.push_back(go);
  }
  // A mesh of random triangles among them, turned and stretched.
  std::vector<Vector3> v;
  std::vector<uint32_t> idx;
  for (int t = 0; t < 200; ++t) {
    const Vector3 c(u(rng) * 6, u(rng) * 6, u(rng) * 6);
    for (int k = 0; k < 3; ++k) {
      idx.push_back(uint32_t(v.size()));
      v.push_back(c + Vector3(u(rng), u(rng), u(rng)));
    }
  }
  GameObject* cloud = Object("Cloud", {0, 0, 0}, glm::normalize(Quaternion(0.9f, 0.1f, 0.3f, -0.2f)));
  cloud->transform()->SetLocalScale({1.5f, 0.8f, 1.2f});
  cloud->AddComponent<MeshCollider>()->SetMesh(v, idx);
  // Two pairs of boxes side by side, made right first and left first: a ray straight down the seam of a
  // pair meets both tops at the same distance, and every cast names the one made first.
  BoxCollider* firstOfPair = Box("First", {21, 0, 0}, {1, 1, 1});
  Box("Second", {20, 0, 0}, {1, 1, 1});
  Box("First", {30, 0, 0}, {1, 1, 1});
  Box("Second", {31, 0, 0}, {1, 1, 1});
  Physics::SyncTransforms();

  // A camera's grid (rays close together, from a near plane), rays every which way, a ray without a
  // direction and one of NaN among them, and a count that leaves a part-filled last group.
  std::vector<Ray> rays;
  const Vector3 eye(0, 0, -14);
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) {
      const Vector3 along = glm::normalize(Vector3((x - 7.5f) / 8, (y - 7.5f) / 8, 1));
      rays.push_back(Ray(eye + along * 0.3f, along));
    }
  for (int i = 0; i < 301; ++i)
    rays.push_back(Ray(Vector3(u(rng), u(rng), u(rng)) * 14.0f, Vector3(u(rng), u(rng), u(rng))));
  Ray none, nan;
  none.direction = Vector3(0);
  nan.direction = Vector3(NAN, 0, 1);
  rays.insert(rays.begin() + 5, none);
  rays.insert(rays.begin() + 9, nan);
  const Ray seams[2] = {Ray({20.5f, 5, 0}, {0, -1, 0}), Ray({30.5f, 5, 0}, {0, -1, 0})};
  rays.insert(rays.end(), {seams[0], seams[1]});
  ASSERT_NE(rays.size() % 4, 0u);

  ExpectSameAsSingle(rays, 40, LayerMask::kAllLayers, QueryTriggerInteraction::Collide);
  ExpectSameAsSingle(rays, 12, ~(1 << 5), QueryTriggerInteraction::Ignore);
  for (const Ray& seam : seams) {
    RaycastHit down;
    ASSERT_TRUE(Physics::Raycast(seam, down, 10));
    EXPECT_EQ(down.gameObject()->name(), "First");
    EXPECT_EQ(down.distance, 4.5f);
  }
  // A collider the rays pass by (the caster's own body) is passed by every one of them, and stays in the
  // world for the next cast.
  ExpectSameAsSingle(rays, 40, LayerMask::kAllLayers, QueryTriggerInteraction::Collide, firstOfPair);
  RaycastHit past;
  ASSERT_TRUE(Physics::Raycast(seams[0], past, 10, LayerMask::kAllLayers, QueryTriggerInteraction::UseGlobal,
                               firstOfPair));
  EXPECT_EQ(past.gameObject()->name(), "Second");
  EXPECT_TRUE(firstOfPair->inWorld());
  RaycastHit again;
  ASSERT_TRUE(Physics::Raycast(seams[0], again, 10));
  EXPECT_EQ(again.collider.get(), firstOfPair);

  // And again once the tree changed under them.
  for (size_t i = 0; i < all.size(); i += 2) all[i]->SetActive(false);
  ExpectSameAsSingle(rays, 40, LayerMask::kAllLayers, QueryTriggerInteraction::Collide);
}
