#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decoded picture: RGBA8, rows from the top down, width * height * 4 bytes.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  bool Valid() const { return width > 0 && height > 0; }
};

// A few kilobytes of compressed data can claim gigabytes of pixels: the size is checked from the header,
// before anything is decoded.
inline constexpr int kMaxImageSide = 8192;
inline constexpr long long kMaxImagePixels = 16LL * 1024 * 1024;
// Empty when a picture of that size is accepted, else the reason.
std::string CheckImageSize(long long width, long long height);

// The one image decoder of the program (PNG and JPEG). Anything else, a damaged picture, or one above
// the size limits gives an invalid Image and, when asked, the reason.
Image DecodeImage(std::string_view bytes, std::string* error = nullptr);
// The one PNG encoder (screenshots): RGBA8 rows from the top down. Nothing, and the reason, for an empty
// or short picture.
std::optional<std::string> EncodePng(int width, int height, const std::vector<uint8_t>& rgba,
                                     std::string* error = nullptr);
// Reads and decodes a file; failures are logged with the path.
Image LoadImageFile(const std::string& path);
// GL textures want the bottom row first.
void FlipVertically(Image& image);

}  // namespace engine
