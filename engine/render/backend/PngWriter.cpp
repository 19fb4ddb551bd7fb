// The program's only copy of the PNG writer; its functions stay private to this file.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <string_view>

#include "engine/platform/Files.h"
#include "engine/render/backend/PngWriter.h"

namespace engine::render_backend {

namespace {
void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string& error) {
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
    error = "empty picture";
    return false;
  }
  std::string png;
  if (!stbi_write_png_to_func(&Append, &png, w, h, 4, rgba.data(), w * 4)) {
    error = "PNG encoding failed";
    return false;
  }
  if (!Files::WriteFileAtomic(path, png)) {
    error = "cannot write the file";
    return false;
  }
  return true;
}

}  // namespace engine::render_backend
