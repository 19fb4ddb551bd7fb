/*
 * Turns a model into live objects once, on waking, and keeps a table from node index to the
 * transform built for it. The first pass creates the hierarchy with its renderers and colliders;
 * the second attaches skins, which has to wait because a joint may be built after the mesh it
 * bends. ClipPlayer later reaches the nodes through NodeTransform, so the table keeps one slot per
 * model node, even for those not built.
 */
#include "engine/bridge/ModelInstance.h"

#include "engine/bridge/ClipPlayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Skin.h"

namespace engine {

void ModelInstance::Reflect(TypeBuilder<ModelInstance>& t) {
  t.Field("model", &ModelInstance::model);
  t.Field("colliders", &ModelInstance::colliders);
  t.Field("castShadows", &ModelInstance::castShadows);
}
TARNEL_IMPLEMENT(ModelInstance, "ModelInstance")

void ModelInstance::Awake() {
  if (built_ || !model) return;
  built_ = true;
  const Model& m = *model;
  nodes_.assign(m.nodes.size(), nullptr);
  // Depth-first with an explicit stack: the reader refused cycles, but a deep tree must not recurse.
  struct Pending {
    int node;
    Transform* parent;
  };
  std::vector<Pending> stack;
  // Pushed in reverse, so that nodes come off the stack in the model's own order; the children
  // below are handled the same way.
  for (auto it = m.roots.rbegin(); it != m.roots.rend(); ++it) stack.push_back({*it, transform()});
  // One collider node anywhere in the model turns off mesh colliders for all its meshes.
  const bool hasColliderNodes =
      std::any_of(m.nodes.begin(), m.nodes.end(), [](const auto& n) { return n.collider; });
  while (!stack.empty()) {
    const Pending p = stack.back();
    stack.pop_back();
    const Model::Node& n = m.nodes[static_cast<size_t>(p.node)];
    // Skipping a collider node also skips everything below it, and their slots in nodes_ stay
    // null.
    if (n.collider && !colliders) continue;
    GameObject* go = GameObject::Create(n.name.empty() ? "Node" + std::to_string(p.node) : n.name);
    nodes_[static_cast<size_t>(p.node)] = go->transform();
    go->transform()->SetParent(p.parent, false);
    go->transform()->SetLocalPosition(n.position);
    go->transform()->SetLocalRotation(n.rotation);
    go->transform()->SetLocalScale(n.scale);
    if (n.mesh >= 0) {
      const auto& mesh = m.meshes[static_cast<size_t>(n.mesh)];
      if (n.collider) {
        auto* box = go->AddComponent<BoxCollider>();
        // A collider node's mesh only gives the box its centre and size; it gets no renderer.
        box->SetCenter(mesh->bounds().center);
        box->SetSize(mesh->bounds().size());
      } else {
        go->AddComponent<MeshFilter>()->mesh = mesh;
        auto* r = go->AddComponent<MeshRenderer>();
        r->sharedMaterials = m.meshMaterials[static_cast<size_t>(n.mesh)];
        r->castShadows = castShadows;
        if (colliders && !hasColliderNodes) go->AddComponent<MeshCollider>();
      }
    }
    for (auto it = n.children.rbegin(); it != n.children.rend(); ++it)
      stack.push_back({*it, go->transform()});
  }
  // Skinned meshes follow the objects built for their joints, which clips and code move like any other.
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    const Model::Node& n = m.nodes[i];
    Transform* t = nodes_[i].get();
    MeshRenderer* r = t && n.skin >= 0 ? t->gameObject()->GetComponent<MeshRenderer>() : nullptr;
    if (!r) continue;
    const Model::Skin& skin = m.skins[static_cast<size_t>(n.skin)];
    auto pose = std::make_shared<SkinPose>();
    // A joint that was not built still gets an entry, which keeps joints in step with inverseBind.
    for (int j : skin.joints) pose->joints.emplace_back(NodeTransform(j));
    pose->inverseBind = skin.inverseBind;
    // Posed once here, so the skin already has matrices when the renderer receives it.
    pose->Update(t->localToWorldMatrix());
    r->skin = std::move(pose);
  }
}

Transform* ModelInstance::NodeTransform(int node) const {
  if (node < 0 || static_cast<size_t>(node) >= nodes_.size()) return nullptr;
  return nodes_[static_cast<size_t>(node)].get();
}

void RegisterBridgeTypes() {
  ModelInstance::StaticType();
  ClipChoice::StaticType();
  ClipPlayer::StaticType();
}

}  // namespace engine
