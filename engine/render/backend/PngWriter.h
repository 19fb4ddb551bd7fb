#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render_backend {
// RGBA8 rows top first -> a PNG file, written whole or not at all.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string& error);
}  // namespace engine::render_backend
