/*
 * Turns console names into targets, reads and writes what they point at, and converts values
 * between words, JSON and printed text. Resolve decides what kind of thing a name means and fills
 * a Target; for fields, Walk follows the chain through the type registry to an address and its
 * codec. ReadTarget and WriteTarget then act on whichever part of the Target is set, and report
 * its stored error when none is. A Target holds raw pointers into live objects, so resolve the
 * name again for each command instead of keeping one.
 */
#include "app/ConsoleNames.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/core/ObjectProperties.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/core/TarnelCore.h"

using json = nlohmann::json;
using namespace engine;

namespace tarnel::console {

namespace {

// Narrows to float first so that the shortest form is that of the float: 0.1f is held in JSON as
// 0.10000000149011612 and prints as "0.1". NaN and infinities are spelled out, since JSON itself
// would dump them as null.
std::string FormatFloat(double d) {
  const float f = static_cast<float>(d);
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

}  // namespace

// Recurses through arrays and objects so that FormatFloat reaches every float inside; a plain dump
// would show the long double digits.
std::string Print(const json& v) {
  switch (v.type()) {
    case json::value_t::number_float:
      return FormatFloat(v.get<double>());
    case json::value_t::array: {
      std::string s = "[";
      for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + Print(v[i]);
      return s + "]";
    }
    case json::value_t::object: {
      std::string s = "{";
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        // The key is wrapped as a JSON string so that it gets quotes and escapes.
        s += (first ? "" : ", ") + Print(json(it.key())) + ": " + Print(*it);
        first = false;
      }
      return s + "}";
    }
    default:
      return v.dump(-1, ' ', false, json::error_handler_t::replace);
  }
}

namespace {

bool WalkChain(Target& t, const TypeInfo& type, void* instance, const std::string& chain);

// Walks "Field[2].Sub[0]" from a start value; on any mistake the target points nowhere.
bool Walk(Target& t, const TypeInfo& type, void* instance, const std::string& chain) {
  // A chain can fail halfway, after an outer field has already set codec and address. They are
  // cleared below so that a bad "Pos.Bad" reports its error instead of reading Pos.
  if (WalkChain(t, type, instance, chain)) return true;
  t.codec = nullptr;
  t.address = nullptr;
  t.computed = false;
  if (t.error.empty()) t.error = "cannot read " + chain;
  return false;
}

// Each pass of the loop takes one field name and the indexes behind it, then moves base to what
// was found. For "Field[2].Sub" the first pass ends on element 2 of Field, and the second looks up
// Sub in the record type of that element.
bool WalkChain(Target& t, const TypeInfo& type, void* instance, const std::string& chain) {
  size_t i = 0;
  const TypeInfo* current = &type;
  void* base = instance;
  bool first = true;
  while (i < chain.size()) {
    size_t j = i;
    while (j < chain.size() && chain[j] != '.' && chain[j] != '[') ++j;
    const std::string fieldName = chain.substr(i, j - i);
    // Null when the previous value's codec has no record type, so there are no names to look up
    // inside it.
    if (!current) {
      t.error = "\"" + fieldName + "\" is not a record field";
      return false;
    }
    const FieldInfo* f = current->FindField(fieldName);
    if (!f) {
      t.error = "no field \"" + fieldName + "\" in " + current->name;
      return false;
    }
    if (first) {
      // Only the outermost field is kept, because WriteTarget backs up and restores that one and
      // calls its change hook.
      t.field = f;
      first = false;
    }
    // Concerns names that start from a type alone. Once the walk steps into a record, instance is
    // set to its address and inner fields pass.
    if (!instance && !f->IsStatic() && !(f->flags & kFieldClassWideValue)) {
      t.error = current->name + "." + fieldName + " is not class-wide";
      return false;
    }
    if (f->IsProperty()) {
      if (j != chain.size()) {
        t.error = fieldName + " is a computed value: nothing to index or name inside it";
        return false;
      }
      // A property has no address to keep, so its value is turned into JSON inside the callback
      // and the target becomes read-only.
      f->read(base, [&](const void* v) { t.value = f->codec->Write(v); });
      t.computed = true;
      return true;
    }
    t.address = f->Resolve(base);
    t.codec = f->codec;
    i = j;
    while (i < chain.size() && chain[i] == '[') {
      const size_t close = chain.find(']', i);
      if (close == std::string::npos) {
        t.error = "missing ]";
        return false;
      }
      size_t index = 0;
      auto r = std::from_chars(chain.data() + i + 1, chain.data() + close, index);
      if (r.ec != std::errc() || r.ptr != chain.data() + close) {
        t.error = "bad index in " + chain;
        return false;
      }
      if (!t.codec->Element()) {
        t.error = fieldName + " is not an array";
        return false;
      }
      const size_t n = t.codec->Count(t.address);
      // Checked before At, so an address past the end is never asked for. With length 3 the valid
      // indexes are 0 to 2.
      if (index >= n) {
        t.error = "index " + std::to_string(index) + " outside " + fieldName + " (length " +
                  std::to_string(n) + ")";
        return false;
      }
      t.address = t.codec->At(t.address, index);
      t.codec = t.codec->Element();
      // Only the first index on a component's own top field gets a label. For a second index i no
      // longer equals j, and inside a record base is no longer the component, so both give an
      // empty label.
      t.label = base == t.instance && t.field == f && i == j && t.instance
                    ? static_cast<Component*>(t.instance)->SlotLabel(f->name, index)
                    : std::string();
      i = close + 1;
    }
    if (i < chain.size()) t.label.clear();  // the name goes on inside the slot
    if (i < chain.size() && chain[i] == '.') {
      ++i;
      // Null if the value is not a record; the next pass reports that with the name that follows.
      current = t.codec->Record();
      base = t.address;
      instance = base;
    }
  }
  // An empty chain never enters the loop and fails here with no message, which Walk then supplies.
  return t.codec != nullptr;
}

GameObject* Player() {
  if (TarnelCore::Player) return TarnelCore::Player.get();
  return GameObject::FindWithTag("Player");
}

json Vec(const Vector3& v) {
  return json::array({v.x, v.y, v.z});
}

// Read-only views beside the object's own properties.
bool ReadView(const GameObject& go, const std::string& view, json& out) {
  // Returns false with out untouched for any other name, so that Resolve goes on to the object's
  // properties.
  if (view == "activeInHierarchy")
    out = go.activeInHierarchy();
  else if (view == "worldPosition")
    out = Vec(go.transform()->position());
  else if (view == "worldRotation")
    out = Vec(go.transform()->eulerAngles());
  else
    return false;
  return true;
}

}  // namespace

// The order of the tests decides what a name means: "scene" first, then anything with "#" as a
// component member, then a type name before the first dot, and last an object path. A registered
// type therefore hides an object of the same name. Failure is told only through error, with
// nothing else for ReadTarget to act on.
Target Resolve(const std::string& name) {
  Target t;
  if (name == "scene") {
    t.property = "scene";
    return t;
  }
  Scene* scene = Engine::ActiveScene();
  if (name.find('#') != std::string::npos) {
    MemberName m;
    if (!ParseMemberName(name, m, t.error)) return t;
    GameObject* go = scene ? scene->Find(m.path, true) : nullptr;
    if (!go) {
      t.error = "no object \"" + m.path + "\"";
      return t;
    }
    const TypeInfo* type = TypeRegistry::Find(m.type);
    Component* c = type ? go->GetComponent(*type) : nullptr;
    if (!c) {
      t.error = "object \"" + m.path + "\" has no " + m.type;
      return t;
    }
    // A field that the component type itself calls "enabled" wins over the component's on/off
    // switch.
    if (m.member == "enabled" && !type->FindField("enabled")) {
      t.component = c;
      t.property = "enabled";
      return t;
    }
    // Set before the walk, which compares against it to find slot labels; WriteTarget needs it
    // later for the backup and the change hook.
    t.instance = c;
    Walk(t, *type, c, m.member);
    return t;
  }
  const auto dot = name.find('.');
  if (dot == std::string::npos) {
    t.error = "unknown name \"" + name + "\"";
    return t;
  }
  if (const TypeInfo* type = TypeRegistry::Find(name.substr(0, dot))) {
    Walk(t, *type, nullptr, name.substr(dot + 1));
    return t;
  }
  // An object property: player.position, PATH.active ...
  MemberName m;
  if (!ParseMemberName(name, m, t.error)) return t;
  GameObject* go = m.path == "player" ? Player() : scene ? scene->Find(m.path, true) : nullptr;
  if (!go) {
    t.error = m.path == "player" ? "no player in this scene" : "unknown name \"" + name + "\"";
    return t;
  }
  json view;
  // The view is read now, so the target carries a snapshot, and computed makes WriteTarget refuse
  // it.
  if (ReadView(*go, m.member, view)) {
    t.computed = true;
    t.value = std::move(view);
    return t;
  }
  // ReadTarget and WriteTarget use the result of this same lookup without a null check, so an
  // unknown property must stop here.
  if (!FindObjectProperty(m.member)) {
    t.error = "unknown property \"" + m.member + "\" of " + m.path;
    return t;
  }
  t.object = go;
  t.property = m.member;
  return t;
}

bool ReadTarget(const Target& t, json& out, std::string& error) {
  if (t.computed) {
    out = t.value;
  } else if (t.property == "scene") {
    Scene* s = Engine::ActiveScene();
    out = s ? s->name() : "";
  } else if (t.component) {
    out = t.component->enabled();
  } else if (t.object) {
    out = FindObjectProperty(t.property)->read(*t.object);
  } else if (t.codec) {
    out = t.codec->Write(t.address);
  } else {
    error = t.error;
    return false;
  }
  return true;
}

// Refuses read-only targets first, then writes by kind. Only codec fields get the backup and
// change hook below; object properties are left to their own write function.
bool WriteTarget(const Target& t, const json& v, std::string& error) {
  if (t.computed) {
    error = "read-only";
    return false;
  }
  if (t.property == "scene") {
    error = "\"scene\" is read-only; use load";
    return false;
  }
  if (t.component) {
    if (!v.is_boolean()) {
      error = "expected true or false";
      return false;
    }
    t.component->SetEnabled(v.get<bool>());
    return true;
  }
  LoadContext ctx;
  ctx.scene = Engine::ActiveScene();
  ctx.immediate = true;
  std::vector<std::string> parts;  // an array or record reports a bad part here
  // Errors about single parts are collected here, and the first one is used if the codec gives no
  // message of its own.
  ctx.errors = &parts;
  if (t.object) return FindObjectProperty(t.property)->write(*t.object, v, ctx, error);
  if (!t.codec) {
    error = t.error;
    return false;
  }
  // An array or record is read part by part: a refused value puts the whole field back as it was.
  std::shared_ptr<void> before;
  // The backup covers the whole top field even when the name points deep inside it. It needs a way
  // to make and copy the value, and an instance unless the field is static; otherwise no backup is
  // taken.
  void* field = t.field && t.field->make && t.field->copy && (t.field->IsStatic() || t.instance)
                    ? t.field->Resolve(t.instance)
                    : nullptr;
  if (field) {
    before = t.field->make();
    t.field->copy(before.get(), field);
  }
  if (!t.codec->Read(t.address, v, ctx, error)) {
    // The copy goes back before returning, because the codec may already have changed some parts.
    if (field) t.field->copy(field, before.get());
    if (error.empty() && !parts.empty()) error = parts.front();
    return false;
  }
  // Runs only after a successful write, and only when there is an instance to tell.
  if (t.field && t.field->changed && t.instance) t.field->changed(t.instance);
  return true;
}

json ParseValue(const std::string& word) {
  // Tested before parsing, so that deep input never becomes a nested value that Print or Same
  // would recurse through.
  if (DataNesting(word) > kMaxDataNesting) return json(word);  // refused by every codec as a bare word
  json v = json::parse(word, nullptr, false);
  // Parsing with exceptions off yields a discarded value on bad input: Level1 becomes the text
  // "Level1", while 12 is a number and "12" in quotes is a text.
  if (v.is_discarded()) return json(word);
  return v;
}

bool ParseArg(const std::string& word, MessageArg& arg) {
  if (word.empty()) return false;
  if (word[0] == '@') {
    GameObject* go = GameObject::Find(word.substr(1));
    if (!go) return false;
    arg = MessageArg(go);
    return true;
  }
  const json v = ParseValue(word);
  if (v.is_number_integer()) {
    // JSON keeps large positive integers as unsigned, so they are compared as such; read as
    // signed, the largest would turn negative and be misjudged. 2147483647 passes and 2147483648
    // is refused.
    if (v.is_number_unsigned() ? v.get<uint64_t>() > INT32_MAX
                               : v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
      return false;
    arg = MessageArg(static_cast<int>(v.get<int64_t>()));
  } else if (v.is_number_float() && std::isfinite(v.get<float>())) {
    arg = MessageArg(v.get<float>());
  } else if (v.is_string() && word[0] == '"') {
    arg = MessageArg(v.get<std::string>());
  } else {
    return false;
  }
  return true;
}

// Booleans count as 1 and 0, so true equals 1. With the tolerance 1.00005 equals 1 and 1.001 does
// not; NaN equals nothing.
bool Same(const json& a, const json& b) {
  auto num = [](const json& v, double& d) {
    if (v.is_number())
      d = v.get<double>();
    else if (v.is_boolean())
      d = v.get<bool>() ? 1 : 0;
    else
      return false;
    return true;
  };
  double x, y;
  if (num(a, x) && num(b, y)) return std::fabs(x - y) <= 1e-4;
  // Lengths must match, and each pair is compared by these same rules, tolerance included.
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!Same(a[i], b[i])) return false;
    return true;
  }
  if (a.is_null() || b.is_null()) {
    auto none = [](const json& v) { return v.is_null() || (v.is_string() && (v == "null" || v == "none")); };
    return none(a) && none(b);
  }
  // Texts and objects are compared exactly, so the tolerance does not reach numbers inside an
  // object.
  return a == b;
}

