#pragma once
// libpng and libjpeg-turbo behind DecodeImage and EncodePng. Each decoder checks the size in the
// header against CheckImageSize before it allocates any pixels.
#include <cstddef>
#include <optional>
#include <string>

#include "engine/platform/Image.h"

namespace engine::platform_backend {

Image DecodePng(const unsigned char* data, size_t size, std::string& error);
Image DecodeJpeg(const unsigned char* data, size_t size, std::string& error);
std::optional<std::string> EncodePng(int width, int height, const uint8_t* rgba, std::string& error);

}  // namespace engine::platform_backend
