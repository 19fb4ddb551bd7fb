#pragma once
// Base of everything a scene owns, and the handle that outlives it.
#include <memory>

namespace engine {

class Object;

// Shared between an object and all handles to it; cleared when the object dies.
struct ObjectAnchor {
  Object* object = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return instanceId_; }
  const std::shared_ptr<ObjectAnchor>& Anchor() const { return anchor_; }
  // True once Destroy was asked for; the object itself goes at the end of the frame.
  bool IsDestroying() const { return destroying_; }

 private:
  friend class Scene;
  int instanceId_;
  bool destroying_ = false;
  std::shared_ptr<ObjectAnchor> anchor_;
};

// The untyped part of a handle; the scene loader fills handles through it.
class HandleBase {
 public:
  Object* raw() const { return anchor_ ? anchor_->object : nullptr; }
  void set(const Object* o) { anchor_ = o ? o->Anchor() : nullptr; }

 protected:
  std::shared_ptr<ObjectAnchor> anchor_;
};

// A stored reference that tests absent both when never set and once its object was destroyed.
template <class T>
class Handle : public HandleBase {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) { set(p); }

  T* get() const { return anchor_ && anchor_->object ? static_cast<T*>(anchor_->object) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { anchor_.reset(); }
};

}  // namespace engine