json DumpGameState() {
  json out = json::object();
  Scene* s = Engine::ActiveScene();
  out["scene"] = s ? s->name() : "";
  out["random"] = Random::State();  // where the shared generator stands: any draw off the seed shows here
  for (const TypeInfo* type : TypeRegistry::All()) {
    json fields = json::object();
    for (const FieldInfo& f : type->fields)
      if (f.IsStatic()) fields[f.name] = f.codec->Write(f.Resolve(nullptr));
    if (!fields.empty()) out[type->name] = std::move(fields);
  }
  return out;
}

bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // n is the number of bytes that follow the lead byte, and 9 marks a byte that cannot start a
    // character.
    size_t n = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 9;
    // Also refuses C0 and C1, which could only start overlong forms, and a character cut off by
    // the end of the text.
    if (n == 9 || (n == 1 && c < 0xC2) || i + n >= s.size()) return false;
    uint32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d >> 6) != 0x2) return false;
      // Each following byte adds six bits: E2 82 AC starts with 2, becomes 0x82 and ends as
      // 0x20AC.
      cp = (cp << 6) | (d & 0x3F);
    }
    // Refuses characters written longer than needed, surrogates, and values above 0x10FFFF.
    if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += n + 1;
  }
  return true;
}

}  // namespace tarnel::console
