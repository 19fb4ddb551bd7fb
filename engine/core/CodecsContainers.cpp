// Field codecs of enumerations, arrays and records: values made of other values.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <typeindex>

#include "engine/core/CodecsCommon.h"
#include "engine/core/LoadContext.h"
#include "engine/core/TypeRegistry.h"

using json = nlohmann::json;

namespace engine {

namespace {

using codecs::Cached;
using codecs::Fail;

struct EnumDef {
  std::string name;
  // Searched front to back, so where two names share a value the first one listed is the one
  // written out.
  std::vector<std::pair<std::string, int64_t>> values;
};
// Built on first use, so a RegisterEnum call made during static initialisation still finds a
// constructed map.
std::map<std::type_index, EnumDef>& enums() {
  static std::map<std::type_index, EnumDef> m;
  return m;
}

// Reads an enum from a listed name or a listed integer and writes it back as a name. The table is
// looked up by type at each call instead of being held, so a codec may be made before RegisterEnum
// has run; until then Read fails for any value and Write gives the bare number.
class EnumC final : public FieldCodec {
 public:
  EnumC(std::type_index t, size_t size, bool isSigned) : type_(t), size_(size), signed_(isSigned) {}
  std::string Expected() const override {
    auto it = enums().find(type_);
    if (it == enums().end()) return "enumeration";
    std::string s = "one of";
    for (auto& [n, v] : it->second.values) s += " " + n;
    return s;
  }
  bool Read(void* dst, const json& v, LoadContext&, std::string& e) const override {
    auto it = enums().find(type_);
    if (it != enums().end()) {
      if (v.is_string()) {
        for (auto& [n, val] : it->second.values)
          if (n == v.get<std::string>()) {
            Store(dst, val);
            return true;
          }
      } else if (v.is_number_integer() && !(v.is_number_unsigned() && v.get<uint64_t>() > INT64_MAX)) {
        // The condition above turns away numbers past INT64_MAX, because get<int64_t> would wrap
        // them: 18446744073709551615 would become -1 and match an entry with that value.
        for (auto& [n, val] : it->second.values)
          if (val == v.get<int64_t>()) {
            Store(dst, val);
            return true;
          }
      }
    }
    return Fail(e, Expected(), v);
  }
  json Write(const void* src) const override {
    const int64_t x = Load(src);
    auto it = enums().find(type_);
    if (it != enums().end())
      for (auto& [n, val] : it->second.values)
        if (val == x) return n;
    // No entry has this value, so the number itself is written and nothing is lost. Read takes a
    // number back only when the table lists it.
    return x;
  }

