// glTF models (text or binary) into a Model, with a folder beside them holding a buffer and a picture
// they may name: never a crash, an accepted model only indexes what it has, and no file outside the
// models folder ever becomes part of one.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/render/Mesh.h"
#include "engine/render/Model.h"
#include "engine/render/Skin.h"

namespace {

// The bytes of the file outside the folder: floats no model of the corpus holds.
constexpr float kOutsideValue = 31337.25f;
std::string gModels;

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  const std::filesystem::path scratch = fuzz::ScratchDir();
  std::filesystem::create_directories(scratch / "models");
  gModels = (scratch / "models").string();
  // 176 bytes, the size of the corpus's buffer, beside the models and (as bait) one folder up.
  std::string inside(176, '\0'), outside(176, '\0');
  for (size_t i = 0; i + 4 <= outside.size(); i += 4) std::memcpy(&outside[i], &kOutsideValue, 4);
  WriteFile(scratch / "models" / "Buffer.bin", inside);
  WriteFile(scratch / "Outside.bin", outside);
  std::error_code ec;
  std::filesystem::create_symlink(scratch / "Outside.bin", scratch / "models" / "Linked.bin", ec);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto model = engine::Model::FromMemory(std::string(fuzz::Bytes(data, size)), gModels, error);
  if (!model) {
    if (error.empty()) fuzz::Violation("a model refused without a reason");
    return 0;
  }
  for (const auto& mesh : model->meshes) {
    for (uint32_t i : mesh->indices)
      if (i >= mesh->vertices.size()) fuzz::Violation("index " + std::to_string(i) + " past the vertices");
    for (const engine::Vector3& v : mesh->vertices)
      if (v.y == kOutsideValue || v.z == kOutsideValue) fuzz::Violation("a vertex read from outside the folder");
  }
  for (const auto& skin : model->skins) {
    if (skin.joints.empty() || skin.joints.size() > static_cast<size_t>(engine::kMaxJoints) ||
        skin.inverseBind.size() != skin.joints.size())
      fuzz::Violation("a skin of " + std::to_string(skin.joints.size()) + " joints");
    for (int j : skin.joints)
      if (j < 0 || j >= static_cast<int>(model->nodes.size())) fuzz::Violation("a joint that is no node");
  }
  for (const auto& node : model->nodes) {
    if (node.mesh >= static_cast<int>(model->meshes.size())) fuzz::Violation("a node names no mesh");
    if (node.skin >= 0) {  // every weighted joint of its mesh is in its skin
      if (node.skin >= static_cast<int>(model->skins.size()) || node.mesh < 0) fuzz::Violation("a skin that is none");
      const auto& mesh = *model->meshes[static_cast<size_t>(node.mesh)];
      const size_t joints = model->skins[static_cast<size_t>(node.skin)].joints.size();
      if (mesh.joints.size() != mesh.vertices.size() || mesh.weights.size() != mesh.vertices.size())
        fuzz::Violation("joints and weights not one a vertex");
      for (size_t v = 0; v < mesh.joints.size(); ++v)
        for (int k = 0; k < 4; ++k)
          if (mesh.weights[v][k] != 0 && !(mesh.joints[v][k] >= 0 && mesh.joints[v][k] < joints))
            fuzz::Violation("a weighted joint past the skin");
    }
    for (int c : node.children)
      if (c < 0 || c >= static_cast<int>(model->nodes.size())) fuzz::Violation("a child that is no node");
  }
  return 0;
}
