#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Encoded pictures for the decoder tests; pixel (x, y) of the w*h*4 RGBA bytes is given by the caller.
std::string EncodePng(int w, int h, const std::vector<uint8_t>& rgba);
std::string EncodeJpeg(int w, int h, const std::vector<uint8_t>& rgba);