 private:
  // By the enum's own size: a narrow enum must not spill into its neighbours.
  void Store(void* dst, int64_t v) const {
    // Signedness plays no part in storing, since only the low bytes are kept: 200 in a one-byte
    // enum is stored as the byte 0xC8 either way. Load needs the flag to tell 200 from -56.
    switch (size_) {
      case 1:
        *static_cast<int8_t*>(dst) = static_cast<int8_t>(v);
        break;
      case 2:
        *static_cast<int16_t*>(dst) = static_cast<int16_t>(v);
        break;
      case 4:
        *static_cast<int32_t*>(dst) = static_cast<int32_t>(v);
        break;
      default:
        *static_cast<int64_t*>(dst) = v;
        break;
    }
  }
  // Widens to the int64_t form the table uses. The byte 0xFF must come back as -1 for a signed
  // enum and as 255 for an unsigned one, or the lookup in Write misses its entry.
  int64_t Load(const void* src) const {
    switch (size_) {
      case 1:
        return signed_ ? *static_cast<const int8_t*>(src) : *static_cast<const uint8_t*>(src);
      case 2:
        return signed_ ? *static_cast<const int16_t*>(src) : *static_cast<const uint16_t*>(src);
      // The cast on the unsigned branch gives both branches the common type int64_t. Without it
      // they would meet in uint32_t, and a signed -1 would load as 4294967295.
      case 4:
        return signed_ ? *static_cast<const int32_t*>(src)
                       : static_cast<int64_t>(*static_cast<const uint32_t*>(src));
      default:
        return *static_cast<const int64_t*>(src);
    }
  }
  std::type_index type_;
  size_t size_;
  bool signed_;
};

// A slot of a component's list may be named in place of its value: {"label": "notice sheet", "value":
// "NoticeBoard/Sheet"} ("value" left out: the slot keeps its default). Records are objects themselves and
// take no label. False with the problem when the label is malformed; the place then names the label.
bool ReadSlotLabel(const FieldCodec* element, const json& v, size_t i, LoadContext& ctx, std::string& e) {
  if (!v.is_object() || !v.contains("label") || element->Record()) return true;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it.key() != "label" && it.key() != "value") {
      e = "a named slot takes \"label\" and \"value\", not \"" + it.key() + "\"";
      return false;
    }
  const json& label = v["label"];
  if (!label.is_string() || label.get<std::string>().empty()) {
    e = "a slot's label is a text that is not empty, got " + label.dump();
    return false;
  }
  // The label is stored before the slot's value is read, so it stays even if that value then
  // proves to be wrong.
  if (!ctx.LabelSlot(i, label.get<std::string>())) {
    e = "only a slot of a component's list takes a label";
    return false;
  }
  ctx.place += " \"" + label.get<std::string>() + "\"";  // problems at the slot name it
  return true;
}

// Reads the elements of v into storage that starts at base, element i at base + i * stride. A
// false return with e empty means the problems are already reported at their own places; a caller
// that reported again would only repeat them. ctx.place and ctx.at are back as they were on
// return.
bool ReadElements(const FieldCodec* element, void* base, size_t stride, const json& v, size_t limit,
                  LoadContext& ctx, std::string& e) {
  bool ok = true;
  // Each element's place is the list's with its index, written over in the same buffer.
  const size_t listPlace = ctx.place.size();
  // One step serves the whole list: each turn overwrites it and it is popped once after the loop,
  // so an early continue must not pop it.
  ctx.at.steps.push_back({});
  for (size_t i = 0; i < v.size() && i < limit; ++i) {
    ctx.place.resize(listPlace);
    ctx.place.append(1, '[').append(std::to_string(i)).append(1, ']');
    ctx.at.steps.back() = {nullptr, i};
    std::string err;
    const json* value = &v[i];
    if (!ReadSlotLabel(element, *value, i, ctx, err)) {
      // Reported here and the loop goes on, so one load shows the problems of every slot and not
      // just the first.
      ctx.Error(err);
      ok = false;
      continue;
    }
    if (value->is_object() && value->contains("label")) {
      if (!value->contains("value")) continue;  // a named slot left empty
      value = &(*value)["value"];
    }
    if (!element->Read(static_cast<char*>(base) + i * stride, *value, ctx, err)) {
      if (!err.empty()) ctx.Error(err);  // a record reports its own problems at their places
      ok = false;
    }
  }
  ctx.at.steps.pop_back();
  ctx.place.resize(listPlace);
  if (!ok) e.clear();  // already reported per element
  return ok;
}

// An array of fixed length inside its owner. A shorter list is accepted: with n_ 4, [1, 2] writes
// elements 0 and 1 and leaves 2 and 3 as they were. A list of five is refused before anything is
// written. Write puts out all n_ elements.
class FixedArrayC final : public FieldCodec {
 public:
  FixedArrayC(const FieldCodec* el, size_t n, size_t stride) : el_(el), n_(n), stride_(stride) {}
  std::string Expected() const override {
    return "array of at most " + std::to_string(n_) + " " + el_->Expected();
  }
  bool Read(void* dst, const json& v, LoadContext& ctx, std::string& e) const override {
    if (!v.is_array() || v.size() > n_) return Fail(e, Expected(), v);
    return ReadElements(el_, dst, stride_, v, n_, ctx, e);
  }
  json Write(const void* src) const override {
    json a = json::array();
    for (size_t i = 0; i < n_; ++i) a.push_back(el_->Write(static_cast<const char*>(src) + i * stride_));
    return a;
  }
  const FieldCodec* Element() const override { return el_; }
  void Remap(void* value, const ObjectMap& map) const override {
    // Spares the walk over the elements when their codec has nothing to remap.
    if (!el_->HasReferences()) return;
    for (size_t i = 0; i < n_; ++i) el_->Remap(static_cast<char*>(value) + i * stride_, map);
  }
  bool HasReferences() const override { return el_->HasReferences(); }
  size_t Count(const void*) const override { return n_; }
  void* At(void* src, size_t i) const override {
    return i < n_ ? static_cast<char*>(src) + i * stride_ : nullptr;
  }

