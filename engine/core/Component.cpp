/*
 * Keeps a component's enabled state and the labels of its list slots, and passes questions about
 * name, transform and messages on to the owning object. SetEnabled records the flag at once but
 * calls the hooks only on a live, awoken component. Labels sit in a map from field to index to
 * text, made by the first label, so a component without any carries just a null pointer.
 */
#include "engine/core/Component.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
void ReflectComponent(TypeBuilder<Component>& t) {}
}  // namespace

const TypeInfo& Component::StaticType() {
  static const TypeInfo* type = detail::BuildType<Component>("Component", &ReflectComponent);
  return *type;
}

struct Component::SlotLabels {
  std::map<std::string, std::map<size_t, std::string>, std::less<>> byField;
};

// Defined here, where SlotLabels is complete, because the unique_ptr needs the full type to delete
// it.
Component::Component() = default;
Component::~Component() = default;

// The result refers to stored text, or to one shared empty string, so copy it before the labels
// change.
const std::string& Component::SlotLabel(std::string_view field, size_t index) const {
  static const std::string none;
  if (!slotLabels_) return none;
  const auto f = slotLabels_->byField.find(field);
  if (f == slotLabels_->byField.end()) return none;
  const auto l = f->second.find(index);
  return l == f->second.end() ? none : l->second;
}

void Component::SetSlotLabel(std::string_view field, size_t index, std::string label) {
  if (!slotLabels_) slotLabels_ = std::make_unique<SlotLabels>();
  auto f = slotLabels_->byField.find(field);
  if (f == slotLabels_->byField.end())
    f = slotLabels_->byField.emplace(std::string(field), std::map<size_t, std::string>()).first;
  f->second[index] = std::move(label);
}

void Component::ClearSlotLabels(std::string_view field) {
  if (!slotLabels_) return;
  if (auto f = slotLabels_->byField.find(field); f != slotLabels_->byField.end())
    slotLabels_->byField.erase(f);
}

void Component::EachSlotLabel(
    const std::function<void(const std::string&, size_t, const std::string&)>& visit) const {
  if (!slotLabels_) return;
  for (const auto& [field, labels] : slotLabels_->byField)
    for (const auto& [index, label] : labels) visit(field, index, label);
}

void Component::CopySlotLabels(const Component& from) {
  slotLabels_ = from.slotLabels_ ? std::make_unique<SlotLabels>(*from.slotLabels_) : nullptr;
}

Transform* Component::transform() const {
  return gameObject_ ? gameObject_->transform() : nullptr;
}

// Needs an owning object, whereas transform() returns null without one.
const std::string& Component::name() const {
  return gameObject_->name();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (!gameObject_ || !gameObject_->activeInHierarchy() || gameObject_->isTemplate_) return;
  if (gameObject_->scene() && gameObject_->scene()->loading()) return;
  // Before Awake only the flag changes; no hook may run ahead of it.
  if (!awoken_) return;
  ComponentCall call;
  if (value && !enabledCalled_) {
    // Set before the hook, so that an OnEnable which disables its own component still gets the
    // matching OnDisable.
    enabledCalled_ = true;
    OnEnable();
  } else if (!value && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

void Component::SendMessage(std::string_view message, const MessageArg& arg, bool requireReceiver) const {
  if (gameObject_) gameObject_->SendMessage(message, arg, requireReceiver);
}

}  // namespace engine
