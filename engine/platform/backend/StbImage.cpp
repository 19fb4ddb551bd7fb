// The program's only copy of the image decoder. Its functions stay private to this file, so another
// module that includes stb_image for its own reasons cannot clash at link time; use DecodeImage.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/platform/Files.h"
#include "engine/platform/Image.h"

namespace engine {

namespace {
// A few megabytes of compressed data can claim gigabytes of pixels; refuse before allocating.
constexpr long long kMaxPixels = 16LL * 1024 * 1024;
}  // namespace

Image DecodeImage(std::string_view bytes, std::string* error) {
  Image img;
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return Image{};
  };
  if (bytes.empty()) return fail("no data");
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("too large");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, comp = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &comp)) return fail(stbi_failure_reason());
  if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxPixels) return fail("picture too large");
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
  if (!pixels) return fail(stbi_failure_reason());
  img.width = w;
  img.height = h;
  img.pixels.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  if (error) error->clear();
  return img;
}

Image LoadImageFile(const std::string& path) {
  const std::optional<std::string> bytes = Files::ReadFile(path);
  if (!bytes) {
    if (!Files::FileExists(path)) Debug::LogError("Cannot read picture " + path + ": no such file");
    return {};
  }
  std::string why;
  Image img = DecodeImage(*bytes, &why);
  if (!img.Valid()) Debug::LogError("Cannot decode picture " + path + ": " + why);
  return img;
}

void FlipVertically(Image& image) {
  if (!image.Valid()) return;
  const size_t row = static_cast<size_t>(image.width) * 4;
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(image.pixels.begin() + top * row, image.pixels.begin() + (top + 1) * row,
                     image.pixels.begin() + bottom * row);
  }
}

}  // namespace engine
