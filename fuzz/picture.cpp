// The picture decoder (PNG, JPEG) over any bytes, as textures and downloaded pictures reach it: never a
// crash, a refusal says why, an accepted picture is inside the size limits with all its pixels.
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/Image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  engine::Image image = engine::DecodeImage(fuzz::Bytes(data, size), &error);
  if (!image.Valid()) {
    if (error.empty()) fuzz::Violation("a picture refused without a reason");
    return 0;
  }
  if (image.width > 8192 || image.height > 8192 ||
      static_cast<long long>(image.width) * image.height > 16LL << 20)
    fuzz::Violation("a picture of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                    " passed the limits");
  if (image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
    fuzz::Violation("pixel bytes do not match the size");
  engine::FlipVertically(image);
  return 0;
}
