/*
 * Turns PNG or JPEG bytes into an Image and RGBA pixels into PNG bytes, handing the codec work to
 * platform_backend. LoadImageFile reads through Files and passes the bytes to DecodeImage, which
 * picks a codec by the leading bytes, not the file name. Failure is an invalid Image or nullopt,
 * with the reason passed separately.
 */
#include "engine/platform/Image.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/platform/Files.h"
#include "engine/platform/backend/ImageCodecs.h"

namespace engine {

std::string CheckImageSize(long long width, long long height) {
  if (width <= 0 || height <= 0) return "picture has no pixels";
  // The sides are tested first, which keeps the product small. 8192 x 2048 is exactly the pixel
  // limit and passes; 8192 x 2049 does not.
  if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
    return "picture too large: " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels (at most " + std::to_string(kMaxImageSide) + " a side and " +
           std::to_string(kMaxImagePixels) + " in all)";
  return {};
}

Image DecodeImage(std::string_view bytes, std::string* error) {
  std::string why;
  Image img;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.empty()) {
    why = "no data";
  } else if (bytes.size() >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) {
    img = platform_backend::DecodePng(data, bytes.size(), why);
  } else if (bytes.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    img = platform_backend::DecodeJpeg(data, bytes.size(), why);
  } else {
    why = "not a PNG or JPEG picture";
  }
  // The picture decides success, not the text in why. A failed result is reset so no partial
  // pixels get out.
  if (!img.Valid()) {
    if (why.empty()) why = "damaged picture";  // never an empty reason
    img = Image{};
  }
  if (error) *error = img.Valid() ? std::string() : why;
  return img;
}

std::optional<std::string> EncodePng(int width, int height, const std::vector<uint8_t>& rgba,
                                     std::string* error) {
  std::string why;
  // Widening to size_t before multiplying avoids int overflow. A 2 x 2 picture needs 16 bytes;
  // extra bytes are allowed.
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
    why = "empty picture";
  } else if (std::optional<std::string> png = platform_backend::EncodePng(width, height, rgba.data(), why)) {
    return png;
  }
  if (error) *error = why.empty() ? "PNG encoding failed" : why;
  return std::nullopt;
}

Image LoadImageFile(const std::string& path) {
  const std::optional<std::string> bytes = Files::ReadFile(path);
  if (!bytes) {
    // ReadFile is silent about a missing file, but a missing picture is an error, so it is logged
    // here.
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
  // Swaps row pairs from the outside in; with height 3, rows 0 and 2 swap and row 1 stays. The
  // pixels must hold width * height * 4 bytes.
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(image.pixels.begin() + top * row, image.pixels.begin() + (top + 1) * row,
                     image.pixels.begin() + bottom * row);
  }
}

}  // namespace engine
