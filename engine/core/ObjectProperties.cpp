/*
 * Holds one static table of a game object's own properties, each row pairing a JSON writer with a
 * JSON reader and, for most rows, a direct copy between two objects. A writer that decodes a value
 * does so into a local and calls the setter only once that has succeeded, so a bad value never
 * reaches the object. Callers walk the rows in table order or fetch one by name.
 */
#include "engine/core/ObjectProperties.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

using json = nlohmann::json;

namespace engine {

namespace {

// Nothing in this signature ties T to the codec, so the caller must pair them: std::string with
// StringCodec, int with IntCodec.
template <class T>
bool Decode(const FieldCodec* codec, const json& v, LoadContext& ctx, T& out, std::string& error) {
  return codec->Read(&out, v, ctx, error);
}

json Vec(const Vector3& v) {
  return json::array({v.x, v.y, v.z});
}

const std::vector<ObjectProperty>& Table() {
  // Built on the first call and not changed afterwards, so the row pointers FindObjectProperty
  // hands out stay valid. The parent and active rows have a null copy, which callers must test
  // for.
  static const std::vector<ObjectProperty> table{
      {"name", StringCodec(), true,
       [](GameObject& go, const json& v, LoadContext& ctx, std::string& e) {
         std::string s;
         if (!Decode(StringCodec(), v, ctx, s, e)) return false;
         go.SetName(std::move(s));
         return true;
       },
       [](const GameObject& go) { return json(go.name()); },
       [](GameObject& d, const GameObject& s) { d.SetName(s.name()); }},
      {"tag", StringCodec(), true,
       [](GameObject& go, const json& v, LoadContext& ctx, std::string& e) {
         std::string s;
         if (!Decode(StringCodec(), v, ctx, s, e)) return false;
         go.SetTag(std::move(s));
         return true;
       },
       [](const GameObject& go) { return json(go.tag()); },
       [](GameObject& d, const GameObject& s) { d.SetTag(s.tag()); }},
      {"layer", IntCodec(), true,
       [](GameObject& go, const json& v, LoadContext& ctx, std::string& e) {
         int l = 0;
         std::string ignored;
         // The codec's own message is dropped because one text serves both failures, a value that
         // is no integer and one out of range: 32 gives "expected integer 0..31, got 32".
         if (!Decode(IntCodec(), v, ctx, l, ignored) || l < 0 || l > 31) {
           // The replace handler keeps dump from throwing when the rejected value is a string with
           // invalid UTF-8.
           e = "expected integer 0..31, got " + v.dump(-1, ' ', false, json::error_handler_t::replace);
           return false;
         }
         go.SetLayer(l);
         return true;
       },
       [](const GameObject& go) { return json(go.layer()); },
       [](GameObject& d, const GameObject& s) { d.SetLayer(s.layer()); }},
      {"position", Vector3Codec(), true,
       [](GameObject& go, const json& v, LoadContext& ctx, std::string& e) {
         Vector3 p;
         if (!Decode(Vector3Codec(), v, ctx, p, e)) return false;
         go.transform()->SetLocalPosition(p);
         return true;
       },
       [](const GameObject& go) { return Vec(go.transform()->localPosition()); },
       [](GameObject& d, const GameObject& s) {
         d.transform()->SetLocalPosition(s.transform()->localPosition());
       }},
      {"rotation", Vector3Codec(), true,
       [](GameObject& go, const json& v, LoadContext& ctx, std::string& e) {
         Vector3 r;
         if (!Decode(Vector3Codec(), v, ctx, r, e)) return false;
         go.transform()->SetLocalEulerAngles(r);
         return true;
       },
       [](const GameObject& go) { return Vec(go.transform()->localEulerAngles()); },
       [](GameObject& d, const GameObject& s) {
         // Copies the quaternion itself, so no Euler conversion comes between the original and its
         // copy.
         d.transform()->SetLocalRotation(s.transform()->localRotation());
       }},
      {"scale", Vector3Codec(), true,
       [](GameObject& go, const json& v, LoadContext& ctx, std::string& e) {
         Vector3 s;
         if (!Decode(Vector3Codec(), v, ctx, s, e)) return false;
         go.transform()->SetLocalScale(s);
         return true;
       },
       [](const GameObject& go) { return Vec(go.transform()->localScale()); },
       [](GameObject& d, const GameObject& s) { d.transform()->SetLocalScale(s.transform()->localScale()); }},
      {"parent", GameObjectRefCodec(), false,
       [](GameObject& go, const json& v, LoadContext& ctx, std::string& e) {
         // Null and the empty string both detach the object. This has to precede the string check
         // below, which would reject null.
         if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
           go.transform()->SetParent(nullptr);
           return true;
         }
         if (!v.is_string()) {
           e = "expected object path";
           return false;
         }
         GameObject* p = ctx.FindObject(v.get<std::string>());
         if (!p) {
           e = "no object \"" + v.get<std::string>() + "\"";
           return false;
         }
         // SetParent refuses by returning false, and the message names a cycle as the reason:
         // putting A under A/B would make A its own ancestor.
         if (!go.transform()->SetParent(p->transform())) {
           e = "\"" + p->Path() + "\" is " + go.name() + " itself or below it";
           return false;
         }
         return true;
       },
       [](const GameObject& go) {
         const Transform* p = go.transform()->parent();
         // A root reads as null, a form the writer above takes as well.
         return p ? json(p->gameObject()->Path()) : json(nullptr);
       },
       nullptr},
      {"active", BoolCodec(), true,
       [](GameObject& go, const json& v, LoadContext& ctx, std::string& e) {
         bool b = false;
         if (!Decode(BoolCodec(), v, ctx, b, e)) return false;
         go.SetActive(b);
         return true;
       },
       [](const GameObject& go) { return json(go.activeSelf()); }, nullptr},
  };
  return table;
}

}  // namespace

const std::vector<ObjectProperty>& ObjectProperties() {
  return Table();
}

// A plain scan over eight rows. The match is exact and case-sensitive, and an unknown name gives
// null.
const ObjectProperty* FindObjectProperty(std::string_view name) {
  for (const ObjectProperty& p : Table())
    if (name == p.name) return &p;
  return nullptr;
}

}  // namespace engine
