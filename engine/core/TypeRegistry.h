#pragma once
// The type registry: every component and record type lists its settable fields and its named-message
// handlers in one table beside its class. Scene loading, the console and inspection all read that table.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Messages.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class Asset;
class TypeInfo;
struct LoadContext;

// Reads and writes one kind of field value. Codecs for the basic types live in the registry's .cpp.
class FieldCodec {
 public:
  virtual ~FieldCodec() = default;
  // What scene data must give, for error messages: "integer", "number", "text", ...
  virtual std::string Expected() const = 0;
  // Fills *dst from v. On failure writes what went wrong into error and returns false.
  virtual bool Read(void* dst, const nlohmann::json& v, LoadContext& ctx, std::string& error) const = 0;
  virtual nlohmann::json Write(const void* src) const = 0;
  // Arrays: element codec, count and address of element i.
  virtual const FieldCodec* Element() const { return nullptr; }
  virtual size_t Count(const void*) const { return 0; }
  virtual void* At(void* src, size_t i) const { return nullptr; }
  // Only arrays of variable length grow when scene data gives more entries.
  virtual bool Resize(void* src, size_t n) const { return false; }
  // Records: the type whose fields the value has.
  virtual const TypeInfo* Record() const { return nullptr; }
  // Copies: every object reference inside the value is passed through map (a copy points at its own
  // parts). Only values that can hold references have anything to do.
  using ObjectMap = std::function<Object*(Object*)>;
  virtual void Remap(void* value, const ObjectMap& map) const {}
  virtual bool HasReferences() const { return false; }
};

// Codecs of the basic field types.
const FieldCodec* BoolCodec();
const FieldCodec* IntCodec();
const FieldCodec* FloatCodec();
const FieldCodec* StringCodec();
const FieldCodec* Vector2Codec();
const FieldCodec* Vector3Codec();
const FieldCodec* QuaternionCodec();  // written as Euler angles in degrees
const FieldCodec* ColorCodec();
const FieldCodec* GameObjectRefCodec();                     // Handle<GameObject>: "Path/To/Object"
const FieldCodec* ComponentRefCodec(const TypeInfo& type);  // Handle<T>: "Path/To/Object#Type"
// std::shared_ptr<T> of an Asset type: "kind:name". assign refuses an asset of the wrong type.
const FieldCodec* AssetRefCodec(const char* kind, bool (*assign)(void* dst, const std::shared_ptr<Asset>& a),
                                const Asset* (*get)(const void* src));
const FieldCodec* EnumCodec(std::type_index type, size_t size, bool isSigned);
const FieldCodec* FixedArrayCodec(const FieldCodec* element, size_t count, size_t stride);
const FieldCodec* RecordCodec(const TypeInfo& type);
// Variable-length arrays need to resize a std::vector of their own element type.
const FieldCodec* VectorCodec(const FieldCodec* element, size_t stride, size_t (*count)(const void*),
                              void* (*at)(void*, size_t), void (*resize)(void*, size_t));

// Enumerations are written by name in scene data.
void RegisterEnum(std::type_index type, const char* name,
                  std::vector<std::pair<std::string, int64_t>> values);
template <class E>
void RegisterEnum(const char* name, std::vector<std::pair<std::string, E>> values) {
  std::vector<std::pair<std::string, int64_t>> v;
  for (auto& [n, e] : values) v.emplace_back(n, static_cast<int64_t>(e));
  RegisterEnum(std::type_index(typeid(E)), name, std::move(v));
}