 private:
  const FieldCodec* el_;
  size_t n_, stride_;
};

// Works on a vector whose type it does not know, through three functions given at registration.
// Read takes only the address of element 0 from at_ and reaches the others by stride_, so the
// elements must lie side by side in memory.
class VectorC final : public FieldCodec {
 public:
  VectorC(const FieldCodec* el, size_t stride, size_t (*count)(const void*), void* (*at)(void*, size_t),
          void (*resize)(void*, size_t))
      : el_(el), stride_(stride), count_(count), at_(at), resize_(resize) {}
  std::string Expected() const override { return "array of " + el_->Expected(); }
  bool Read(void* dst, const json& v, LoadContext& ctx, std::string& e) const override {
    if (!v.is_array()) return Fail(e, Expected(), v);
    // Sized before the first element is read, since growing later could move the storage that
    // ReadElements writes into. If an element fails, the list keeps its new length.
    resize_(dst, v.size());
    // An empty list has no element 0 to take an address from.
    if (v.empty()) return true;
    return ReadElements(el_, at_(dst, 0), stride_, v, v.size(), ctx, e);
  }
  json Write(const void* src) const override {
    json a = json::array();
    const size_t n = count_(src);
    // The const_cast is there because at_ takes a mutable pointer; the element is only read
    // through it.
    for (size_t i = 0; i < n; ++i) a.push_back(el_->Write(at_(const_cast<void*>(src), i)));
    return a;
  }
  const FieldCodec* Element() const override { return el_; }
  void Remap(void* value, const ObjectMap& map) const override {
    if (!el_->HasReferences()) return;
    const size_t n = count_(value);
    for (size_t i = 0; i < n; ++i) el_->Remap(at_(value, i), map);
  }
  bool HasReferences() const override { return el_->HasReferences(); }
  size_t Count(const void* src) const override { return count_(src); }
  void* At(void* src, size_t i) const override { return i < count_(src) ? at_(src, i) : nullptr; }
  bool Resize(void* src, size_t n) const override {
    resize_(src, n);
    return true;
  }

