/*
 * Numbers objects from 1 upward and clears the shared anchor on destruction, so handles read null.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
int nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++), anchor_(std::make_shared<ObjectAnchor>()) {
  anchor_->object = this;
}

Object::~Object() {
  anchor_->object = nullptr;
}

}  // namespace engine
