#pragma once
// Scene files: data/scenes/NAME.json, prefabs in data/prefabs/NAME.json, "//" comments allowed.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Scene;
class GameObject;
class Transform;

namespace SceneLoader {
// Builds a scene from its file without installing it. Every problem goes into errors with its place
// ("Bunker.json: objects[3] \"Door1\" > DoorsAndKeys.Angle: expected integer, got \"x\"");
// any problem means a null result.
std::unique_ptr<Scene> Load(const std::string& name, std::vector<std::string>& errors);
std::unique_ptr<Scene> LoadFromText(const std::string& name, const std::string& text,
                                    std::vector<std::string>& errors);
// Checks every scene under the data folder; returns all problems. With slots, also lists every named
// slot of the scenes that load ("Bunker: Script#EventHandler.ObjectsDep[20] notice sheet").
std::vector<std::string> ValidateAll(std::vector<std::string>* slots = nullptr);
// Names of the scenes in the data folder, sorted.
std::vector<std::string> SceneNames();
// Builds a copy of a live object or template into the running scene (Instantiate's work); placed
// before its components wake.
GameObject* Clone(const GameObject* original, const Vector3* position, const Quaternion* rotation,
                  Transform* parent);
}  // namespace SceneLoader

}  // namespace engine
