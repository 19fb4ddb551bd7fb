/*
 * Keeps an object's active state in step with its parents, runs the component callbacks that
 * follow from it, and carries messages and lookups along the tree. A change of activity takes two
 * passes: UpdateActiveInHierarchy settles the flags of the whole subtree and collects what
 * changed, then ApplyActivation calls Awake, OnEnable and OnDisable from that list. Calls into
 * components are made inside a ComponentCall, so a scene load asked for there waits. Creation and
 * removal go through the Scene.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string name) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() {
  for (Component* c : components_) delete c;
}

namespace {
// With no scene running, an empty one named "Untitled" is installed first, so Create works before
// the first load.
Scene* RunningScene() {
  Scene* s = Engine::ActiveScene();
  if (!s) {
    Engine::InstallScene(new Scene("Untitled"));
    s = Engine::ActiveScene();
  }
  return s;
}
}  // namespace

GameObject* GameObject::Create(std::string name) {
  return RunningScene()->CreateObject(std::move(name));
}

bool GameObject::SetLayer(int l) {
  if (l < 0 || l > 31) {
    Debug::LogError("layer " + std::to_string(l) + " of \"" + name_ + "\" is outside 0..31");
    return false;
  }
  layer_ = l;
  return true;
}

std::string GameObject::Path() const {
  std::string p = name_;
  // Names are put in front while climbing: "Door1", "Doors/Door1", "Bunker/Doors/Door1".
  for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
  return p;
}

// Lists parents before their children. A child whose activeSelf_ is false stays off when its
// parent comes on, so neither it nor anything below it is listed.
void GameObject::UpdateActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed) {
  const bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    changed.push_back(this);
  }
  for (Transform* c : transform_->children()) c->gameObject()->UpdateActiveInHierarchy(now, changed);
}

void GameObject::ApplyActivation(const std::vector<GameObject*>& changed) {
  // For a template, or while the scene loads, only the flags change and no callback runs.
  if (isTemplate_ || (scene_ && scene_->loading())) return;
  ComponentCall call;
  for (GameObject* go : changed) {
    // An earlier callback in this loop may have marked a later object for removal.
    if (go->IsDestroying()) continue;
    // Index loop: a callback may add components.
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i];
      if (go->activeInHierarchy_) {
        if (!c->awoken_) {
          // Set once and not cleared here, so switching an object off and on repeats OnEnable but
          // not Awake.
          c->awoken_ = true;
          c->Awake();
        }
        // The active flag is read again because Awake may have switched the object off; OnEnable
        // then waits for the next activation.
        if (c->enabled_ && !c->enabledCalled_ && go->activeInHierarchy_) {
          // Set before the call, so a nested activation started by OnEnable does not call it a
          // second time. It also pairs the hooks: OnDisable runs only after an OnEnable.
          c->enabledCalled_ = true;
          c->OnEnable();
        }
      } else if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
  }
}

// Under an inactive parent this changes activeSelf_ alone: the changed list stays empty and no
// callback runs until the parent comes on.
void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  Transform* p = transform_->parent();
  std::vector<GameObject*> changed;
  UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy_ : true, changed);
  ApplyActivation(changed);
}

// A move from an active parent to an inactive one gives OnDisable here, and the reverse gives
// OnEnable, though activeSelf_ stays as it was.
void GameObject::OnParentChanged() {
  Transform* p = transform_->parent();
  std::vector<GameObject*> changed;
  UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy_ : true, changed);
  ApplyActivation(changed);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create) {
    Debug::LogError("AddComponent: " + type.name + " cannot be added to an object");
    return nullptr;
  }
  // An object has one Transform: asking for another returns the one it has.
  if (&type == &Transform::StaticType() && transform_) return transform_;
  Component* c = type.create();
  c->gameObject_ = this;
  // Kept so that Deliver can look up handlers without asking the component for its type on each
  // message.
  c->type_ = &c->GetType();
  components_.push_back(c);
  if (scene_ && !isTemplate_) scene_->List(c);
  // On an inactive object Awake is left to ApplyActivation, which calls it the first time the
  // object becomes active.
  if (!isTemplate_ && activeInHierarchy_ && !(scene_ && scene_->loading())) {
    ComponentCall call;
    c->awoken_ = true;
    c->Awake();
    // Awake may have disabled the component, switched the object off or destroyed the component,
    // so all three are checked before OnEnable.
    if (c->enabled_ && activeInHierarchy_ && !c->IsDestroying()) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
  }
  return c;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (Component* c : components_)
    if (c->GetType().IsA(type)) return c;
  return nullptr;
}

// Appends to out without clearing it, this object's components before those of its children.
// Unless includeInactive is set, an inactive object ends the search of its whole branch.
void GameObject::GetComponentsInChildren(const TypeInfo& type, std::vector<Component*>& out,
                                         bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (Component* c : components_)
    if (c->GetType().IsA(type)) out.push_back(c);
  for (Transform* t : transform_->children())
    t->gameObject()->GetComponentsInChildren(type, out, includeInactive);
}

Component* GameObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (Component* c = GetComponent(type)) return c;
  for (Transform* t : transform_->children())
    if (Component* c = t->gameObject()->GetComponentInChildren(type, includeInactive)) return c;
  return nullptr;
}

// The search starts at this object itself and takes no notice of whether the objects are active.
Component* GameObject::GetComponentInParent(const TypeInfo& type) const {
  for (const GameObject* go = this; go;
       go = go->transform_->parent() ? go->transform_->parent()->gameObject() : nullptr)
    if (Component* c = go->GetComponent(type)) return c;
  return nullptr;
}

int GameObject::Deliver(MessageId id, const MessageArg& arg) {
  if (!activeInHierarchy_ || isTemplate_) return 0;
  // Most sends reach one component or none: find the first receiver before any bookkeeping.
  const size_t n = components_.size();
  size_t first = 0;
  const HandlerInfo* h = nullptr;
  while (first < n && !(h = components_[first]->type_->FindHandler(id, arg.kind))) ++first;
  if (!h) return 0;
  // Opened only once a receiver is known; a LoadScene asked for by one handler then waits until
  // the remaining handlers have run.
  ComponentCall call;
  int delivered = 1;
  // By index up to the count at the start: components a handler adds wait for the next message, and
  // none can go meanwhile (destroys wait for the frame's end).
  h->call(components_[first], arg);
  for (size_t i = first + 1; i < n && i < components_.size(); ++i) {
    Component* c = components_[i];
    h = c->type_->FindHandler(id, arg.kind);
    if (!h) continue;
    ++delivered;
    h->call(c, arg);
  }
  return delivered;
}

// Deliver also returns 0 for an inactive object, so a required message sent to one logs the error
// even if its components have a handler.
int GameObject::SendMessage(MessageId id, const MessageArg& arg, bool requireReceiver) {
  const int n = Deliver(id, arg);
  if (n == 0 && requireReceiver)
    Debug::LogError("SendMessage " + Messages::Name(id) + " has no receiver on object \"" + name_ + "\"");
  return n;
}

namespace {
// A name nobody registered has no handler anywhere: only the required-receiver error remains.
MessageId IdOrReport(std::string_view message, const char* what, const std::string& object, bool require) {
  const MessageId id = Messages::Lookup(message);
  if (!id && require)
    Debug::LogError(std::string(what) + " " + std::string(message) + " has no receiver on object \"" +
                    object + "\"");
  return id;
}
}  // namespace

int GameObject::SendMessage(std::string_view message, const MessageArg& arg, bool requireReceiver) {
  // An unknown name gives an id that tests false and has been reported already, so the error is
  // logged once.
  if (MessageId id = IdOrReport(message, "SendMessage", name_, requireReceiver))
    return SendMessage(id, arg, requireReceiver);
  return 0;
}

// Walks the tree depth first with its own stack, each object before its children. An inactive
// object is skipped together with everything below it.
int GameObject::BroadcastMessage(MessageId id, const MessageArg& arg, bool requireReceiver) {
  int n = 0;
  ComponentCall call;
  // Handles, since a handler may remove objects still waiting on the stack; each is checked for
  // null when its turn comes.
  std::vector<Handle<GameObject>> stack{Handle<GameObject>(this)};
  while (!stack.empty()) {
    GameObject* go = stack.back().get();
    stack.pop_back();
    if (!go || !go->activeInHierarchy_) continue;
    // The children are noted before the handlers run, so a handler that adds or moves children
    // does not disturb the walk. A child added to this object meanwhile misses this message.
    std::vector<Handle<GameObject>> kids;
    for (Transform* t : go->transform_->children()) kids.emplace_back(t->gameObject());
    n += go->Deliver(id, arg);
    // Pushed in reverse because the stack pops from the back: children A and B go on as B, A, so A
    // and its subtree come before B.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
  if (n == 0 && requireReceiver)
    Debug::LogError("BroadcastMessage " + Messages::Name(id) + " has no receiver on object \"" + name_ +
                    "\"");
  return n;
}

int GameObject::BroadcastMessage(std::string_view message, const MessageArg& arg, bool requireReceiver) {
  if (MessageId id = IdOrReport(message, "BroadcastMessage", name_, requireReceiver))
    return BroadcastMessage(id, arg, requireReceiver);
  return 0;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  Scene* s = Engine::ActiveScene();
  return s ? s->Find(nameOrPath) : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  Scene* s = Engine::ActiveScene();
  if (!s) return nullptr;
  // Objects waiting for removal are still in the scene's list, so they are passed over explicitly.
  for (GameObject* go : s->objects())
    if (go->activeInHierarchy_ && go->tag_ == tag && !go->IsDestroying()) return go;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  Scene* s = Engine::ActiveScene();
  if (!s) return out;
  for (GameObject* go : s->objects())
    if (go->activeInHierarchy_ && go->tag_ == tag && !go->IsDestroying()) out.push_back(go);
  return out;
}

GameObject* Instantiate(const GameObject* original) {
  return SceneLoader::Clone(original, nullptr, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation) {
  return SceneLoader::Clone(original, &position, &rotation, nullptr);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return SceneLoader::Clone(original, &position, &rotation, parent);
}

// The object or component is only queued with its scene, so pointers to it hold until the queue is
// worked off. A component without an object, or an object without a scene, is left alone.
void Destroy(Object* object) {
  if (!object) return;
  Scene* s = nullptr;
  if (auto* go = dynamic_cast<GameObject*>(object))
    s = go->scene();
  else if (auto* c = dynamic_cast<Component*>(object))
    s = c->gameObject() ? c->gameObject()->scene() : nullptr;
  if (s) s->QueueDestroy(object);
}

void DestroyImmediate(Object* object) {
  if (!object) return;
  // Keeps a scene load asked for during the removal from starting before the removal is done.
  ComponentCall call;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->scene()) go->scene()->DestroyNow(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (c->gameObject() && c->gameObject()->scene()) c->gameObject()->scene()->DestroyComponentNow(c);
  }
}

}  // namespace engine
