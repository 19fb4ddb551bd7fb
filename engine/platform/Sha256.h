#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// SHA-256 (the published algorithm, from libcrypto) of raw bytes; a text is hashed as its bytes.
std::array<uint8_t, 32> Sha256(std::string_view bytes);
// The same as 64 lowercase hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace engine
