#pragma once
// What the field codecs share: messages for a value of the wrong form, and one cache of codecs made at
// registration. Internal to engine/core.
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace engine::codecs {

inline std::string Describe(const nlohmann::json& v) {
  // Bad bytes in a text are shown replaced, never thrown about.
  std::string s = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

inline bool Fail(std::string& error, const std::string& expected, const nlohmann::json& v) {
  error = "expected " + expected + ", got " + Describe(v);
  return false;
}

// Codecs made at registration live for the whole run; one per distinct parameter set.
template <class C, class Key, class... Args>
const FieldCodec* Cached(std::map<Key, std::unique_ptr<C>>& cache, const Key& key, Args&&... args) {
  static std::mutex m;
  std::lock_guard lock(m);
  auto& slot = cache[key];
  if (!slot) slot = std::make_unique<C>(std::forward<Args>(args)...);
  return slot.get();
}

}  // namespace engine::codecs
