// PNG through libpng's simplified interface: it keeps its own error jumps inside the library and hands
// back a message.
#include <png.h>

#include "engine/platform/backend/ImageCodecs.h"

namespace engine::platform_backend {

Image DecodePng(const unsigned char* data, size_t size, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) {
    error = std::string("damaged PNG: ") + png.message;
    return {};
  }
  // An accepted size leaves error empty, which is also its value on success.
  error = CheckImageSize(png.width, png.height);
  if (!error.empty()) {
    // Leaving between begin and finish needs this call to release what libpng holds.
    png_image_free(&png);
    return {};
  }
  // Set after the header is read, so libpng converts grey, palette or RGB input to 4 bytes a
  // pixel. PNG_IMAGE_SIZE below depends on it: 10 by 5 pixels give 200 bytes.
  png.format = PNG_FORMAT_RGBA;
  Image img;
  img.pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, img.pixels.data(), 0, nullptr)) {
    error = std::string("damaged PNG: ") + png.message;
    png_image_free(&png);
    return {};
  }
  img.width = static_cast<int>(png.width);
  img.height = static_cast<int>(png.height);
  return img;
}

// rgba must hold width * height * 4 bytes, with the rows packed from top to bottom (the row stride
// of 0 below).
std::optional<std::string> EncodePng(int width, int height, const uint8_t* rgba, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // The first call measures, the second writes.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgba, 0, nullptr)) {
    error = std::string("PNG encoding failed: ") + png.message;
    return std::nullopt;
  }
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, rgba, 0, nullptr)) {
    error = std::string("PNG encoding failed: ") + png.message;
    return std::nullopt;
  }
  // The second call sets size to the bytes it wrote, and the string is cut to that.
  out.resize(size);
  return out;
}

}  // namespace engine::platform_backend
