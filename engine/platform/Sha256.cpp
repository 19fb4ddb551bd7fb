/*
 * Hashes bytes with SHA-256 through libcrypto's EVP interface and returns the digest raw or as hex
 * text built from it.
 */
#include "engine/platform/Sha256.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/core/Debug.h"

namespace engine {

std::array<uint8_t, 32> Sha256(std::string_view bytes) {
  std::array<uint8_t, 32> out{};
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  unsigned int len = 0;
  // The steps run left to right and stop at the first failure, so a missing context is caught
  // before it is used.
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), out.data(), &len) != 1 || len != out.size()) {
    // Only a broken libcrypto gets here; an all-zero digest then matches no saved file.
    Debug::LogError("SHA-256 failed in libcrypto");
    out.fill(0);
  }
  return out;
}

std::string Sha256Hex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto digest = Sha256(bytes);
  std::string hex;
  hex.reserve(64);
  for (uint8_t b : digest) {
    // High half first: 0x3f becomes "3f".
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}

}  // namespace engine
