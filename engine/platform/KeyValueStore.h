#pragma once
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Small persistent values (ints, floats, texts) kept in one JSON file. Changes stay in memory until
// Save(); the platform saves its store at shutdown too.
class KeyValueStore {
 public:
  using Value = std::variant<int, float, std::string>;

  KeyValueStore() = default;
  explicit KeyValueStore(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }
  // Points the store at a file and reads it (see Load).
  void Open(std::string path);

  // Replaces the contents with the file's. A missing file gives an empty store. A damaged file is
  // reported, copied to PATH.bad so nothing is lost, and whatever entries are readable are kept.
  // Returns false only for a damaged or unreadable file.
  bool Load();
  // Writes the file atomically when something changed. Returns false (after logging) on failure.
  bool Save();

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // The stored value, or the fallback when the key is missing or holds another kind of value.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  bool Dirty() const { return dirty_; }

 private:
  void Set(std::string_view key, Value value);
  const Value* Find(std::string_view key) const;

  std::string path_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace engine
