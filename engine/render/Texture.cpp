#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Image.h"
#include "engine/render/backend/RenderBackend.h"

namespace engine {

Texture::~Texture() {
  render_backend::Forget(this);
}

std::shared_ptr<Texture> Texture::FromPixels(int w, int h, std::vector<uint8_t> rgba) {
  if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return nullptr;
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  t->pixels = std::move(rgba);
  return t;
}

std::shared_ptr<Texture> Texture::FromImage(const Image& image) {
  if (!image.Valid()) return nullptr;
  return FromPixels(image.width, image.height, image.pixels);
}

std::shared_ptr<Texture> Texture::FromEncoded(const std::string& bytes, std::string& error) {
  Image img = DecodeImage(bytes, &error);
  if (!img.Valid()) {
    if (error.empty()) error = "the picture does not decode";
    return nullptr;
  }
  return FromPixels(img.width, img.height, std::move(img.pixels));
}

namespace {
std::shared_ptr<Texture> Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return Texture::FromPixels(4, 4, [&] {
    std::vector<uint8_t> p;
    for (int i = 0; i < 16; ++i) p.insert(p.end(), {r, g, b, a});
    return p;
  }());
}

// A soft round dot for particles.
std::shared_ptr<Texture> SoftDot() {
  const int n = 64;
  std::vector<uint8_t> p(static_cast<size_t>(n * n * 4));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1,
                  dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1.f - d, 0.f, 1.f);
      uint8_t* px = &p[static_cast<size_t>((y * n + x) * 4)];
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<uint8_t>(a * a * 255.f + 0.5f);
    }
  return Texture::FromPixels(n, n, std::move(p));
}
}  // namespace

std::shared_ptr<Asset> LoadTextureAsset(const std::string& name, std::string& error) {
  if (!Files::IsSafeRelativeName(name)) {
    error = "bad texture name \"" + name + "\"";
    return nullptr;
  }
  const std::string base = Files::Join(Files::Join(Application::dataPath, "textures"), name);
  for (const char* ext : {".png", ".jpg", ".jpeg"}) {
    const std::string path = base + ext;
    if (!Files::FileExists(path)) continue;
    auto bytes = Files::ReadFile(path);
    if (!bytes) {
      error = "cannot read " + path;
      return nullptr;
    }
    std::string why;
    auto t = Texture::FromEncoded(*bytes, why);
    if (!t) error = path + ": " + why;
    return t;
  }
  if (name == "white") return Solid(255, 255, 255, 255);
  if (name == "black") return Solid(0, 0, 0, 255);
  if (name == "particle") return SoftDot();
  error = "no texture \"" + name + "\" in " + Files::Join(Application::dataPath, "textures");
  return nullptr;
}

}  // namespace engine
