#pragma once
// Boxes the tests and benchmarks build their small worlds from.
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace testbox {

// A solid box of that size, centred at pos: something to stand on, walk into or aim at.
inline engine::GameObject* Solid(const char* name, const engine::Vector3& pos, const engine::Vector3& size) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetPosition(pos);
  go->AddComponent<engine::BoxCollider>()->SetSize(size);
  return go;
}

// A drawn cube scaled to size, centred at pos, with no collider.
inline engine::GameObject* Drawn(const char* name, const engine::Vector3& pos, const engine::Vector3& size,
                                 std::shared_ptr<engine::Material> material) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetPosition(pos);
  go->transform()->SetLocalScale(size);
  go->AddComponent<engine::MeshFilter>()->mesh = engine::Assets::Load<engine::Mesh>("cube");
  go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
  return go;
}

}  // namespace testbox
