/*
 * Encodes the picture in memory first and goes to the disk only once that has succeeded, so a
 * failed encode leaves the path untouched.
 */
#include "engine/render/backend/PngWriter.h"

#include "engine/platform/Files.h"
#include "engine/platform/Image.h"

namespace engine::render_backend {

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string& error) {
  const std::optional<std::string> png = EncodePng(w, h, rgba, &error);
  if (!png) return false;
  if (!Files::WriteFileAtomic(path, *png)) {
    error = "cannot write the file";
    return false;
  }
  return true;
}

}  // namespace engine::render_backend
