#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

struct Image;

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

// A picture in RGBA8, kept on the CPU as well so that headless runs and tests can read it. Scene data
// names it "texture:NAME" (data/textures/NAME.png or .jpg); "white", "black" and "particle" are built in.
class Texture : public Asset {
 public:
  static constexpr const char* kAssetKind = "texture";
  ~Texture() override;

  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4, top row first
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

  // Call after changing pixels so the renderer uploads them again.
  void Apply() { ++version_; }
  uint64_t version() const { return version_; }

  static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);
  static std::shared_ptr<Texture> FromImage(const Image& image);
  // PNG or JPEG bytes (a downloaded picture); null with error set when they do not decode.
  static std::shared_ptr<Texture> FromEncoded(const std::string& bytes, std::string& error);

 private:
  uint64_t version_ = 1;
};

// The loader behind "texture:NAME".
std::shared_ptr<Asset> LoadTextureAsset(const std::string& name, std::string& error);

}  // namespace engine
