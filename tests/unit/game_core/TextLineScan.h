#pragma once
// Finds every text line number the game uses, so a test can check that each one exists.
//
// Two kinds of use are found:
//  - in C++ sources: a call Translate(N) or TranslateCons(N) whose argument is a decimal literal
//    (Lang::Translate(244), Lang::TranslateCons(19)). A number computed at run time cannot be seen here:
//    write line numbers as literals, or keep them in scene data in a flagged field (below). The story's
//    own steps name story lines the same way: Show(N), Show(N, M), Text(N) and a slide's SetText(S, N).
//  - in scene and prefab files: a field of a registered type whose table entry carries kFieldStoryLine
//    or kFieldInterfaceLine, wherever it stands: in a component, in a record array inside it, in a
//    template, in an "add" list, or set by a "set" override ("Path#Type.Field"). Negative values mean
//    "no line" and are not uses.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

struct TextLineUse {
  bool interface = false;  // ConstatntLang.txt, else Lang.txt
  int line = 0;
  std::string where;
};

inline void ScanSource(const std::string& text, const std::string& where, std::vector<TextLineUse>& out) {
  static const std::regex call(R"(\bTranslate(Cons)?\s*\(\s*(\d+)\s*\))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
    const auto& m = *it;
    const size_t lineNo =
        1 + static_cast<size_t>(std::count(text.begin(), text.begin() + m.position(0), '\n'));
    out.push_back({m[1].matched, std::stoi(m[2].str()), where + ":" + std::to_string(lineNo)});
  }
  // Show(N), Show(N, M), Text(N), a story table's row of lines Shows(N, …) or ShowBy7(N, …), and a
  // slide's SetText(S, N): every number of the list is a story line.
  static const std::regex step(
      R"(\b(?:Show|Shows|ShowBy7|Text)\s*\(\s*(\d+(?:\s*,\s*\d+)*)\s*\)|\bSetText\s*\(\s*\d+\s*,\s*(\d+)\s*\))");
  static const std::regex number(R"(\d+)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), step); it != std::sregex_iterator(); ++it) {
    const auto& m = *it;
    const std::string at =
        where + ":" + std::to_string(1 + std::count(text.begin(), text.begin() + m.position(0), '\n'));
    for (int g : {1, 2}) {
      if (!m[g].matched) continue;
      const std::string list = m[g].str();
      for (auto n = std::sregex_iterator(list.begin(), list.end(), number); n != std::sregex_iterator(); ++n)
        out.push_back({false, std::stoi(n->str()), at});
    }
  }
}

namespace text_line_scan {

inline void Value(const engine::FieldCodec* codec, uint32_t flags, const nlohmann::json& v,
                  const std::string& where, std::vector<TextLineUse>& out);

// A JSON object read as a record or component of this type.
inline void Fields(const engine::TypeInfo& type, const nlohmann::json& obj, const std::string& where,
                   std::vector<TextLineUse>& out) {
  for (auto it = obj.begin(); it != obj.end(); ++it)
    if (const engine::FieldInfo* f = type.FindField(it.key()))
      Value(f->codec, f->flags, it.value(), where + " > " + type.name + "." + it.key(), out);
}

inline void Value(const engine::FieldCodec* codec, uint32_t flags, const nlohmann::json& v,
                  const std::string& where, std::vector<TextLineUse>& out) {
  if (!codec) return;
  if (const engine::FieldCodec* element = codec->Element()) {
    if (v.is_array())
      for (size_t i = 0; i < v.size(); ++i)
        Value(element, flags, v[i], where + "[" + std::to_string(i) + "]", out);
    return;
  }
  if (const engine::TypeInfo* record = codec->Record()) {
    if (v.is_object()) Fields(*record, v, where, out);
    return;
  }
  const bool story = flags & engine::kFieldStoryLine, interface = flags & engine::kFieldInterfaceLine;
  if ((story || interface) && v.is_number_integer() && v.get<long long>() >= 0)
    out.push_back({interface, static_cast<int>(v.get<long long>()), where});
}

}  // namespace text_line_scan

// Walks a whole scene or prefab file, whatever its nesting.
inline void ScanSceneJson(const nlohmann::json& j, const std::string& where, std::vector<TextLineUse>& out) {
  if (j.is_array()) {
    for (const auto& e : j) ScanSceneJson(e, where, out);
    return;
  }
  if (!j.is_object()) return;
  if (auto t = j.find("type"); t != j.end() && t->is_string())
    if (const engine::TypeInfo* type = engine::TypeRegistry::Find(t->get<std::string>()))
      text_line_scan::Fields(*type, j, where, out);
  if (auto set = j.find("set"); set != j.end() && set->is_object())
    for (auto it = set->begin(); it != set->end(); ++it) {
      // "Path#Type.Field" (a trailing "[n]" names one entry of an array field)
      const std::string& key = it.key();
      const size_t hash = key.find('#'), dot = key.find('.', hash == std::string::npos ? 0 : hash);
      if (hash == std::string::npos || dot == std::string::npos) continue;
      const engine::TypeInfo* type = engine::TypeRegistry::Find(key.substr(hash + 1, dot - hash - 1));
      std::string field = key.substr(dot + 1);
      const bool one = !field.empty() && field.back() == ']';
      if (one) field = field.substr(0, field.find('['));
      if (!type) continue;
      if (const engine::FieldInfo* f = type->FindField(field)) {
        const engine::FieldCodec* codec = one && f->codec->Element() ? f->codec->Element() : f->codec;
        text_line_scan::Value(codec, f->flags, it.value(), where + " > set " + key, out);
      }
    }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "set" && (it.value().is_object() || it.value().is_array()))
      ScanSceneJson(it.value(), where, out);
}
