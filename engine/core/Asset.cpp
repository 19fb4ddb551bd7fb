/*
 * Keeps loaded assets in one table under "kind:name", so that a second Load returns the same
 * object. On a miss, Load runs the loader registered for the kind and stores the result through
 * Put, which also records the reverse entry RefOf uses when scene data is written. The tables are
 * shared by the whole program.
 */
#include "engine/core/Asset.h"

#include <unordered_map>

namespace engine::Assets {

namespace {
struct State {
  std::unordered_map<std::string, Loader> loaders;
  std::unordered_map<std::string, std::shared_ptr<Asset>> cache;  // "kind:name"
  std::unordered_map<const Asset*, std::string> refs;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

void RegisterLoader(const std::string& kind, Loader loader) {
  state().loaders[kind] = std::move(loader);
}
bool HasLoader(const std::string& kind) {
  return state().loaders.count(kind) != 0;
}

void Put(const std::string& kind, const std::string& name, std::shared_ptr<Asset> asset) {
  State& s = state();
  const std::string key = kind + ":" + name;
  if (asset) {
    asset->name = name;
    s.refs[asset.get()] = key;
  }
  s.cache[key] = std::move(asset);
}

std::shared_ptr<Asset> Load(const std::string& kind, const std::string& name, std::string& error) {
  State& s = state();
  const std::string key = kind + ":" + name;
  // A null entry counts as missing, so the loader runs again.
  if (auto it = s.cache.find(key); it != s.cache.end() && it->second) return it->second;
  auto lit = s.loaders.find(kind);
  if (lit == s.loaders.end()) {
    error = "unknown asset kind \"" + kind + "\"";
    return nullptr;
  }
  auto asset = lit->second(name, error);
  if (!asset) {
    // The loader's own message wins; this one only fills a silent failure.
    if (error.empty()) error = "cannot load " + key;
    return nullptr;
  }
  Put(kind, name, asset);
  return asset;
}

std::string RefOf(const Asset* asset) {
  auto& refs = state().refs;
  auto it = refs.find(asset);
  return it == refs.end() ? std::string() : it->second;
}

// Loaders stay registered, so assets can be loaded again afterwards.
void Clear() {
  state().cache.clear();
  state().refs.clear();
}

}  // namespace engine::Assets
