/*
 * Keeps typed values in a sorted map and moves them to and from one JSON object. Load fills the
 * map and clears the dirty flag, the setters and deleters raise it, and Save writes only while it
 * is raised. Reads go through Find and do not convert between kinds. Damaged input is copied aside
 * before a later Save can replace it.
 */
#include "engine/platform/KeyValueStore.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

// Keeps the damaged file beside the store before it is overwritten by the next save.
void KeepDamaged(const std::string& path, const std::string& bytes, const std::string& why) {
  const std::string bad = path + ".bad";
  // A failed copy changes only the message; loading goes on either way. An earlier ".bad" file is
  // replaced.
  const bool kept = Files::WriteFileAtomic(bad, bytes);
  Debug::LogError("Key-value store " + path + " is damaged (" + why + "); " +
                  (kept ? "kept a copy in " + bad + " and " : "") + "starting from what could be read");
}

}  // namespace

void KeyValueStore::Open(std::string path) {
  // Load empties the map first, so unsaved changes must be saved before switching files.
  path_ = std::move(path);
  Load();
}

bool KeyValueStore::Load() {
  // Cleared before any early return: an unreadable file leaves an empty, unchanged store, and Save
  // will not overwrite that file until a value is set.
  values_.clear();
  dirty_ = false;
  if (path_.empty()) return true;
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return true;  // a first run
  const std::optional<std::string> text = Files::ReadFile(path_);
  if (!text) return false;

  // With exceptions off, a syntax error yields a discarded value, which is tested next.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    KeepDamaged(path_, *text, doc.is_discarded() ? "not valid JSON" : "not a JSON object");
    return false;
  }
  std::string skipped;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // The parser marks non-negative integers as unsigned and negative ones as signed, so each kind
    // has its own range test. 3000000000 exceeds INT32_MAX, matches no later branch and is
    // skipped; so is 1e39, beyond the float range.
    const nlohmann::json& v = it.value();
    // Out of range is damage, never a wrapped int or an infinity: 2^64-1 is not -1.
    if (v.is_number_unsigned() && v.get<uint64_t>() <= uint64_t(INT32_MAX)) {
      values_[it.key()] = static_cast<int>(v.get<uint64_t>());
    } else if (v.is_number_integer() && !v.is_number_unsigned() && v.get<int64_t>() >= INT32_MIN &&
               v.get<int64_t>() <= INT32_MAX) {
      values_[it.key()] = static_cast<int>(v.get<int64_t>());
    } else if (v.is_number_float() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max()) {
      values_[it.key()] = static_cast<float>(v.get<double>());
    } else if (v.is_string()) {
      values_[it.key()] = v.get<std::string>();
    } else {
      // Booleans, nulls, arrays and nested objects end up here too. The other entries are still
      // loaded.
      if (!skipped.empty()) skipped += ", ";
      skipped += "\"" + it.key() + "\"";
    }
  }
  if (!skipped.empty()) {
    KeepDamaged(path_, *text, "unreadable or out-of-range values for " + skipped);
    return false;
  }
  return true;
}

bool KeyValueStore::Save() {
  // Comes before the path test, so an unchanged store without a file succeeds.
  if (!dirty_) return true;
  if (path_.empty()) {
    Debug::LogError("Key-value store has no file to save to");
    return false;
  }
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
      // JSON has no infinities; null would read back as damage.
      Debug::LogWarning("Key-value store: \"" + key + "\" is not a finite number, saved as 0");
      // Written as 0.0, not 0, so the next Load gives a float again. The value in memory stays as
      // it was.
      doc[key] = 0.0;
      continue;
    }
    // Each value is stored as its own type: the float 2 is written as 2.0 and does not come back
    // as an int.
    std::visit([&doc, &key = key](const auto& v) { doc[key] = v; }, value);
  }
  // Texts from the player may hold broken UTF-8: store the bytes' replacement rather than throw.
  const std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // On failure the store stays dirty, so a later Save tries again.
  if (!Files::WriteFileAtomic(path_, text)) return false;
  dirty_ = false;
  return true;
}

// Marks the store dirty even if the value is the same, and may change the kind held under a key. A
// new std::string key is built only for a new entry.
void KeyValueStore::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  dirty_ = true;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  Set(key, value);
}
void KeyValueStore::SetFloat(std::string_view key, float value) {
  Set(key, value);
}
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

// The pointer refers into the map and is valid only until that entry is erased.
const KeyValueStore::Value* KeyValueStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
  const Value* v = Find(key);
  // get_if gives null for another kind: after SetInt, GetFloat on the same key returns the
  // fallback.
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : fallback;
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
  const Value* v = Find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : fallback;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
  const Value* v = Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(fallback);
}

bool KeyValueStore::HasKey(std::string_view key) const {
  return Find(key) != nullptr;
}

void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // Deleting an absent key leaves the dirty flag alone and causes no write.
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void KeyValueStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

}  // namespace engine
