/*
 * Keeps one table for the whole process that gives each new name the next integer and turns
 * integers back into names.
 */
#include "engine/core/Messages.h"

#include <deque>
#include <unordered_map>

namespace engine::Messages {

namespace {
struct NameHash {
  using is_transparent = void;
  // Hashing a string_view lets find run without building a std::string.
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct Table {
  std::unordered_map<std::string, MessageId, NameHash, std::equal_to<>> ids;
  std::deque<std::string> names{""};  // id 0 is "none"
};
Table& table() {
  static Table t;
  return t;
}
}  // namespace

MessageId Intern(std::string_view name) {
  Table& t = table();
  auto it = t.ids.find(name);
  if (it != t.ids.end()) return it->second;
  // The id is the index the name takes in the next line, so the first is 1.
  const auto id = static_cast<MessageId>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(std::string(name), id);
  return id;
}

MessageId Lookup(std::string_view name) {
  Table& t = table();
  auto it = t.ids.find(name);
  return it == t.ids.end() ? 0 : it->second;
}

const std::string& Name(MessageId id) {
  Table& t = table();
  // An unknown id yields the empty name of id 0.
  return id < t.names.size() ? t.names[id] : t.names[0];
}

}  // namespace engine::Messages
