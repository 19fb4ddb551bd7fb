/*
 * Owns a level's objects and runs their lifecycle from creation to deletion. Components passed to
 * List wait until StartPending finds them ready and marks them started, and Update and LateUpdate
 * call only started ones. QueueDestroy just flags and queues an object, and ProcessDestroys does
 * the removal later, so the frame's loops keep valid pointers. The flags awoken_ and
 * enabledCalled_ record which hooks have run, which pairs OnDisable with OnEnable and OnDestroy
 * with Awake.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
  // Every object goes: OnDisable for the enabled (the last enabled first, so the lists components keep
  // of themselves give them up from their ends), OnDestroy for the woken, then the memory.
  for (auto go = objects_.rbegin(); go != objects_.rend(); ++go) {
    for (auto c = (*go)->components_.rbegin(); c != (*go)->components_.rend(); ++c) {
      if ((*c)->enabledCalled_) {
        (*c)->enabledCalled_ = false;
        (*c)->OnDisable();
      }
    }
  }
  for (GameObject* go : objects_)
    for (Component* c : go->components_)
      if (c->awoken_) c->OnDestroy();
  // Deletion starts only after the last OnDestroy has returned, so those hooks can still reach
  // other objects of the scene.
  for (GameObject* go : objects_) delete go;
  for (GameObject* go : templateObjects_) delete go;
}

void Scene::AddSetting(const FieldInfo* field, std::shared_ptr<void> value) {
  settings_.emplace_back(field, std::move(value));
}

void Scene::ApplySettings() {
  // The target is resolved without an instance because the fields are class-wide. The values stay
  // in settings_, so a second call writes them again.
  for (auto& [field, value] : settings_) field->copy(field->Resolve(nullptr), value.get());
}

GameObject* Scene::NewObject(std::string name, Transform* parent, bool isTemplate) {
  auto* go = new GameObject(this, std::move(name));
  go->isTemplate_ = isTemplate;
  auto* t = static_cast<Transform*>(Transform::StaticType().create());
  t->gameObject_ = go;
  t->type_ = &Transform::StaticType();
  // Both flags are set by hand, so Wake calls neither Awake nor OnEnable on a transform, while
  // teardown still treats it as woken and enabled.
  t->awoken_ = true;
  t->enabledCalled_ = true;
  go->transform_ = t;
  go->components_.push_back(t);
  (isTemplate ? templateObjects_ : objects_).push_back(go);
  if (parent) {
    t->parent_ = parent;
    parent->children_.push_back(t);
    // An object made under an inactive parent starts out inactive too.
    go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
  }
  return go;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  // A child of a template is itself a template, which keeps it out of objects_, where Find and
  // Activate look.
  return NewObject(std::move(name), parent, parent ? parent->gameObject()->isTemplate_ : false);
}

void Scene::AddTemplate(std::string name, GameObject* root) {
  // A repeated name replaces the earlier entry. The map owns nothing, as deletion goes through
  // templateObjects_.
  templates_[std::move(name)] = root;
}

GameObject* Scene::FindTemplate(std::string_view name) const {
  auto it = templates_.find(std::string(name));
  return it == templates_.end() ? nullptr : it->second;
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  for (GameObject* go : objects_)
    if (!go->transform_->parent() && !go->IsDestroying()) out.push_back(go);
  return out;
}

GameObject* Scene::Find(std::string_view path, bool includeInactive) const {
  auto usable = [&](GameObject* go) {
    return !go->IsDestroying() && (includeInactive || go->activeInHierarchy_);
  };
  const auto slash = path.find('/');
  if (slash == std::string_view::npos) {
    for (GameObject* go : objects_)
      if (go->name_ == path && usable(go)) return go;
    return nullptr;
  }
  // "Bunker/Doors/Door1" splits into "Bunker", compared with the roots, and "Doors/Door1", looked
  // up below the match.
  const std::string_view first = path.substr(0, slash), rest = path.substr(slash + 1);
  for (GameObject* go : objects_) {
    if (go->transform_->parent() || go->name_ != first || go->IsDestroying()) continue;
    // If the rest is absent or unusable the loop goes on, so another root of the same name gets
    // its turn.
    if (Transform* t = go->transform_->Find(rest); t && usable(t->gameObject())) return t->gameObject();
  }
  return nullptr;
}

void Scene::List(Component* c) {
  const uint8_t hooks = c->type_->frameHooks;
  // A type with only Update must wait here as well, because Update is held back until StartPending
  // sets started_.
  if (hooks & (kHookStart | kHookUpdate | kHookLateUpdate)) startPending_.push_back(c);
  if (hooks & kHookUpdate) updaters_.push_back(c);
  if (hooks & kHookLateUpdate) lateUpdaters_.push_back(c);
  if (hooks & kHookOnGUI) guiUsers_.push_back(c);
}

void Scene::Unlist(const std::unordered_set<const Component*>& gone) {
  auto drop = [&](std::vector<Component*>& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [&](Component* c) { return gone.count(c) != 0; }), v.end());
  };
  drop(startPending_);
  drop(updaters_);
  drop(lateUpdaters_);
  drop(guiUsers_);
}

void Scene::StartPending() {
  // Start once enabled, awake and active; those not ready yet wait. Index loop: a Start may add more.
  size_t kept = 0;
  for (size_t i = 0; i < startPending_.size(); ++i) {
    Component* c = startPending_[i];
    GameObject* go = c->gameObject_;
    if (c->started_) continue;
    if (!go->activeInHierarchy_ || go->IsDestroying() || !c->enabled_ || !c->awoken_ || c->IsDestroying()) {
      // Waiting entries move to the front in their old order. kept never passes i, so only entries
      // already read are overwritten: A waiting, B started, C waiting leaves A, C.
      startPending_[kept++] = c;
      continue;
    }
    // Set even when the type has no Start, since this is what lets its Update and LateUpdate run.
    c->started_ = true;
    if (c->type_->frameHooks & kHookStart) c->Start();
  }
  startPending_.resize(kept);
}

void Scene::CallEnabled(std::vector<Component*>& list, void (Component::*hook)(), bool startedOnly) {
  // Index loop: a callback may create objects and components; destroys wait for the frame's end.
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    // The state is read just before each call, so a component disabled earlier in the same pass is
    // skipped.
    if (c->enabled_ && c->gameObject_->activeInHierarchy_ && (startedOnly ? c->started_ : c->awoken_))
      (c->*hook)();
  }
}

void Scene::Update() {
  CallEnabled(updaters_, &Component::Update, true);
}
void Scene::LateUpdate() {
  CallEnabled(lateUpdaters_, &Component::LateUpdate, true);
}
void Scene::OnGUI(InterfacePasses* passes) {
  if (!passes) {
    CallEnabled(guiUsers_, &Component::OnGUI, false);
    return;
  }
  for (size_t i = 0; i < guiUsers_.size(); ++i) {
    Component* c = guiUsers_[i];
    // The tests come before BeforeComponent so that the reset happens only for components that are
    // really called.
    if (!c->enabled_ || !c->awoken_ || !c->gameObject_->activeInHierarchy_) continue;
    passes->BeforeComponent();
    c->OnGUI();
  }
}

void Scene::ApplicationQuit() {
  ComponentCall call;
  // Unlike the focus call, this one tests no state: disabled, inactive and never woken components
  // are told too.
  for (size_t i = 0; i < objects_.size(); ++i)
    for (size_t k = 0; k < objects_[i]->components_.size(); ++k)
      objects_[i]->components_[k]->OnApplicationQuit();
}

void Scene::ApplicationFocus(bool focused) {
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* go = objects_[i];
    if (!go->activeInHierarchy_) continue;
    for (size_t k = 0; k < go->components_.size(); ++k)
      if (go->components_[k]->enabled_) go->components_[k]->OnApplicationFocus(focused);
  }
}

void Scene::Activate() {
  loading_ = false;
  // Wake gets a copy because an Awake may create objects, and growing objects_ would invalidate
  // the iteration.
  Wake(std::vector<GameObject*>(objects_.begin(), objects_.end()));
}

void Scene::Wake(const std::vector<GameObject*>& all) {
  ComponentCall call;
  // Every Awake in the group comes before the first OnEnable, so OnEnable may rely on the others
  // having woken.
  for (GameObject* go : all) {
    if (!go->activeInHierarchy_ || go->IsDestroying()) continue;
    for (size_t k = 0; k < go->components_.size(); ++k) {
      Component* c = go->components_[k];
      if (!c->awoken_) {
        // Set before the call, so a nested Wake reaching this component does not wake it twice.
        c->awoken_ = true;
        c->Awake();
      }
    }
  }
  for (GameObject* go : all) {
    if (!go->activeInHierarchy_ || go->IsDestroying()) continue;
    for (size_t k = 0; k < go->components_.size(); ++k) {
      Component* c = go->components_[k];
      // Activity is tested again for each component because an earlier OnEnable may have switched
      // the object off.
      if (c->enabled_ && c->awoken_ && !c->enabledCalled_ && go->activeInHierarchy_) {
        c->enabledCalled_ = true;
        c->OnEnable();
      }
    }
  }
}

void Scene::QueueDestroy(Object* obj) {
  // A repeated request ends here, so an object is queued once.
  if (obj->destroying_) return;
  if (auto* t = dynamic_cast<Transform*>(obj)) {
    obj = t->gameObject();  // destroying a transform means its object
    if (obj->destroying_) return;
  }
  obj->destroying_ = true;
  pendingDestroy_.push_back(obj);
}

void Scene::CollectTree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* c : go->transform_->children_) CollectTree(c->gameObject(), out);
}

// Removes a whole subtree in fixed steps: OnDisable throughout, OnDestroy throughout, unlinking
// from the parent and the scene's lists, then deletion. The memory goes last because the earlier
// steps still read the objects.
void Scene::DestroyNow(GameObject* root) {
  ComponentCall call;
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  for (GameObject* go : tree)
    for (Component* c : go->components_)
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
  // The template test is needed because NewObject marks a template's transform as woken too.
  for (GameObject* go : tree)
    for (Component* c : go->components_)
      if (c->awoken_ && !go->isTemplate_) c->OnDestroy();
  // Only the root is cut from its parent, as the links further down vanish with the tree.
  if (Transform* p = root->transform_->parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), root->transform_), sib.end());
  }
  std::unordered_set<const Component*> goneComponents;
  for (GameObject* go : tree)
    for (Component* c : go->components_) goneComponents.insert(c);
  Unlist(goneComponents);
  // A few objects (a maze tile and its parts, going one a frame) are each looked for in the lists; a
  // larger tree goes in one pass that asks a set about every object of the scene.
  constexpr size_t kFew = 8;
  const bool few = tree.size() <= kFew;
  std::unordered_set<GameObject*> gone;
  if (!few) gone.insert(tree.begin(), tree.end());
  const auto isGone = [&](GameObject* g) {
    return few ? std::find(tree.begin(), tree.end(), g) != tree.end() : gone.count(g) != 0;
  };
  auto drop = [&](std::vector<GameObject*>& v) {
    if (!few) {
      v.erase(std::remove_if(v.begin(), v.end(), isGone), v.end());
      return;
    }
    // Each search resumes where the last erase left off, and the remaining objects keep their
    // creation order.
    for (GameObject* g : tree)
      for (auto at = std::find(v.begin(), v.end(), g); at != v.end(); at = std::find(at, v.end(), g))
        at = v.erase(at);
  };
  drop(objects_);
  drop(templateObjects_);
  // Names leading into the tree go as well, or FindTemplate would return a deleted object.
  for (auto it = templates_.begin(); it != templates_.end();)
    it = isGone(it->second) ? templates_.erase(it) : std::next(it);
  for (GameObject* go : tree) delete go;
}

void Scene::DestroyComponentNow(Component* c) {
  // A transform leaves only together with its object.
  if (c == c->gameObject()->transform_) return;
  ComponentCall call;
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  auto& list = c->gameObject()->components_;
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
  // The frame lists hold bare pointers, so c has to leave them before it is deleted.
  Unlist({c});
  delete c;
}

void Scene::ProcessDestroys() {
  // Destroys asked for by OnDestroy run in the same pass.
  while (!pendingDestroy_.empty()) {
    std::vector<Object*> batch;
    // The swap leaves an empty queue for requests made meanwhile, which form the next batch
    // instead of growing this one.
    batch.swap(pendingDestroy_);
    // Handles are taken for the whole batch before anything is destroyed. If a parent and its
    // child are both queued, deleting the parent deletes the child, and the child's handle then
    // reads null.
    std::vector<Handle<Object>> handles(batch.begin(), batch.end());
    for (auto& h : handles) {
      Object* o = h.get();
      if (!o) continue;  // already gone with a parent
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(c);
    }
  }
}

}  // namespace engine
