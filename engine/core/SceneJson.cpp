#include "engine/core/SceneJson.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <iterator>
#include <string_view>
#include <unordered_map>

#include "engine/core/LoadContext.h"

using json = nlohmann::json;

namespace engine::scene_json {

namespace {

// The text as the library's reader walks it, with one detour at a time: reading at `from` goes on at
// `to`. `last` is the character read last (the bracket of the list that just opened or closed).
struct Detour {
  const char* last = nullptr;
  const char* from = nullptr;
  const char* to = nullptr;
};

class DetourIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;
  DetourIterator() = default;
  DetourIterator(const char* p, Detour* d) : p_(p), d_(d) {}
  const char& operator*() const {
    d_->last = p_ == d_->from ? d_->to : p_;
    return *d_->last;
  }
  DetourIterator& operator++() {
    p_ = (p_ == d_->from ? d_->to : p_) + 1;
    return *this;
  }
  DetourIterator operator++(int) {
    DetourIterator was = *this;
    ++*this;
    return was;
  }
  bool operator==(const DetourIterator& o) const { return p_ == o.p_; }
  bool operator!=(const DetourIterator& o) const { return p_ != o.p_; }

 private:
  const char* p_ = nullptr;
  Detour* d_ = nullptr;
};

// Lists of texts read before are looked up by their first bytes; a list shorter than that is cheap to
// read again. Each such start keeps a few texts, so a level of many lists alike at the start stays linear.
constexpr size_t kListKey = 24;
constexpr size_t kTextsPerKey = 8;

// What a value is to the scene: the lists of objects (the document's "objects", an object's
// "children"), the map of templates, the objects themselves and their component lists.
enum class Role : uint8_t { Document, Objects, Templates, Object, Components, Data };

// The JSON library's DOM builder, with the place of the first error (a number too large for any type,
// "1e400", is reported with its line and column like any other mistake) and shared component lists: an
// object's list equal to an earlier one is dropped as soon as it is read and the object keeps a link to
// the earlier one (a binary value, which no JSON text can hold, carrying its address).
class Dom {
 public:
  // detour: the reader's, when the text is read through a DetourIterator over [text, end).
  Dom(json& out, std::deque<json>& shared, Detour* detour = nullptr, const char* end = nullptr)
      : root_(out), shared_(shared), detour_(detour), end_(end) {}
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
    if (role == Role::Components) OpenList();
    peak_ = std::max(peak_, depth_);
    return true;
  }

  bool Close() {
    --depth_;
    const Frame done = stack_.back();
    stack_.pop_back();
    if (done.role == Role::Components && !stack_.empty()) CloseList(*stack_.back().key);
    return true;
  }

  // A component list written as the text of one read before is passed over: the reader goes on at its
  // closing bracket, and the object links to what that text gave. The first of each text is read.
  void OpenList() {
    list_ = {};
    if (!detour_ || !detour_->last || *detour_->last != '[') return;
    const char* open = detour_->last;
    if (size_t(end_ - open) < kListKey) return;
    list_.open = open;
    list_.depth = depth_;
    list_.peakBefore = peak_;
    peak_ = depth_;
    list_.key = std::hash<std::string_view>{}(std::string_view(open, kListKey));
    const auto it = texts_.find(list_.key);
    if (it == texts_.end()) return;
    // A text read before, byte for byte: the reader would close it where it closed it then.
    for (const ListText& t : it->second)
      if (t.text.size() <= size_t(end_ - open) && std::memcmp(t.text.data(), open, t.text.size()) == 0 &&
          depth_ + t.nesting <= kMaxDataNesting) {
        list_.read = t.kept;
        detour_->from = open + 1;
        detour_->to = open + t.text.size() - 1;
        return;
      }
  }

  void CloseList(json& list) {
    if (list_.read) {
      Link(list, list_.read);
    } else {
      const json* kept = Share(list);
      if (list_.open && *detour_->last == ']' && size_t(detour_->last - list_.open) + 1 >= kListKey) {
        auto& texts = texts_[list_.key];
        if (texts.size() < kTextsPerKey)
          texts.push_back({std::string_view(list_.open, size_t(detour_->last - list_.open) + 1), kept,
                           peak_ - list_.depth});
      }
    }
    if (list_.open) peak_ = std::max(peak_, list_.peakBefore);
    list_ = {};
  }

  // `list` (an object's component list, just read) moves to the shared lists, or is dropped for an
  // equal one there, and the object keeps a link to it. The document never holds one itself: a key
  // written twice may drop any part of it while it is read.
  const json* Share(json& list) {
    auto& same = lists_[std::hash<json>{}(list)];
    const json* kept = nullptr;
    for (const json* earlier : same)
      if (*earlier == list) kept = earlier;
    if (!kept) {
      shared_.push_back(std::move(list));
      kept = &shared_.back();
      same.push_back(kept);
    }
    Link(list, kept);
    return kept;
  }
  static void Link(json& list, const json* kept) {
    list = json::binary({}, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(kept)));
  }

  // The text of a component list read in full, what it gave, and how deep it nests below itself.
  struct ListText {
    std::string_view text;
    const json* kept;
    int nesting;
  };
  // The component list being read.
  struct OpenedList {
    const char* open = nullptr;  // its '[' in the text, when its text may be matched
    size_t key = 0;              // of its first bytes
    int depth = 0, peakBefore = 0;
    const json* read = nullptr;  // passed over: what its text gave before
  };

  json& root_;
  std::deque<json>& shared_;  // stays where it is as it grows
  std::vector<Frame> stack_;
  std::unordered_map<size_t, std::vector<const json*>> lists_;
  Detour* detour_;
  const char* end_;
  std::unordered_map<size_t, std::vector<ListText>> texts_;
  OpenedList list_;
  int depth_ = 0, peak_ = 0;
  bool tooDeep_ = false;
  size_t offset_ = std::string::npos;
  std::string what_;
};

}  // namespace

bool Parse(const std::string& text, const std::string& file, Document& out, std::vector<std::string>& errors) {
  // Read with the detours first. Text that does not read is read again without them, so the mistake is
  // told where it stands in the file.
  {
    out.sharedLists.clear();
    Detour detour;
    const char* end = text.data() + text.size();
    Dom dom(out.root, out.sharedLists, &detour, end);
    try {
      if (json::sax_parse(DetourIterator(text.data(), &detour), DetourIterator(end, &detour), &dom,
                          json::input_format_t::json, true, /*ignore_comments=*/true))
        return true;
    } catch (const json::exception&) {  // told by the second reading
    }
  }
  out.sharedLists.clear();
  out.root = json();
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
