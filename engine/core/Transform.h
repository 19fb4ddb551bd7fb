#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Position, rotation and scale of a GameObject in its parent's space, and the hierarchy.
class Transform final : public Component {
  TARNEL_COMPONENT(Transform, Component)

 public:
  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return Math::ToEuler(localRotation_); }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Math::FromEuler(degrees)); }

  Vector3 position() const;
  Quaternion rotation() const;
  // Each angle brought into 0..360.
  Vector3 eulerAngles() const { return Math::ToEuler(rotation()); }
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Math::FromEuler(degrees)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;

  const Matrix4& localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 InverseTransformDirection(const Vector3& d) const;

  void Translate(const Vector3& delta, bool worldSpace = false);
  void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& target, const Vector3& worldUp = Vector3(0, 1, 0));

  Transform* parent() const { return parent_; }
  // Keeps the world position, rotation and scale unless worldPositionStays is false. Refuses (false) a
  // parent that is this transform or one below it.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names below this one ("Doors/Door1").
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;

  // Rises whenever this transform's world placement changes (including through a parent), so that
  // other systems can sync lazily.
  uint64_t changeStamp() const { return changeStamp_; }
  // The newest stamp handed out to any transform: unchanged means nothing anywhere moved.
  static uint64_t globalChangeStamp();
  // A transform the physics world follows: when it moves (itself or through a parent) it is put, once,
  // on a list the world takes at its next sync, so the world looks at what moved and at nothing else.
  // The mark stays for the transform's life; one that is no longer followed is simply passed over.
  void MarkFollowed() { followed_ = true; }
  // Hands over the followed transforms moved since the last call (out is replaced).
  static void TakeMovedFollowed(std::vector<Transform*>& out);

  ~Transform() override;

 private:
  friend class GameObject;
  friend class Scene;
  void MarkChanged();

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Matrix4 world_{1.0f};
  mutable bool worldDirty_ = true;
  uint64_t changeStamp_ = 0;
  bool followed_ = false;
  bool onMovedList_ = false;
};

}  // namespace engine
