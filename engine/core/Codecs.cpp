// Field codecs: how each kind of field is read from scene data and written back.
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/CodecsCommon.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

using json = nlohmann::json;

namespace engine {

namespace {

using codecs::Cached;
using codecs::Describe;
using codecs::Fail;

// out changes only when the value is taken.
bool ReadFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  // The check comes after narrowing, because a number such as 1e39 is finite as a double but
  // infinite as a float.
  const float f = v.get<float>();
  if (!std::isfinite(f)) return false;
  out = f;
  return true;
}

class BoolC final : public FieldCodec {
 public:
  std::string Expected() const override { return "true or false"; }
  bool Read(void* dst, const json& v, LoadContext&, std::string& e) const override {
    // The numbers 0 and 1 are taken as well. Read as unsigned, -1 becomes a huge value, so the
    // single upper bound refuses negative numbers too.
    if (v.is_boolean())
      *static_cast<bool*>(dst) = v.get<bool>();
    else if (v.is_number_integer() && v.get<uint64_t>() <= 1)
      *static_cast<bool*>(dst) = v.get<uint64_t>() == 1;
    else
      return Fail(e, Expected(), v);
    return true;
  }
  json Write(const void* src) const override { return *static_cast<const bool*>(src); }
};

class IntC final : public FieldCodec {
 public:
  std::string Expected() const override { return "integer"; }
  bool Read(void* dst, const json& v, LoadContext&, std::string& e) const override {
    // Large unsigned values are stopped before the signed read below, where 18446744073709551615
    // would wrap to -1 and pass the range check.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX))
      return Fail(e, "32-bit integer", v);
    if (v.is_number_integer()) {
      const int64_t x = v.get<int64_t>();
      if (x < INT32_MIN || x > INT32_MAX) return Fail(e, "32-bit integer", v);
      *static_cast<int*>(dst) = static_cast<int>(x);
      return true;
    }
    if (v.is_number_float()) {
      const double d = v.get<double>();
      // A whole number written as a float is accepted: 3.0 reads as 3, while 3.5 is refused. The
      // range test comes before the cast, which is undefined for values that do not fit an int.
      if (std::floor(d) == d && d >= INT32_MIN && d <= INT32_MAX) {
        *static_cast<int*>(dst) = static_cast<int>(d);
        return true;
      }
    }
    return Fail(e, Expected(), v);
  }
  json Write(const void* src) const override { return *static_cast<const int*>(src); }
};

class FloatC final : public FieldCodec {
 public:
  std::string Expected() const override { return "number"; }
  bool Read(void* dst, const json& v, LoadContext&, std::string& e) const override {
    // ReadFloat can write straight into the field, since it leaves the field alone when it refuses
    // a value.
    if (!ReadFloat(v, *static_cast<float*>(dst))) return Fail(e, Expected(), v);
    return true;
  }
  json Write(const void* src) const override { return *static_cast<const float*>(src); }
};

class StringC final : public FieldCodec {
 public:
  std::string Expected() const override { return "text"; }
  bool Read(void* dst, const json& v, LoadContext&, std::string& e) const override {
    // Null reads as empty text rather than as an error.
    if (v.is_null())
      static_cast<std::string*>(dst)->clear();
    else if (v.is_string())
      *static_cast<std::string*>(dst) = v.get<std::string>();
    else
      return Fail(e, Expected(), v);
    return true;
  }
  json Write(const void* src) const override { return *static_cast<const std::string*>(src); }
};

// Reads N numbers from an array of exactly that length or from an object with the given keys. Keys
// left out become 0, so {"y": 2} read as three numbers gives 0, 2, 0. A failure can leave out
// partly filled, which is why callers pass a local buffer and copy it to the field only on
// success.
template <int N>
bool ReadFloats(const json& v, float* out, const char* const* keys) {
  if (v.is_array()) {
    if (v.size() != N) return false;
    for (int i = 0; i < N; ++i)
      if (!ReadFloat(v[static_cast<size_t>(i)], out[i])) return false;
    return true;
  }
  if (v.is_object()) {
    for (int i = 0; i < N; ++i) {
      auto it = v.find(keys[i]);
      if (it == v.end()) {
        out[i] = 0;
        continue;
      }
      if (!ReadFloat(*it, out[i])) return false;
    }
    // A second pass over the object's own keys refuses unknown ones; otherwise a misspelt key
    // would quietly leave its component at 0.
    for (auto it = v.begin(); it != v.end(); ++it) {
      bool known = false;
      for (int i = 0; i < N; ++i) known |= it.key() == keys[i];
      if (!known) return false;
    }
    return true;
  }
  return false;
}

// Shared by the vector codecs, which look only at the first N names; a "z" in a two-component
// vector is therefore refused as unknown.
const char* const kXyz[] = {"x", "y", "z", "w"};

class Vec2C final : public FieldCodec {
 public:
  std::string Expected() const override { return "[x, y]"; }
  bool Read(void* dst, const json& v, LoadContext&, std::string& e) const override {
    float f[2];
    if (!ReadFloats<2>(v, f, kXyz)) return Fail(e, Expected(), v);
    *static_cast<Vector2*>(dst) = Vector2(f[0], f[1]);
    return true;
  }
  json Write(const void* src) const override {
    auto p = *static_cast<const Vector2*>(src);
    return json::array({p.x, p.y});
  }
};

class Vec3C final : public FieldCodec {
 public:
  std::string Expected() const override { return "[x, y, z]"; }
  bool Read(void* dst, const json& v, LoadContext&, std::string& e) const override {
    float f[3];
    if (!ReadFloats<3>(v, f, kXyz)) return Fail(e, Expected(), v);
    *static_cast<Vector3*>(dst) = Vector3(f[0], f[1], f[2]);
    return true;
  }
  json Write(const void* src) const override {
    auto p = *static_cast<const Vector3*>(src);
    return json::array({p.x, p.y, p.z});
  }
};

// Rotations are Euler degrees in scene data and quaternions in memory. Several sets of angles
// describe the same rotation, so the angles written back may differ from those that were read.
class QuatC final : public FieldCodec {
 public:
  std::string Expected() const override { return "Euler angles [x, y, z] in degrees"; }
  bool Read(void* dst, const json& v, LoadContext&, std::string& e) const override {
    float f[3];
    if (!ReadFloats<3>(v, f, kXyz)) return Fail(e, Expected(), v);
    *static_cast<Quaternion*>(dst) = Math::FromEuler(Vector3(f[0], f[1], f[2]));
    return true;
  }
  json Write(const void* src) const override {
    auto p = Math::ToEuler(*static_cast<const Quaternion*>(src));
    return json::array({p.x, p.y, p.z});
  }
};

// Gives -1 for anything that is not a hex digit, which the colour reader takes as a refusal.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class ColorC final : public FieldCodec {
 public:
  std::string Expected() const override { return "colour [r, g, b] or [r, g, b, a] (0..1) or \"#RRGGBB\""; }
  bool Read(void* dst, const json& v, LoadContext&, std::string& e) const override {
    // The colour is gathered here and stored at the end, so a value that fails halfway leaves the
    // field as it was.
    Color c;
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
      float f[4] = {1, 1, 1, 1};
      for (size_t i = 0; i < v.size(); ++i)
        if (!ReadFloat(v[i], f[i])) return Fail(e, Expected(), v);
      c = Color(f[0], f[1], f[2], f[3]);
    } else if (v.is_string()) {
      const std::string s = v.get<std::string>();
      // Seven characters are the # and three pairs of digits; nine add a pair for alpha.
      if (s.size() != 7 && s.size() != 9) return Fail(e, Expected(), v);
      if (s[0] != '#') return Fail(e, Expected(), v);
      float f[4] = {1, 1, 1, 1};
      // For seven characters i runs from 0 to 2 and the last digit read is s[6]; alpha then keeps
      // its 1 from above. "#FF8000" gives 1, about 0.502, and 0.
      for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return Fail(e, Expected(), v);
        f[i] = static_cast<float>(hi * 16 + lo) / 255.f;
      }
      c = Color(f[0], f[1], f[2], f[3]);
    } else if (v.is_object()) {
      float f[4];
      static const char* const keys[] = {"r", "g", "b", "a"};
      // ReadFloats would fill a missing alpha with 0 and make the colour transparent, so a copy
      // gets an alpha of 1 first.
      json w = v;
      if (!w.contains("a")) w["a"] = 1.0;
      if (!ReadFloats<4>(w, f, keys)) return Fail(e, Expected(), v);
      c = Color(f[0], f[1], f[2], f[3]);
    } else {
      return Fail(e, Expected(), v);
    }
    *static_cast<Color*>(dst) = c;
    return true;
  }
  json Write(const void* src) const override {
    auto c = *static_cast<const Color*>(src);
    return json::array({c.r, c.g, c.b, c.a});
  }
};

