#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  // Creates an empty active object at the root of the running scene.
  static GameObject* Create(std::string name = "GameObject");

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  // Layers are 0..31; another number is refused with an error.
  bool SetLayer(int l);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  // Path of names from the root, "Bunker/Doors/Door1".
  std::string Path() const;

  // Components, the Transform first.
  const std::vector<Component*>& components() const { return components_; }
  Component* AddComponent(const TypeInfo& type);
  Component* GetComponent(const TypeInfo& type) const;
  Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;
  Component* GetComponentInParent(const TypeInfo& type) const;
  void GetComponentsInChildren(const TypeInfo& type, std::vector<Component*>& out,
                               bool includeInactive = false) const;

  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(T::StaticType()));
  }
  template <class T>
  T* GetComponent() const {
    return static_cast<T*>(GetComponent(T::StaticType()));
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return static_cast<T*>(GetComponentInChildren(T::StaticType(), includeInactive));
  }
  template <class T>
  T* GetComponentInParent() const {
    return static_cast<T*>(GetComponentInParent(T::StaticType()));
  }

  // Named messages: the handler of that name on every component of this object (and, for Broadcast,
  // of every active object below it). Inactive objects receive nothing. With requireReceiver and no
  // handler anywhere, the debug log gets an error naming the message and the object. Each returns how
  // many handlers ran.
  int SendMessage(std::string_view message, const MessageArg& arg = {}, bool requireReceiver = true);
  int SendMessage(MessageId message, const MessageArg& arg = {}, bool requireReceiver = true);
  int BroadcastMessage(std::string_view message, const MessageArg& arg = {}, bool requireReceiver = true);
  int BroadcastMessage(MessageId message, const MessageArg& arg = {}, bool requireReceiver = true);

  // Lookup over the running scene. Find takes a name or a path ("Bunker/Doors/Door1").
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  // Every active object with the tag, in creation order.
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  explicit GameObject(Scene* scene, std::string name);
  void UpdateActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed);
  void ApplyActivation(const std::vector<GameObject*>& changed);
  void OnParentChanged();
  int Deliver(MessageId id, const MessageArg& arg);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool isTemplate_ = false;  // template objects are never updated or found
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<Component*> components_;  // owned
};

// Copies of an object or a template, with components and children. They get Awake and OnEnable at once.
GameObject* Instantiate(const GameObject* original);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent);
// Removes an object (with its children) or a component at the end of the frame.
void Destroy(Object* object);
// Removes at once; for tools and tests, never inside a frame's callbacks.
void DestroyImmediate(Object* object);

}  // namespace engine
