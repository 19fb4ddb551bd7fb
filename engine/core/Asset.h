#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

// Shared, immutable-after-load data: meshes, textures, sounds, materials. Referenced from scene data as
// "kind:name".
class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;
};

namespace Assets {
using Loader = std::function<std::shared_ptr<Asset>(const std::string& name, std::string& error)>;
void RegisterLoader(const std::string& kind, Loader loader);
bool HasLoader(const std::string& kind);
// Cached by kind and name; null with error set when it cannot be loaded.
std::shared_ptr<Asset> Load(const std::string& kind, const std::string& name, std::string& error);
// Lets a module put an asset it made in code under a name ("mesh:cube").
void Put(const std::string& kind, const std::string& name, std::shared_ptr<Asset> asset);
// The "kind:name" of an asset that came through here, or empty.
std::string RefOf(const Asset* asset);
void Clear();

template <class T>
std::shared_ptr<T> Load(const std::string& name) {
  std::string error;
  return std::dynamic_pointer_cast<T>(Load(T::kAssetKind, name, error));
}
}  // namespace Assets

}  // namespace engine