 private:
  const FieldCodec* el_;
  size_t stride_;
  size_t (*count_)(const void*);
  void* (*at_)(void*, size_t);
  void (*resize_)(void*, size_t);
};

// Reads an object key by key, so a field that the data leaves out keeps the value it had. Nested
// records and lists work through the codecs of the fields.
class RecordC final : public FieldCodec {
 public:
  explicit RecordC(const TypeInfo& t) : type_(t) {}
  std::string Expected() const override { return type_.name + " record {field: value, ...}"; }
  bool Read(void* dst, const json& v, LoadContext& ctx, std::string& e) const override {
    if (!v.is_object()) return Fail(e, Expected(), v);
    bool ok = true;
    const size_t recordPlace = ctx.place.size();
    for (auto it = v.begin(); it != v.end(); ++it) {
      // Cuts off the previous key before adding the next: a record at "door" gives "door.width",
      // then "door.height".
      ctx.place.resize(recordPlace);
      ctx.place.append(1, '.').append(it.key());
      const FieldInfo* f = type_.FindField(it.key());
      std::string err;
      if (!f) {
        ctx.Error("no field \"" + it.key() + "\" in " + type_.name);
        ok = false;
      } else {
        ctx.at.steps.push_back({f, 0});
        const bool read = f->codec->Read(f->Resolve(dst), *it, ctx, err);
        ctx.at.steps.pop_back();
        if (!read) {
          if (!err.empty()) ctx.Error(err);
          ok = false;
        }
      }
    }
    ctx.place.resize(recordPlace);
    e.clear();
    // The check sees the record as a whole, so it runs only when each given field was read. The
    // place has been cut back by then, and its problem is reported at the record itself.
    if (ok && type_.check) {
      const std::string problem = type_.check(dst);
      if (!problem.empty()) {
        ctx.Error(problem);
        ok = false;
      }
    }
    return ok;
  }
  const TypeInfo* Record() const override { return &type_; }
  void Remap(void* value, const ObjectMap& map) const override {
    for (const FieldInfo& f : type_.fields)
      if (!f.IsStatic() && !f.IsProperty() && f.codec->HasReferences()) f.codec->Remap(f.Resolve(value), map);
  }
  // Must pass over the same fields as Remap: lists skip Remap altogether when this returns false,
  // so a field counted there but not here would keep its old references.
  bool HasReferences() const override {
    for (const FieldInfo& f : type_.fields)
      if (!f.IsStatic() && !f.IsProperty() && f.codec->HasReferences()) return true;
    return false;
  }
  json Write(const void* src) const override {
    json o = json::object();
    for (const FieldInfo& f : type_.fields)
      if (!f.IsStatic() && !f.IsProperty()) o[f.name] = f.codec->Write(f.Resolve(const_cast<void*>(src)));
    return o;
  }

 private:
  const TypeInfo& type_;
};

// Codecs made at registration live for the whole run; one per distinct parameter set.
}  // namespace

// Registering a type again replaces its whole table, and codecs already made use the new one from
// their next call.
void RegisterEnum(std::type_index type, const char* name,
                  std::vector<std::pair<std::string, int64_t>> values) {
  enums()[type] = EnumDef{name, std::move(values)};
}

// The key is the type alone, so the size and signedness of the first call stay in force for that
// type.
const FieldCodec* EnumCodec(std::type_index type, size_t size, bool isSigned) {
  static std::map<std::type_index, std::unique_ptr<EnumC>> cache;
  return Cached(cache, type, type, size, isSigned);
}

// Elements are told apart by codec address, which works because the codecs made here are
// themselves cached. Arrays of 4 and of 8 of one element get two codecs.
const FieldCodec* FixedArrayCodec(const FieldCodec* element, size_t count, size_t stride) {
  static std::map<std::tuple<const FieldCodec*, size_t, size_t>, std::unique_ptr<FixedArrayC>> cache;
  return Cached(cache, std::make_tuple(element, count, stride), element, count, stride);
}

// Both the key and the codec refer to the TypeInfo by address, so it must stay in place for the
// whole run.
const FieldCodec* RecordCodec(const TypeInfo& type) {
  static std::map<const TypeInfo*, std::unique_ptr<RecordC>> cache;
  return Cached(cache, &type, type);
}

// Keyed by resize alone, so each kind of vector needs a resize function of its own: a second call
// with the same one gets the first codec, whatever its other arguments are.
const FieldCodec* VectorCodec(const FieldCodec* element, size_t stride, size_t (*count)(const void*),
                              void* (*at)(void*, size_t), void (*resize)(void*, size_t)) {
  static std::map<void*, std::unique_ptr<VectorC>> cache;
  return Cached(cache, reinterpret_cast<void*>(resize), element, stride, count, at, resize);
}

}  // namespace engine