template <class T>
struct CodecOf;
template <>
struct CodecOf<bool> {
  static const FieldCodec* Get() { return BoolCodec(); }
};
template <>
struct CodecOf<int> {
  static const FieldCodec* Get() { return IntCodec(); }
};
template <>
struct CodecOf<float> {
  static const FieldCodec* Get() { return FloatCodec(); }
};
template <>
struct CodecOf<std::string> {
  static const FieldCodec* Get() { return StringCodec(); }
};
template <>
struct CodecOf<Vector2> {
  static const FieldCodec* Get() { return Vector2Codec(); }
};
template <>
struct CodecOf<Vector3> {
  static const FieldCodec* Get() { return Vector3Codec(); }
};
template <>
struct CodecOf<Quaternion> {
  static const FieldCodec* Get() { return QuaternionCodec(); }
};
template <>
struct CodecOf<Color> {
  static const FieldCodec* Get() { return ColorCodec(); }
};
template <>
struct CodecOf<Handle<GameObject>> {
  static const FieldCodec* Get() { return GameObjectRefCodec(); }
};
template <class T>
struct CodecOf<Handle<T>> {
  static const FieldCodec* Get() { return ComponentRefCodec(T::StaticType()); }
};
template <class T>
struct CodecOf<std::shared_ptr<T>> {
  static const FieldCodec* Get() {
    return AssetRefCodec(
        T::kAssetKind,
        [](void* dst, const std::shared_ptr<Asset>& a) {
          auto typed = std::dynamic_pointer_cast<T>(a);
          if (a && !typed) return false;
          *static_cast<std::shared_ptr<T>*>(dst) = std::move(typed);
          return true;
        },
        [](const void* src) -> const Asset* { return static_cast<const std::shared_ptr<T>*>(src)->get(); });
  }
};
template <class T, size_t N>
struct CodecOf<std::array<T, N>> {
  static const FieldCodec* Get() { return FixedArrayCodec(CodecOf<T>::Get(), N, sizeof(T)); }
};
template <class T>
struct CodecOf<std::vector<T>> {
  static const FieldCodec* Get() {
    return VectorCodec(
        CodecOf<T>::Get(), sizeof(T),
        [](const void* v) { return static_cast<const std::vector<T>*>(v)->size(); },
        [](void* v, size_t i) -> void* { return &(*static_cast<std::vector<T>*>(v))[i]; },
        [](void* v, size_t n) { static_cast<std::vector<T>*>(v)->resize(n); });
  }
};
template <class T>
requires std::is_enum_v<T>
struct CodecOf<T> {
  static const FieldCodec* Get() {
    return EnumCodec(std::type_index(typeid(T)), sizeof(T), std::is_signed_v<std::underlying_type_t<T>>);
  }
};
// Records (plain structs with a Reflect table) are nested objects in scene data.
template <class T>
requires requires {
  T::StaticType();
} &&(!std::is_base_of_v<Component, T>)struct CodecOf<T> {
  static const FieldCodec* Get() { return RecordCodec(T::StaticType()); }
};

enum FieldFlags : uint32_t {
  kFieldNone = 0,
  kFieldHandlerName = 1,    // holds the name of a named-message handler; the validator checks it
  kFieldStoryLine = 2,      // holds a story text line number (Lang.txt); the text tests check it exists
  kFieldInterfaceLine = 4,  // holds an interface text line number (ConstatntLang.txt)
  kFieldClassWideValue = 8, // a read-only value of the class, computed without an instance
};

struct FieldInfo {
  std::string name;
  const FieldCodec* codec = nullptr;
  void* (*access)(void* instance, const void* member) = nullptr;  // instance field
  const void* member = nullptr;                                   // opaque member pointer storage for access
  // A class-wide field: the record that holds it now (the engine context makes its records anew after a
  // reset, so the place is asked each time); access then finds the field in it.
  std::function<void*()> owner;
  uint32_t flags = kFieldNone;
  // For a handler name: the object that receives it ("Script"), "." for the component's own object,
  // null when unknown. The validator checks the name against that object's types.
  const char* receiver = nullptr;
  FieldInfo& HandlerName(const char* receiverObject = nullptr) {
    flags |= kFieldHandlerName;
    receiver = receiverObject;
    return *this;
  }
  // Called after the scene loader or the console wrote the field, for types that keep derived state.
  void (*changed)(void* instance) = nullptr;
  // A fresh value of the field's own type, and a plain copy of one value onto another (settings are
  // checked into a fresh value and copied in when the scene is installed; Instantiate copies with it).
  std::shared_ptr<void> (*make)() = nullptr;
  void (*copy)(void* dst, const void* src) = nullptr;
  // A read-only property (a computed value such as a controller's isGrounded): hands a temporary of
  // the codec's type to the callback. Scene data cannot set it; the console can read it.
  std::function<void(const void* instance, const std::function<void(const void* value)>& use)> read;
  bool IsStatic() const { return static_cast<bool>(owner); }
  bool IsProperty() const { return static_cast<bool>(read); }
  // The field's value in that instance; a class-wide field ignores the instance.
  void* Resolve(void* instance) const { return access(owner ? owner() : instance, member); }
};

// One argument of a named message.
struct MessageArg {
  enum Kind { None, Int, Float, String, Object };
  Kind kind = None;
  int i = 0;
  float f = 0;
  std::string s;
  GameObject* o = nullptr;