// Gives the name only when the scene's template lookup returns this very object. An ordinary
// object that shares a template's name gets an empty string and is written by its path.
std::string TemplateName(const GameObject* go, const Scene* scene) {
  if (!go || !scene) return {};
  GameObject* t = scene->FindTemplate(go->name());
  return t == go ? go->name() : std::string();
}

json RefJson(const GameObject* go) {
  if (!go) return nullptr;
  if (std::string t = TemplateName(go, go->scene()); !t.empty()) return "template:" + t;
  return go->Path();
}

// A reference to an object, stored as text and looked up through the load context. Lookup is
// normally deferred, since the target may come later in the scene data than the field that names
// it.
class GameObjectRefC final : public FieldCodec {
 public:
  std::string Expected() const override { return "object path"; }
  bool Read(void* dst, const json& v, LoadContext& ctx, std::string& e) const override {
    auto* h = static_cast<HandleBase*>(dst);
    if (v.is_null()) {
      h->set(nullptr);
      return true;
    }
    if (!v.is_string()) return Fail(e, Expected(), v);
    const std::string path = v.get<std::string>();
    if (path.empty()) {
      h->set(nullptr);
      return true;
    }
    // The path is captured by value because a deferred lookup runs after Read has returned. The
    // context is captured by reference, so it has to outlive the lookups it holds. The handle
    // comes in as an argument instead of being tied to dst.
    auto resolve = [path, &ctx](HandleBase& out, std::string& err) {
      GameObject* go = ctx.FindObject(path);
      if (!go) {
        err = "no object \"" + path + "\"";
        return false;
      }
      out.set(go);
      return true;
    };
    if (ctx.immediate) return resolve(*h, e);
    // Returning true here means only that the value is well formed; a missing object is reported
    // when the lookup runs.
    ctx.Defer(resolve);
    return true;
  }
  json Write(const void* src) const override {
    return RefJson(static_cast<GameObject*>(static_cast<const HandleBase*>(src)->raw()));
  }
  void Remap(void* value, const ObjectMap& map) const override {
    auto* h = static_cast<HandleBase*>(value);
    // Every set handle takes whatever the map returns for its object; an empty one stays empty.
    if (Object* o = h->raw()) h->set(map(o));
  }
  bool HasReferences() const override { return true; }
};

