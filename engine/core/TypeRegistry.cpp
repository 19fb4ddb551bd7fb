#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const HandlerInfo* TypeInfo::FindHandler(MessageId id, MessageArg::Kind arg) const {
  auto it = handlers.find(id);
  if (it == handlers.end()) return nullptr;
  const HandlerInfo* fallback = nullptr;
  for (const HandlerInfo& h : it->second) {
    if (h.arg == arg) return &h;
    // An int reaches a float handler; an argument-less handler takes any message of its name.
    if (h.arg == MessageArg::Float && arg == MessageArg::Int) fallback = &h;
    else if (h.arg == MessageArg::None && !fallback) fallback = &h;
  }
  return fallback;
}

namespace TypeRegistry {

namespace {
struct State {
  std::vector<const TypeInfo*> all;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

void Add(TypeInfo* type) {
  auto& all = state().all;
  all.erase(std::remove_if(all.begin(), all.end(), [&](const TypeInfo* t) { return t->name == type->name; }),
            all.end());
  all.push_back(type);
}

const TypeInfo* Find(std::string_view name) {
  for (const TypeInfo* t : state().all)
    if (t->name == name) return t;
  return nullptr;
}

const std::vector<const TypeInfo*>& All() { return state().all; }

bool AnyHandler(std::string_view name) {
  const MessageId id = Messages::Lookup(name);
  if (!id) return false;
  for (const TypeInfo* t : state().all)
    if (t->HasHandler(id)) return true;
  return false;
}

}  // namespace TypeRegistry
}  // namespace engine