  MessageArg() = default;
  MessageArg(int v) : kind(Int), i(v) {}
  MessageArg(float v) : kind(Float), f(v) {}
  MessageArg(const char* v) : kind(String), s(v) {}
  MessageArg(std::string v) : kind(String), s(std::move(v)) {}
  MessageArg(GameObject* v) : kind(Object), o(v) {}
};

struct HandlerInfo {
  MessageId id = 0;
  MessageArg::Kind arg = MessageArg::None;
  std::function<void(void* instance, const MessageArg&)> call;
};

// A class-wide operation the console can call by name ("call GameStat.DamagePlayer 10").
struct FunctionInfo {
  std::string name;
  MessageArg::Kind arg = MessageArg::None;
  std::function<void(const MessageArg&)> call;
};

// Frame hooks a component type overrides; the frame walks only components that have work.
enum FrameHook : uint8_t { kHookStart = 1, kHookUpdate = 2, kHookLateUpdate = 4, kHookOnGUI = 8 };

class TypeInfo {
 public:
  std::string name;
  uint8_t frameHooks = 0;
  const TypeInfo* base = nullptr;
  Component* (*create)() = nullptr;  // null for records, class-wide records and abstract bases
  size_t size = 0;
  void* (*createRecord)() = nullptr;  // records only, used by the console to build values
  // Records: a check of values that only mean something together (an index into a table another field
  // chooses); the problem, or empty. Scene data with a problem is refused at the record's place.
  std::function<std::string(const void* record)> check;
  std::vector<FieldInfo> fields;  // instance fields then class-wide ones, bases' included
  std::unordered_map<MessageId, std::vector<HandlerInfo>> handlers;  // bases' included
  // The same, sorted by id for the send path (built once the table is complete).
  std::vector<std::pair<MessageId, const std::vector<HandlerInfo>*>> handlerIndex;
  uint64_t handlerBits = 0;  // bit (id % 64) set for every handler: most misses stop here
  void IndexHandlers();

  bool IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
      if (t == &other) return true;
    return false;
  }
  const FieldInfo* FindField(std::string_view n) const;
  // The handler for this message that accepts the argument, or null.
  const HandlerInfo* FindHandler(MessageId id, MessageArg::Kind arg) const {
    if (!(handlerBits & (uint64_t{1} << (id & 63)))) return nullptr;
    return FindHandlerSlow(id, arg);
  }
  const HandlerInfo* FindHandlerSlow(MessageId id, MessageArg::Kind arg) const;
  bool HasHandler(MessageId id) const { return handlers.count(id) != 0; }
  std::vector<FunctionInfo> functions;  // class-wide operations, this type's own
  // The operation of that name that accepts the argument (an int also reaches a float), or null.
  const FunctionInfo* FindFunction(std::string_view n, MessageArg::Kind arg) const;
  // Adds a handler after registration (tests, tools); keeps the index in step.
  void AddHandler(HandlerInfo h);
};

