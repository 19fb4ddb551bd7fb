#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/AnimationClip.h"

namespace engine {

class Material;
class Mesh;
class Texture;

// A glTF 2.0 model (.glb or .gltf): meshes (one submesh per primitive), materials, textures and the node
// hierarchy. Scene data names it "model:NAME" (data/models/NAME.glb or NAME.gltf). Pictures inside go
// through the engine's picture loader. Nodes named "collider..." describe collision only: a box the
// size of their mesh, not drawn.
class Model : public Asset {
 public:
  static constexpr const char* kAssetKind = "model";

  struct Node {
    std::string name;
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1};
    int mesh = -1;  // into meshes
    int skin = -1;  // into skins: the joints that bend its mesh
    std::vector<int> children;
    bool collider = false;
  };
  std::vector<Node> nodes;
  std::vector<int> roots;  // of the default scene
  std::vector<std::shared_ptr<Mesh>> meshes;
  std::vector<std::vector<std::shared_ptr<Material>>> meshMaterials;  // per mesh, per primitive
  std::vector<std::shared_ptr<Material>> materials;
  std::vector<std::shared_ptr<Texture>> textures;
  std::vector<AnimationClip> clips;
  // The joints (nodes) a skinned mesh follows, and for each the inverse of its world matrix at the time
  // the mesh was modelled, in the engine's space.
  struct Skin {
    std::string name;
    std::vector<int> joints;  // into nodes
    std::vector<Matrix4> inverseBind;
  };
  std::vector<Skin> skins;

  // The clip of that name, or null.
  const AnimationClip* FindClip(std::string_view name) const;

  // .glb or .gltf bytes; baseDir resolves files a .gltf names. Null with a reason for anything broken.
  static std::shared_ptr<Model> FromMemory(const std::string& bytes, const std::string& baseDir,
                                           std::string& error);
};

// The loader behind "model:NAME".
std::shared_ptr<Asset> LoadModelAsset(const std::string& name, std::string& error);


}  // namespace engine
