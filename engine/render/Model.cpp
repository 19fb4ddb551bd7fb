/*
 * Finds model files by name and hands their bytes to the glTF reader, and looks up animation clips
 * by name. A failed load gives null with a reason, prefixed with the file's path when it comes
 * from the reader.
 */
#include "engine/render/Model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Files.h"
#include "engine/platform/Image.h"
#include "engine/render/GltfReader.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Model> Model::FromMemory(const std::string& bytes, const std::string& baseDir,
                                         std::string& error) {
  return gltf_reader::Read(bytes, baseDir, error);
}

std::shared_ptr<Asset> LoadModelAsset(const std::string& name, std::string& error) {
  if (!Files::IsSafeRelativeName(name)) return error = "bad model name \"" + name + "\"", nullptr;
  const std::string dir = Files::Join(Application::dataPath, "models");
  // The first file that exists decides: with both present the .glb is used, and if it fails the
  // .gltf is not tried.
  for (const char* ext : {".glb", ".gltf"}) {
    const std::string path = Files::Join(dir, name + ext);
    if (!Files::FileExists(path)) continue;
    auto bytes = Files::ReadFile(path);
    if (!bytes) return error = "cannot read " + path, nullptr;
    std::string why;
    auto m = Model::FromMemory(*bytes, dir, why);
    if (!m) error = path + ": " + why;
    return m;
  }
  return error = "no model \"" + name + "\" in " + dir, nullptr;
}

// With duplicate names the first clip wins. The pointer refers into clips, so changing that vector
// can invalidate it.
const AnimationClip* Model::FindClip(std::string_view name) const {
  for (const AnimationClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace engine