namespace TypeRegistry {
// False (and logged) when a type of that name is registered already: the first keeps the name.
bool Add(TypeInfo* type);
// The names registered twice so far; the game does not start while there is any.
const std::vector<std::string>& Clashes();
const TypeInfo* Find(std::string_view name);
const std::vector<const TypeInfo*>& All();
// True when any registered type has a handler of this name (the validator's check).
bool AnyHandler(std::string_view name);
}  // namespace TypeRegistry

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& t) : t_(t) {}

  template <class B>
  void Base() {
    const TypeInfo& b = B::StaticType();
    t_.base = &b;
    for (const FieldInfo& f : b.fields) t_.fields.push_back(f);
    for (const auto& [id, hs] : b.handlers) t_.handlers[id] = hs;
  }

  void Check(std::string (*problem)(const T&)) {
    t_.check = [problem](const void* r) { return problem(*static_cast<const T*>(r)); };
  }

  template <class M>
  FieldInfo& Field(const char* name, M T::*member) {
    FieldInfo f;
    f.name = name;
    f.codec = CodecOf<M>::Get();
    using MemberPtr = M T::*;
    f.member = new MemberPtr(member);  // lives as long as the registry
    f.access = [](void* inst, const void* m) -> void* {
      return &(static_cast<T*>(inst)->*(*static_cast<const MemberPtr*>(m)));
    };
    Values<M>(f);
    return Push(std::move(f));
  }

  // A class-wide field of the program's lifetime (a static member).
  template <class M>
  FieldInfo& Static(const char* name, M* address) {
    FieldInfo f;
    f.name = name;
    f.codec = CodecOf<M>::Get();
    f.owner = [address] { return static_cast<void*>(address); };
    f.access = [](void* at, const void*) { return at; };
    Values<M>(f);
    return Push(std::move(f));
  }
  // A class-wide field kept in a record that its owner hands out (Time::Current, a slot of the engine
  // context): reached through the owner each time, never by a fixed address.
  template <class O, class M>
  FieldInfo& Static(const char* name, O& (*of)(), M O::*member) {
    FieldInfo f;
    f.name = name;
    f.codec = CodecOf<M>::Get();
    f.owner = [of] { return static_cast<void*>(&of()); };
    using MemberPtr = M O::*;
    f.member = new MemberPtr(member);  // lives as long as the registry
    f.access = [](void* at, const void* m) -> void* {
      return &(static_cast<O*>(at)->*(*static_cast<const MemberPtr*>(m)));
    };
    Values<M>(f);
    return Push(std::move(f));
  }

  template <class R>
  FieldInfo& Property(const char* name, R (T::*getter)() const) {
    using V = std::remove_cvref_t<R>;
    FieldInfo f;
    f.name = name;
    f.codec = CodecOf<V>::Get();
    f.read = [getter](const void* inst, const std::function<void(const void*)>& use) {
      const V value = (static_cast<const T*>(inst)->*getter)();
      use(&value);
    };
    return Push(std::move(f));
  }

  // A class-wide read-only value ("engine.fps"): the console reads it, scene data cannot set it.
  template <class R>
  FieldInfo& StaticProperty(const char* name, R (*getter)()) {
    using V = std::remove_cvref_t<R>;
    FieldInfo f;
    f.name = name;
    f.codec = CodecOf<V>::Get();
    f.flags |= kFieldClassWideValue;
    f.read = [getter](const void*, const std::function<void(const void*)>& use) {
      const V value = getter();
      use(&value);
    };
    return Push(std::move(f));
  }

  void Handler(const char* name, void (T::*fn)()) {
    Add(name, MessageArg::None, [fn](void* o, const MessageArg&) { (static_cast<T*>(o)->*fn)(); });
  }
  void Handler(const char* name, void (T::*fn)(int)) {
    Add(name, MessageArg::Int, [fn](void* o, const MessageArg& a) { (static_cast<T*>(o)->*fn)(a.i); });
  }
  void Handler(const char* name, void (T::*fn)(float)) {
    Add(name, MessageArg::Float, [fn](void* o, const MessageArg& a) {
      (static_cast<T*>(o)->*fn)(a.kind == MessageArg::Int ? static_cast<float>(a.i) : a.f);
    });
  }
  void Handler(const char* name, void (T::*fn)(const std::string&)) {
    Add(name, MessageArg::String, [fn](void* o, const MessageArg& a) { (static_cast<T*>(o)->*fn)(a.s); });
  }
  void Handler(const char* name, void (T::*fn)(GameObject*)) {
    Add(name, MessageArg::Object, [fn](void* o, const MessageArg& a) { (static_cast<T*>(o)->*fn)(a.o); });
  }
  // Handlers written as rows of a table: a callable on the component, with no argument or an int.
  void Handler(const char* name, std::function<void(T&)> fn) {
    Add(name, MessageArg::None, [fn = std::move(fn)](void* o, const MessageArg&) { fn(*static_cast<T*>(o)); });
  }
  void Handler(const char* name, std::function<void(T&, int)> fn) {
    Add(name, MessageArg::Int,
        [fn = std::move(fn)](void* o, const MessageArg& a) { fn(*static_cast<T*>(o), a.i); });
  }

  // Class-wide operations: none, int, float or text argument; a result is dropped.
  template <class R>
  void Function(const char* name, R (*fn)()) {
    AddFunction(name, MessageArg::None, [fn](const MessageArg&) { fn(); });
  }
  template <class R>
  void Function(const char* name, R (*fn)(int)) {
    AddFunction(name, MessageArg::Int, [fn](const MessageArg& a) { fn(a.i); });
  }
  template <class R>
  void Function(const char* name, R (*fn)(float)) {
    AddFunction(name, MessageArg::Float,
                [fn](const MessageArg& a) { fn(a.kind == MessageArg::Int ? static_cast<float>(a.i) : a.f); });
  }
  template <class R>
  void Function(const char* name, R (*fn)(const std::string&)) {
    AddFunction(name, MessageArg::String, [fn](const MessageArg& a) { fn(a.s); });
  }

 private:
  template <class M>
  static void Values(FieldInfo& f) {
    f.make = []() -> std::shared_ptr<void> { return std::make_shared<M>(); };
    f.copy = [](void* dst, const void* src) { *static_cast<M*>(dst) = *static_cast<const M*>(src); };
  }
  FieldInfo& Push(FieldInfo f) {
    for (FieldInfo& e : t_.fields)
      if (e.name == f.name) return e = std::move(f);  // a derived type may redeclare
    t_.fields.push_back(std::move(f));
    return t_.fields.back();
  }
  void Add(const char* name, MessageArg::Kind kind, std::function<void(void*, const MessageArg&)> fn) {
    HandlerInfo h;
    h.id = Messages::Intern(name);
    h.arg = kind;
    h.call = std::move(fn);
    auto& list = t_.handlers[h.id];
    for (auto& e : list)
      if (e.arg == kind) {
        e = std::move(h);
        return;
      }
    list.push_back(std::move(h));
  }
  void AddFunction(const char* name, MessageArg::Kind kind, std::function<void(const MessageArg&)> fn) {
    for (auto& e : t_.functions)
      if (e.name == name && e.arg == kind) {
        e.call = std::move(fn);
        return;
      }
    t_.functions.push_back({name, kind, std::move(fn)});
  }
  TypeInfo& t_;
};

