#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class GameObject;
class Transform;
struct ControllerColliderHit;

// Behaviour attached to a GameObject. The engine calls the lifecycle hooks; a component overrides the
// ones it needs.
class Component : public Object {
 public:
  Component();
  ~Component() override;

  static const TypeInfo& StaticType();
  virtual const TypeInfo& GetType() const { return StaticType(); }

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Named message to this component's object (see GameObject::SendMessage).
  void SendMessage(std::string_view message, const MessageArg& arg = {}, bool requireReceiver = true) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationFocus(bool focused) {}
  // The character controller of this object touched a collider while moving.
  virtual void OnControllerColliderHit(const ControllerColliderHit& hit) {}

  // What a slot of one of this component's list fields is for, as scene data names it
  // ({"label": "...", "value": ...} in place of the slot's value): the validator and the console show it
  // beside the slot. Empty when the slot has none.
  const std::string& SlotLabel(std::string_view field, size_t index) const;
  void SetSlotLabel(std::string_view field, size_t index, std::string label);
  void ClearSlotLabels(std::string_view field);  // the field was written anew
  // Every labelled slot, by field name then index.
  void EachSlotLabel(const std::function<void(const std::string& field, size_t index,
                                              const std::string& label)>& visit) const;
  void CopySlotLabels(const Component& from);

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;  // the type it was created as; saves a virtual call per message
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
  struct SlotLabels;
  std::unique_ptr<SlotLabels> slotLabels_;  // made by the first label
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
  return gameObject_->template GetComponent<T>();
}
}  // namespace engine
