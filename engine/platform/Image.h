#pragma once
#include <cstdint>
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

// The one image decoder of the program (PNG and JPEG). Anything else, a damaged picture, or one above
// 8192 pixels a side or 16 million pixels gives an invalid Image and, when asked, the reason.
Image DecodeImage(std::string_view bytes, std::string* error = nullptr);
// Reads and decodes a file; failures are logged with the path.
Image LoadImageFile(const std::string& path);
// GL textures want the bottom row first.
void FlipVertically(Image& image);

}  // namespace engine