namespace detail {
// A hook counts as overridden when the name found from T is not Component's own.
template <class S, class U, class L, class G>
constexpr uint8_t FrameHooksOf(S, U, L, G) {
  using Plain = void (Component::*)();
  return (std::is_same_v<S, Plain> ? 0 : kHookStart) | (std::is_same_v<U, Plain> ? 0 : kHookUpdate) |
         (std::is_same_v<L, Plain> ? 0 : kHookLateUpdate) | (std::is_same_v<G, Plain> ? 0 : kHookOnGUI);
}
template <class T>
Component* CreateComponent() {
  if constexpr (std::is_abstract_v<T> || !std::is_base_of_v<Component, T>) {
    return nullptr;
  } else {
    return new T();
  }
}
template <class T>
TypeInfo* BuildType(const char* name, void (*reflect)(TypeBuilder<T>&)) {
  auto* t = new TypeInfo();  // registry types live for the whole run
  t->name = name;
  t->size = sizeof(T);
  if constexpr (std::is_base_of_v<Component, T>) {
    if constexpr (!std::is_abstract_v<T>) t->create = &CreateComponent<T>;
  } else if constexpr (std::is_default_constructible_v<T>) {
    t->createRecord = []() -> void* { return new T(); };
  }
  TypeBuilder<T> b(*t);
  if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>) {
    static_assert(std::is_base_of_v<typename T::Super, T>,
                  "TARNEL_COMPONENT names a class that is not a base");
    b.template Base<typename T::Super>();
    t->frameHooks = T::FrameHooks();
  }
  reflect(b);
  t->IndexHandlers();
  TypeRegistry::Add(t);
  return t;
}
}  // namespace detail

}  // namespace engine

// Inside a component class: declares its type entry and its table.
// The base named here is the class's direct base: its fields and handlers join T's table, and
// GetComponent<Base>() finds T.
#define TARNEL_COMPONENT(T, BASE)                                                            \
 public:                                                                                     \
  using Super = BASE;                                                                        \
  static const ::engine::TypeInfo& StaticType();                                             \
  const ::engine::TypeInfo& GetType() const override {                                       \
    return StaticType();                                                                     \
  }                                                                                          \
  static void Reflect(::engine::TypeBuilder<T>& t);                                          \
  static uint8_t FrameHooks() {                                                              \
    return ::engine::detail::FrameHooksOf(&T::Start, &T::Update, &T::LateUpdate, &T::OnGUI); \
  }                                                                                          \
                                                                                             \
 private:

// Inside a record struct or a class-wide record (no instances in the scene).
#define TARNEL_RECORD(T)                         \
  static const ::engine::TypeInfo& StaticType(); \
  static void Reflect(::engine::TypeBuilder<T>& t);

// In the .cpp, after the Reflect table: the type entry, built once on first use.
#define TARNEL_IMPLEMENT(T, NAME)                                                              \
  const ::engine::TypeInfo& T::StaticType() {                                                  \
    static const ::engine::TypeInfo* type = ::engine::detail::BuildType<T>(NAME, &T::Reflect); \
    return *type;                                                                              \
  }
