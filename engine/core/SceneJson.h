#pragma once
// Scene and prefab files into the JSON library's values, for the scene loader alone. Objects written
// with the same component list (the crates of a store room, the tiles of a maze) share one parsed copy
// of it: a level of ten thousand such objects is read without ten thousand copies to make and free.
#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine::scene_json {

// A parsed file: its values, and the component lists its objects link to (valid while both live).
struct Document {
  nlohmann::json root;
  std::deque<nlohmann::json> sharedLists;
};
// Parses `text` ("//" comments allowed) into `out`; on a mistake adds "FILE: not valid JSON: line L,
// column C: ..." (or the nesting limit) to `errors` and leaves `out.root` null.
bool Parse(const std::string& text, const std::string& file, Document& out, std::vector<std::string>& errors);
// The component list of a scene object as Parse left it (a link to its shared list); anything else as
// it stands.
const nlohmann::json& Components(const nlohmann::json& value);

}  // namespace engine::scene_json