// Like an object reference, with an optional type after a '#'. Without it, the field's declared
// type is what gets looked for on the object.
class ComponentRefC final : public FieldCodec {
 public:
  explicit ComponentRefC(const TypeInfo& t) : type_(t) {}
  std::string Expected() const override { return "\"object path#" + type_.name + "\""; }
  bool Read(void* dst, const json& v, LoadContext& ctx, std::string& e) const override {
    auto* h = static_cast<HandleBase*>(dst);
    if (v.is_null()) {
      h->set(nullptr);
      return true;
    }
    if (!v.is_string()) return Fail(e, Expected(), v);
    std::string path = v.get<std::string>(), typeName;
    if (path.empty()) {
      h->set(nullptr);
      return true;
    }
    // "Door/Hinge#Light" splits into the path "Door/Hinge" and the type name "Light".
    if (auto hash = path.find('#'); hash != std::string::npos) {
      typeName = path.substr(hash + 1);
      path.resize(hash);
    }
    const TypeInfo* want = &type_;
    if (!typeName.empty()) {
      const TypeInfo* named = TypeRegistry::Find(typeName);
      // The type is checked at once, even when the object lookup is deferred. It has to be the
      // field's type or one derived from it, since the handle will be used as that type.
      if (!named || !named->IsA(type_)) {
        e = "\"" + typeName + "\" is not a " + type_.name;
        return false;
      }
      want = named;
    }
    auto resolve = [path, want, &ctx](HandleBase& out, std::string& err) {
      GameObject* go = ctx.FindObject(path);
      if (!go) {
        err = "no object \"" + path + "\"";
        return false;
      }
      Component* c = go->GetComponent(*want);
      if (!c) {
        err = "object \"" + path + "\" has no " + want->name;
        return false;
      }
      out.set(c);
      return true;
    };
    if (ctx.immediate) return resolve(*h, e);
    ctx.Defer(resolve);
    return true;
  }
  json Write(const void* src) const override {
    auto* c = static_cast<Component*>(static_cast<const HandleBase*>(src)->raw());
    if (!c) return nullptr;
    json j = RefJson(c->gameObject());
    // Writes the component's actual type, not the field's, so that reading it back asks for the
    // same derived type.
    return j.get<std::string>() + "#" + c->GetType().name;
  }
  void Remap(void* value, const ObjectMap& map) const override {
    auto* h = static_cast<HandleBase*>(value);
    if (Object* o = h->raw()) h->set(map(o));
  }
  bool HasReferences() const override { return true; }

