/*
 * Holds type-erased objects in a table of slots inside a function-local static, built on first
 * use. Keys are handed out once and stay valid, while the objects behind them can be destroyed and
 * made again.
 */
#include "engine/core/EngineContext.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::EngineContext {

namespace {
struct Slot {
  StateLayer layer;
  void* object;
  void (*destroy)(void*);
};
struct Context {
  std::vector<Slot> slots;  // by key; object null when not made
  std::vector<int> order;   // keys in the order they were made
  int nextKey = 0;
  bool tearingDown = false;
  ~Context() { TearDown(); }
  void TearDown() {
    // A call that comes back here from a destroy function returns at once, so the slots are not
    // walked twice.
    if (tearingDown) return;
    tearingDown = true;
    Engine::detail::DropScene();
    // Top layer first; within a layer the newest first.
    std::vector<int> keys(order.rbegin(), order.rend());
    // Stable, so equal layers keep the newest-first order: Core 0, App 1, Core 2 go as 1, 2, 0.
    std::stable_sort(keys.begin(), keys.end(), [this](int a, int b) {
      return static_cast<int>(slots[static_cast<size_t>(a)].layer) >
             static_cast<int>(slots[static_cast<size_t>(b)].layer);
    });
    for (int k : keys) {
      Slot& s = slots[static_cast<size_t>(k)];
      void* o = s.object;
      // Cleared first, so Peek does not return an object being deleted.
      s.object = nullptr;
      if (o) s.destroy(o);
    }
    order.clear();
    tearingDown = false;
  }
};
Context& context() {
  static Context c;
  return c;
}
}  // namespace

namespace detail {
int NewKey() {
  Context& c = context();
  c.slots.push_back({StateLayer::Core, nullptr, nullptr});
  return c.nextKey++;
}
void* Peek(int key) {
  return context().slots[static_cast<size_t>(key)].object;
}
void* Add(int key, StateLayer layer, void* object, void (*destroy)(void*)) {
  Context& c = context();
  c.slots[static_cast<size_t>(key)] = {layer, object, destroy};
  c.order.push_back(key);
  return object;
}
}  // namespace detail

void Reset() {
  context().TearDown();
}

}  // namespace engine::EngineContext
