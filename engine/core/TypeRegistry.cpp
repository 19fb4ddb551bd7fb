/*
 * Answers lookups in the type tables and holds the list of registered types. Handler lookups go
 * through an index sorted by id and derived from the handlers map, so it must be rebuilt whenever
 * the map changes. Type, field and function lookups are plain linear searches by name.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

void TypeInfo::IndexHandlers() {
  handlerIndex.clear();
  handlerBits = 0;
  for (const auto& [id, list] : handlers) {
    // Points at the map's own lists. unordered_map keeps its elements in place when it grows, so
    // these stay valid until an entry is erased.
    handlerIndex.emplace_back(id, &list);
    // Ids 64 apart share a bit, such as 3 and 67, so a set bit only means the id may be present.
    handlerBits |= uint64_t{1} << (id & 63);
  }
  std::sort(handlerIndex.begin(), handlerIndex.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
}

void TypeInfo::AddHandler(HandlerInfo h) {
  auto& list = handlers[h.id];
  // One handler per argument kind: a second of the same kind replaces the first.
  for (auto& e : list)
    if (e.arg == h.arg) {
      e = std::move(h);
      IndexHandlers();
      return;
    }
  list.push_back(std::move(h));
  IndexHandlers();
}

const HandlerInfo* TypeInfo::FindHandlerSlow(MessageId id, MessageArg::Kind arg) const {
  auto it = std::lower_bound(handlerIndex.begin(), handlerIndex.end(), id,
                             [](const auto& e, MessageId v) { return e.first < v; });
  if (it == handlerIndex.end() || it->first != id) return nullptr;
  // An exact match wins at once. For an int, a float handler beats one without an argument,
  // whichever was added first.
  const HandlerInfo* fallback = nullptr;
  for (const HandlerInfo& h : *it->second) {
    if (h.arg == arg) return &h;
    // An int reaches a float handler; an argument-less handler takes any message of its name.
    if (h.arg == MessageArg::Float && arg == MessageArg::Int)
      fallback = &h;
    else if (h.arg == MessageArg::None && !fallback)
      fallback = &h;
  }
  return fallback;
}

const FunctionInfo* TypeInfo::FindFunction(std::string_view n, MessageArg::Kind arg) const {
  const FunctionInfo* fallback = nullptr;
  for (const FunctionInfo& f : functions) {
    if (f.name != n) continue;
    if (f.arg == arg) return &f;
    // Unlike handlers, a function without an argument does not accept a call that carries one.
    if (f.arg == MessageArg::Float && arg == MessageArg::Int) fallback = &f;
  }
  return fallback;
}

namespace TypeRegistry {

namespace {
struct State {
  std::vector<const TypeInfo*> all;
  std::vector<std::string> clashes;
};
State& state() {
  // Built on first use, so types may register during static initialisation in any order.
  static State s;
  return s;
}
}  // namespace

bool Add(TypeInfo* type) {
  State& s = state();
  for (const TypeInfo* t : s.all)
    if (t->name == type->name) {
      // Scene data and the console name types: two of one name would silently stand for each other.
      // The first keeps the name; the game refuses to start (Clashes).
      Debug::LogError("two types are registered as \"" + type->name + "\"");
      s.clashes.push_back(type->name);
      return false;
    }
  s.all.push_back(type);
  return true;
}

const std::vector<std::string>& Clashes() {
  return state().clashes;
}

const TypeInfo* Find(std::string_view name) {
  for (const TypeInfo* t : state().all)
    if (t->name == name) return t;
  return nullptr;
}

const std::vector<const TypeInfo*>& All() {
  return state().all;
}

bool AnyHandler(std::string_view name) {
  const MessageId id = Messages::Lookup(name);
  if (!id) return false;
  for (const TypeInfo* t : state().all)
    if (t->HasHandler(id)) return true;
  return false;
}

}  // namespace TypeRegistry
}  // namespace engine