 private:
  const TypeInfo& type_;
};

// Works on asset pointers of different types through two functions: assign_ stores an asset in the
// field or returns false if the type does not fit, and get_ reads the field as a plain Asset.
class AssetRefC final : public FieldCodec {
 public:
  using Assign = bool (*)(void*, const std::shared_ptr<Asset>&);
  using Get = const Asset* (*)(const void*);
  AssetRefC(std::string kind, Assign a, Get g) : kind_(std::move(kind)), assign_(a), get_(g) {}
  std::string Expected() const override { return "\"" + kind_ + ":name\""; }
  bool Read(void* dst, const json& v, LoadContext&, std::string& e) const override {
    if (v.is_null()) return assign_(dst, nullptr);
    if (!v.is_string()) return Fail(e, Expected(), v);
    const std::string s = v.get<std::string>();
    if (s.empty()) return assign_(dst, nullptr);
    const auto colon = s.find(':');
    // The part before the first colon has to equal the kind exactly, and a name has to follow. For
    // the kind "mesh", "mesh:cube" passes, while "cube", "mesh:" and "texture:cube" are refused.
    if (colon == std::string::npos || s.compare(0, colon, kind_) != 0 || colon + 1 == s.size())
      return Fail(e, Expected(), v);
    std::string err;
    auto asset = Assets::Load(kind_, s.substr(colon + 1), err);
    if (!asset) {
      e = err;
      return false;
    }
    if (!assign_(dst, asset)) {
      e = "\"" + s + "\" is of another kind";
      return false;
    }
    return true;
  }
  json Write(const void* src) const override {
    const Asset* a = get_(src);
    if (!a) return nullptr;
    std::string ref = Assets::RefOf(a);
    // An asset made in code and never put in the asset table has no recorded reference, so one is
    // built from the kind and its own name.
    return ref.empty() ? json(kind_ + ":" + a->name) : json(ref);
  }

 private:
  std::string kind_;
  Assign assign_;
  Get get_;
};

}  // namespace

// The plain codecs hold no state, so one static instance serves every field of its type, and the
// returned pointer stays valid until the program shuts down.
const FieldCodec* BoolCodec() {
  static BoolC c;
  return &c;
}
const FieldCodec* IntCodec() {
  static IntC c;
  return &c;
}
const FieldCodec* FloatCodec() {
  static FloatC c;
  return &c;
}
const FieldCodec* StringCodec() {
  static StringC c;
  return &c;
}
const FieldCodec* Vector2Codec() {
  static Vec2C c;
  return &c;
}
const FieldCodec* Vector3Codec() {
  static Vec3C c;
  return &c;
}
const FieldCodec* QuaternionCodec() {
  static QuatC c;
  return &c;
}
const FieldCodec* ColorCodec() {
  static ColorC c;
  return &c;
}
const FieldCodec* GameObjectRefCodec() {
  static GameObjectRefC c;
  return &c;
}

const FieldCodec* ComponentRefCodec(const TypeInfo& type) {
  // Keyed by the address of the type description, which the codec also keeps as a reference, so
  // the description has to outlive it.
  static std::map<const TypeInfo*, std::unique_ptr<ComponentRefC>> cache;
  return Cached(cache, &type, type);
}

const FieldCodec* AssetRefCodec(const char* kind, bool (*assign)(void*, const std::shared_ptr<Asset>&),
                                const Asset* (*get)(const void*)) {
  static std::map<void*, std::unique_ptr<AssetRefC>> cache;
  // The address of assign is the key and kind takes no part in it, so each assign function should
  // go with a single kind.
  return Cached(cache, reinterpret_cast<void*>(assign), std::string(kind), assign, get);
}

}  // namespace engine
