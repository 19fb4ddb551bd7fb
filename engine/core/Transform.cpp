/*
 * Keeps each object's placement relative to its parent and works out world placement on demand.
 * Setters write local values and end in MarkChanged, which marks the whole subtree dirty; the
 * world matrix is rebuilt only when next asked for. World setters first convert their input into
 * the parent's space, then use the local setters. The same marking hands out change stamps and
 * queues followed transforms until TakeMovedFollowed collects them, with counter and queue shared
 * through the engine context.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
struct Moves {
  uint64_t stampCounter = 0;
  std::vector<Transform*> followed;  // followed transforms that moved since the last take
};
Moves& moves() {
  return EngineContext::Get<Moves>(StateLayer::Core);
}
}  // namespace

void Transform::Reflect(TypeBuilder<Transform>& t) {
  // The loader and the console write these fields directly, past the setters, so the hook has to
  // do the marking or the cached matrix would stay stale.
  auto mark = [](void* self) { static_cast<Transform*>(self)->MarkChanged(); };
  t.Field("localPosition", &Transform::localPosition_).changed = mark;
  t.Field("localRotation", &Transform::localRotation_).changed = mark;
  t.Field("localScale", &Transform::localScale_).changed = mark;
}
TARNEL_IMPLEMENT(Transform, "Transform")

uint64_t Transform::globalChangeStamp() {
  return moves().stampCounter;
}

Transform::~Transform() {
  if (!onMovedList_) return;
  auto& followed = moves().followed;  // a context made anew since this one moved does not list it
  if (auto it = std::find(followed.begin(), followed.end(), this); it != followed.end()) followed.erase(it);
}

void Transform::TakeMovedFollowed(std::vector<Transform*>& out) {
  out.clear();
  // The swap leaves the caller's emptied vector as the new queue, so its storage is reused.
  // Clearing each flag below lets the transform be queued again on its next move.
  out.swap(moves().followed);
  for (Transform* t : out) t->onMovedList_ = false;
}

void Transform::MarkChanged() {
  // World placement of this transform and of everything below it changed.
  Moves& m = moves();
  const uint64_t stamp = ++m.stampCounter;
  // Walks the subtree with its own stack instead of recursion. It does not stop at a transform
  // that is already dirty, because that one still needs the new stamp. All transforms reached
  // share one stamp, and onMovedList_ keeps each from being queued twice.
  std::vector<Transform*> stack{this};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->worldDirty_ = true;
    t->changeStamp_ = stamp;
    if (t->followed_ && !t->onMovedList_) {
      t->onMovedList_ = true;
      m.followed.push_back(t);
    }
    for (Transform* c : t->children_) stack.push_back(c);
  }
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkChanged();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  MarkChanged();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkChanged();
}

// Rebuilds only when dirty, refreshing dirty ancestors on the way up. This relies on MarkChanged
// having reached all descendants: a clean child never checks whether its parent moved. Scale
// applies first, then rotation, then translation.
const Matrix4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    Matrix4 local = glm::translate(Matrix4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1.f), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

Matrix4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  return Vector3(localToWorldMatrix()[3]);
}

// Multiplies the local rotations up the chain, parent on the left, instead of extracting them from
// the matrix, where scale would be mixed in.
Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

// A per-axis product of local scales that ignores rotation, so under a rotated, unevenly scaled
// parent it is only an approximation.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::SetPosition(const Vector3& p) {
  if (!parent_) {
    SetLocalPosition(p);
    return;
  }
  SetLocalPosition(Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.f)));
}

void Transform::SetRotation(const Quaternion& q) {
  if (!parent_) {
    SetLocalRotation(q);
    return;
  }
  // World rotation is parent times local, so the parent's inverse on the left leaves the local
  // part.
  SetLocalRotation(glm::inverse(parent_->rotation()) * q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::forward() const {
  return rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::right() const {
  return rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::up() const {
  return rotation() * Vector3(0, 1, 0);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return Vector3(localToWorldMatrix() * Vector4(p, 1.f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const {
  return rotation() * d;
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1.f));
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return glm::inverse(rotation()) * d;
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& euler, bool worldSpace) {
  const Quaternion r = Math::FromEuler(euler);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (worldSpace)
    SetRotation(r * rotation());
  else
    SetLocalRotation(localRotation_ * r);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Swings the offset from the point, then turns the object by the same amount. With the point at
  // the origin, 90 degrees about +Y takes (0, 0, 1) to (1, 0, 0).
  SetPosition(point + r * (position() - point));
  SetRotation(r * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  const Vector3 dir = target - position();
  if (glm::dot(dir, dir) < 1e-12f) return;
  // quatLookAtLH: +Z forward, as everywhere in this engine.
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return true;
  if (parent && parent->IsChildOf(this)) return false;  // itself or below it: a cycle
  // World values must be read before parent_ changes; afterwards they would be computed through
  // the new parent.
  const Vector3 wp = position();
  const Quaternion wr = rotation();
  const Vector3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    MarkChanged();
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
    // Divides out the parent's scale: world scale 2 under a parent of 4 gives local 0.5. An axis
    // where the parent's scale is zero takes the world scale as it is, avoiding the division. This
    // write bypasses the setter, so the MarkChanged below covers it.
    localScale_ = Vector3(ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y, ps.z ? ws.z / ps.z : ws.z);
  }
  MarkChanged();
  if (gameObject()) gameObject()->OnParentChanged();
  return true;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

// Takes the first child matching each name and does not go back to try a later namesake. An empty
// path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

// A transform counts as its own child here; SetParent depends on that to refuse itself as parent.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  // Without a parent there is no sibling list to search, so the index is 0.
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace engine
