#include "engine/core/Component.h"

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

Component::~Component() = default;

Transform* Component::transform() const {
  return gameObject_ ? gameObject_->transform() : nullptr;
}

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
  if (!awoken_) return;
  ComponentCall call;
  if (value && !enabledCalled_) {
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
