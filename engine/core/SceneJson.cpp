#include "engine/core/SceneJson.h"

#include <cstdint>
#include <deque>
#include <unordered_map>

#include "engine/core/LoadContext.h"

using json = nlohmann::json;

namespace engine::scene_json {

namespace {

// What a value is to the scene: the lists of objects (the document's "objects", an object's
// "children"), the map of templates, the objects themselves and their component lists.
enum class Role : uint8_t { Document, Objects, Templates, Object, Components, Data };

// The JSON library's DOM builder, with the place of the first error (a number too large for any type,
// "1e400", is reported with its line and column like any other mistake) and shared component lists: an
// object's list equal to an earlier one is dropped as soon as it is read and the object keeps a link to
// the earlier one (a binary value, which no JSON text can hold, carrying its address).
class Dom {
 public:
  Dom(json& out, std::deque<json>& shared) : root_(out), shared_(shared) {}
  bool null() { return Value(nullptr) != nullptr; }
  bool boolean(bool v) { return Value(v) != nullptr; }
  bool number_integer(json::number_integer_t v) { return Value(v) != nullptr; }
  bool number_unsigned(json::number_unsigned_t v) { return Value(v) != nullptr; }
  bool number_float(json::number_float_t v, const std::string&) { return Value(v) != nullptr; }
  bool string(std::string& v) { return Value(std::move(v)) != nullptr; }
  bool binary(json::binary_t& v) { return Value(std::move(v)) != nullptr; }
  bool start_object(std::size_t) { return Open(json::value_t::object); }
  bool key(std::string& k) {
    Frame& f = stack_.back();
    f.key = &(*f.value->get_ptr<json::object_t*>())[k];
    f.childRole = ChildRole(f.role, k);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(json::value_t::array); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
    if (offset_ == std::string::npos) {
      offset_ = position >= token.size() ? position - token.size() + 1 : position;  // where the token starts
      what_ = e.what();
    }
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  // "line 3, column 14: ..." for the first error.
  std::string Message(const std::string& text) const {
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < offset_ && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what_;
  }

 private:
  struct Frame {
    json* value;
    Role role;
    Role childRole = Role::Data;  // of the value that comes next
    json* key = nullptr;          // an object's slot for the value that comes next
  };

  static Role ChildRole(Role parent, const std::string& key) {
    switch (parent) {
      case Role::Document:
        return key == "objects" ? Role::Objects : key == "templates" ? Role::Templates : Role::Data;
      case Role::Object:
        return key == "children" ? Role::Objects : key == "components" ? Role::Components : Role::Data;
      case Role::Templates:
        return Role::Object;
      default:
        return Role::Data;
    }
  }

  // Places a value where the document is: the root, the end of an array, an object's current key.
  template <class V>
  json* Value(V&& v) {
    if (stack_.empty()) {
      root_ = json(std::forward<V>(v));
      return &root_;
    }
    Frame& f = stack_.back();
    if (f.value->is_array()) {
      auto* a = f.value->get_ptr<json::array_t*>();
      a->emplace_back(std::forward<V>(v));
      return &a->back();
    }
    *f.key = json(std::forward<V>(v));
    return f.key;
  }

  bool Open(json::value_t type) {
    if (++depth_ > kMaxDataNesting) {  // data nested without end is refused before anything walks it
      tooDeep_ = true;
      return false;
    }
    Role role = Role::Document;
    if (!stack_.empty()) {
      const Frame& f = stack_.back();
      role = f.value->is_array() ? (f.role == Role::Objects ? Role::Object : Role::Data) : f.childRole;
    }
    // Only lists and objects where the scene has them play those parts.
    const bool isArray = type == json::value_t::array;
    if ((role == Role::Objects || role == Role::Components) != isArray ||
        ((role == Role::Document || role == Role::Templates || role == Role::Object) && isArray))
      role = Role::Data;
    stack_.push_back({Value(type), role});
    return true;
  }

  bool Close() {
    --depth_;
    const Frame done = stack_.back();
    stack_.pop_back();
    if (done.role == Role::Components && !stack_.empty()) Share(*stack_.back().key);
    return true;
  }

  // `list` (an object's component list, just read) moves to the shared lists, or is dropped for an
  // equal one there, and the object keeps a link to it. The document never holds one itself: a key
  // written twice may drop any part of it while it is read.
  void Share(json& list) {
    auto& same = lists_[std::hash<json>{}(list)];
    const json* kept = nullptr;
    for (const json* earlier : same)
      if (*earlier == list) kept = earlier;
    if (!kept) {
      shared_.push_back(std::move(list));
      kept = &shared_.back();
      same.push_back(kept);
    }
    list = json::binary({}, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(kept)));
  }

  json& root_;
  std::deque<json>& shared_;  // stays where it is as it grows
  std::vector<Frame> stack_;
  std::unordered_map<size_t, std::vector<const json*>> lists_;
  int depth_ = 0;
  bool tooDeep_ = false;
  size_t offset_ = std::string::npos;
  std::string what_;
};

}  // namespace

bool Parse(const std::string& text, const std::string& file, Document& out, std::vector<std::string>& errors) {
  out.sharedLists.clear();
  Dom dom(out.root, out.sharedLists);
  bool ok = false;
  try {
    ok = json::sax_parse(text, &dom, json::input_format_t::json, true, /*ignore_comments=*/true);
  } catch (const json::exception& e) {  // nothing of the reader may escape
    errors.push_back(file + ": not valid JSON: " + e.what());
    out.root = json();
    return false;
  }
  if (dom.tooDeep())
    errors.push_back(file + ": nested deeper than " + std::to_string(kMaxDataNesting) + " levels");
  else if (!ok)
    errors.push_back(file + ": not valid JSON: " + dom.Message(text));
  if (!ok) out.root = json();
  return ok;
}

const json& Components(const json& value) {
  if (!value.is_binary()) return value;
  return *reinterpret_cast<const json*>(static_cast<std::uintptr_t>(value.get_binary().subtype()));
}

}  // namespace engine::scene_json
