#pragma once
// Scene and prefab files into the JSON library's values, for the scene loader alone. Objects written
// with the same component list (the crates of a store room, the tiles of a maze) share one parsed copy
// of it: a level of ten thousand such objects is read without ten thousand copies to make and free.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine::scene_json {

// Parses `text` ("//" comments allowed) into `out`; on a mistake adds "FILE: not valid JSON: line L,
// column C: ..." (or the nesting limit) to `errors` and leaves `out` null.
bool Parse(const std::string& text, const std::string& file, nlohmann::json& out,
           std::vector<std::string>& errors);
// The component list of a scene object as Parse left it: its own, or the earlier one it shares.
const nlohmann::json& Components(const nlohmann::json& value);

}  // namespace engine::scene_json
