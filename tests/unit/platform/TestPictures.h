#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Encoded pictures for the decoder tests (PNG through the engine's encoder, JPEG through libjpeg); pixel
std::string TestPng(int w, int h, const std::vector<uint8_t>& rgba);
std::string TestJpeg(int w, int h, const std::vector<uint8_t>& rgba);
