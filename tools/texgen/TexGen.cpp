// texgen OUT_DIR: writes the surface kit, for each surface NAME.png (albedo, display colours), NAME_n.png
// (normal map, y up the picture) and NAME_r.png (roughness in red), every one tiling seamlessly.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/backend/PngWriter.h"

namespace {

// Computes procedural pictures texel by texel and saves them as PNG files: a kit of square
// surfaces, then two see-through masks. Hash feeds Rand, Rand feeds the lattice noise, and Fbm and
// Ridge build on that, so a recipe depends on nothing but its coordinates and seed, and a rerun
// repeats the pictures. Each surface recipe returns a Texel. Make evaluates a whole grid of them
// before it derives normals, because a normal needs the neighbours' heights. Masks go through
// MakeMask instead, which stores colour and alpha in one picture. main walks the kit and stops at
// the first failed write.
constexpr int kSize = 256;

struct Vec3 {
  float r, g, b;
};
// t is not clamped here, so callers keep it within 0..1 to stay between the two colours.
Vec3 Mix(Vec3 a, Vec3 b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Vec3 Scale(Vec3 a, float k) {
  return {a.r * k, a.g * k, a.b * k};
}
float Clamp01(float x) {
  return std::clamp(x, 0.f, 1.f);
}
// The edges may be given in falling order, which turns the ramp round: Smooth(0.04, 0, x) is 1 at
// x = 0 and 0 from x = 0.04 on. The recipes use that for gaps, grout and strokes. a and b must
// differ, since their difference is the divisor.
float Smooth(float a, float b, float x) {
  const float t = Clamp01((x - a) / (b - a));
  return t * t * (3 - 2 * t);
}

// The arithmetic is unsigned on purpose: it wraps on overflow, where signed overflow would be
// undefined. Changing a constant or a shift changes every picture.
uint32_t Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
// Keeps 24 bits because a float holds every integer of that size exactly. Both ends, 0 and 1, can
// occur.
float Rand(int x, int y, int seed) {
  return static_cast<float>(Hash(x, y, seed) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Value noise on a lattice of period cells across the picture, so it tiles; u, v in 0..1.
float Noise(float u, float v, int period, int seed) {
  const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // Wraps lattice indices so the last cell blends back into the first: with period 8, index 8
  // reads 0. Adding period before the second remainder handles negative indices, whose first
  // remainder is negative in C++.
  auto at = [&](int i, int j) {
    return Rand(((i % period) + period) % period, ((j % period) + period) % period, seed);
  };
  // Smoothed weights have zero slope at the lattice lines; plain fractions would show the cells as
  // creases.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}
// Adds octaves of doubling frequency and halving weight, then divides by the weights' sum to
// return to 0..1; three octaves sum to 0.5 + 0.25 + 0.125 = 0.875. Doubling keeps the cell count
// whole, so every octave still wraps at the picture's edge. octaves must be at least 1, or this
// divides zero by zero.
float Fbm(float u, float v, int period, int octaves, int seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += Noise(u, v, period << o, seed + o * 17) * amp;
    norm += amp;
    amp *= 0.5f;
  }
  return sum / norm;
}
// Thin lines where the noise crosses its middle: cracks, grain, veins.
float Ridge(float u, float v, int period, int seed, float width) {
  const float n = Fbm(u, v, period, 4, seed);
  // 1 exactly on the crossing, 0 once the noise is width or more away from 0.5; a larger width
  // gives thicker lines.
  return 1 - Smooth(0, width, std::abs(n - 0.5f));
}

struct Texel {
  Vec3 albedo;
  // Make uses only differences between heights, so a recipe may leave this range, as Cracks can;
  // colour and roughness are clamped when stored.
  float height;  // 0..1
  float rough;   // 0..1
};
using Recipe = std::function<Texel(float u, float v)>;

Texel Concrete(float u, float v, int seed) {
  const float n = Fbm(u, v, 8, 5, seed), fine = Noise(u, v, 128, seed + 3);
  const Vec3 c = Scale(Vec3{0.56f, 0.55f, 0.52f}, 0.82f + 0.3f * n + 0.08f * fine);
  // Only noise peaks above 0.7 become pits, which are both darker and lower.
  const float pits = Smooth(0.7f, 0.8f, Fbm(u, v, 32, 3, seed + 5));
  return {Scale(c, 1 - 0.25f * pits), 0.5f + 0.3f * n + 0.1f * fine - 0.3f * pits, 0.85f + 0.1f * fine};
}

Texel Stains(Texel t, float u, float v, int seed) {
  // Water runs down from the top: long vertical streaks and a damp band near the bottom.
  const float streak = Fbm(u, v * 0.1f + 0.3f, 16, 3, seed + 40);
  const float blot = Fbm(u, v, 4, 4, seed + 41);
  // The two weights can add up to 1.3, hence the clamp.
  const float wet = Clamp01(Smooth(0.55f, 0.75f, streak) * 0.6f + Smooth(0.55f, 0.7f, blot) * 0.7f);
  t.albedo = Mix(t.albedo, Vec3{0.22f, 0.23f, 0.2f}, wet * 0.65f);
  // Borrows the colour blend for a single number, carried in r: roughness moves towards 0.35, so
  // wet places shine more.
  t.rough = Mix(Vec3{t.rough, 0, 0}, Vec3{0.35f, 0, 0}, wet).r;
  return t;
}

Texel Cracks(Texel t, float u, float v, int seed) {
  // The second factor is broad noise that switches the lines off over whole areas, so cracks come
  // in patches instead of netting the entire surface.
  const float c = Ridge(u, v, 3, seed + 60, 0.01f) * Smooth(0.3f, 0.5f, Fbm(u, v, 2, 2, seed + 61));
  t.albedo = Mix(t.albedo, Vec3{0.12f, 0.11f, 0.1f}, c * 0.85f);
  t.height -= c * 0.6f;
  return t;
}

Texel Rust(float u, float v) {
  const float n = Fbm(u, v, 4, 6, 11), fine = Noise(u, v, 96, 12);
  // One rust weight drives colour, height and roughness together, so they change along the same
  // edge. Bare steel stays at height 0.5 and so gets a flat normal.
  const float rust = Smooth(0.42f, 0.58f, n + 0.15f * fine);
  const Vec3 steel = Scale(Vec3{0.42f, 0.44f, 0.45f}, 0.85f + 0.2f * fine);
  const Vec3 orange = Mix(Vec3{0.45f, 0.2f, 0.08f}, Vec3{0.26f, 0.12f, 0.06f}, Fbm(u, v, 16, 3, 13));
  return {Mix(steel, orange, rust), 0.5f + 0.25f * rust * fine + 0.1f * rust, 0.35f + 0.6f * rust};
}

Texel PaintedMetal(float u, float v) {
  const float fine = Noise(u, v, 128, 21);
  const float chips = Smooth(0.66f, 0.7f, Fbm(u, v, 8, 5, 22));
  // Panels a quarter of the picture tall with a seam between them.
  const float seam = Smooth(0.985f, 1.f, std::abs(std::cos(v * 3.14159265f * 4)));
  const Vec3 paint = Scale(Vec3{0.2f, 0.3f, 0.26f}, 0.9f + 0.15f * fine);
  Vec3 c = Mix(paint, Vec3{0.5f, 0.5f, 0.5f}, chips);
  // Laid on after the chips so that a seam covers them.
  c = Mix(c, Vec3{0.08f, 0.08f, 0.08f}, seam);
  return {c, 0.6f - 0.15f * chips - 0.4f * seam, 0.45f + 0.2f * chips + 0.1f * fine};
}

Texel Planks(float u, float v, Vec3 tone, int seed) {
  const int rows = 4;
  const float y = v * rows;
  const int row = static_cast<int>(std::floor(y));
  const float fy = y - static_cast<float>(row);
  // Each plank starts at its own place along the grain and has its own shade.
  const float shift = Rand(row, 0, seed);
  const float grain = Fbm(u + shift, v * 0.08f + shift, 2, 5, seed + row);
  // The grain noise bends the sine's phase, which makes the lines wander; fy * 2 adds one full
  // cycle across each plank.
  const float lines = 0.5f + 0.5f * std::sin((grain * 24 + fy * 2) * 3.14159265f);
  const float gap = Smooth(0.04f, 0.0f, std::min(fy, 1 - fy));
  // One joint per row, where the shifted coordinate passes 0.5: a shift of 0.4 puts it at u = 0.3.
  const float endJoint = Smooth(0.006f, 0.f, std::abs(std::fmod(u + shift * 0.5f + 1.f, 1.f) - 0.5f));
  const float shade = 0.8f + 0.35f * Rand(row, 1, seed);
  Vec3 c = Scale(Mix(tone, Scale(tone, 0.65f), lines * 0.6f), shade);
  c = Mix(c, Vec3{0.05f, 0.04f, 0.03f}, std::max(gap, endJoint));
  return {c, 0.7f + 0.1f * lines - 0.7f * std::max(gap, endJoint), 0.7f + 0.15f * lines};
}

Texel Bark(float u, float v) {
  // Four cells times u * 4 gives 16 across, while v * 0.5 leaves 2 along, so the pattern is drawn
  // out along v.
  const float n = Fbm(u * 4, v * 0.5f, 4, 5, 31);
  const float ridges = Ridge(u, v * 0.2f, 6, 32, 0.08f);
  const Vec3 c = Scale(Mix(Vec3{0.25f, 0.19f, 0.14f}, Vec3{0.12f, 0.09f, 0.07f}, ridges), 0.8f + 0.4f * n);
  // The ridge lines act as grooves here: dark, and up to 0.6 lower.
  return {c, 0.8f - 0.6f * ridges + 0.2f * n, 0.9f};
}

Texel Soil(float u, float v) {
  const float n = Fbm(u, v, 8, 6, 41);
  const float pebble = Smooth(0.78f, 0.82f, Noise(u, v, 48, 42));
  Vec3 c = Scale(Vec3{0.3f, 0.22f, 0.15f}, 0.7f + 0.5f * n);
  c = Mix(c, Vec3{0.45f, 0.42f, 0.38f}, pebble);
  return {c, 0.4f + 0.3f * n + 0.3f * pebble, 0.95f - 0.2f * pebble};
}

Texel Grass(float u, float v) {
  // The first octave has 8 * 32 = 256 cells across, one per texel, against 32 along v, which draws
  // the noise out into blades.
  const float blades = Fbm(u * 8, v, 32, 4, 51);
  const float patch = Fbm(u, v, 4, 4, 52);
  const Vec3 c = Scale(Mix(Vec3{0.16f, 0.26f, 0.08f}, Vec3{0.3f, 0.32f, 0.12f}, patch), 0.6f + 0.7f * blades);
  return {c, blades, 0.85f};
}

Texel ForestFloor(float u, float v) {
  Texel t = Soil(u, v);
  const float leaf = Smooth(0.6f, 0.64f, Fbm(u, v, 24, 2, 61));
  const Vec3 leafColour = Mix(Vec3{0.35f, 0.18f, 0.07f}, Vec3{0.42f, 0.33f, 0.1f}, Noise(u, v, 24, 62));
  t.albedo = Mix(t.albedo, leafColour, leaf);
  // Leaves replace the soil's height instead of adding to it, so pebbles do not show through them.
  // Roughness stays the soil's.
  t.height = t.height * (1 - leaf) + 0.8f * leaf;
  return t;
}

Texel Tiles(float u, float v) {
  const int n = 8;
  const float x = u * n, y = v * n;
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
  // Distance to the nearest of the four tile edges, in tile widths: full grout within 0.02, none
  // from 0.05.
  const float grout = Smooth(0.05f, 0.02f, std::min({fx, 1 - fx, fy, 1 - fy}));
  const float dirt = Fbm(u, v, 4, 4, 71);
  const Vec3 tile = Scale(Vec3{0.78f, 0.8f, 0.76f}, 0.9f + 0.1f * Rand(ix, iy, 72) - 0.25f * dirt);
  const Vec3 c = Mix(tile, Vec3{0.3f, 0.29f, 0.25f}, grout);
  return {c, 0.8f - 0.6f * grout, Mix(Vec3{0.2f, 0, 0}, Vec3{0.9f, 0, 0}, std::max(grout, dirt * 0.5f)).r};
}

Texel Wallpaper(float u, float v) {
  const float stripe = 0.5f + 0.5f * std::cos(u * 3.14159265f * 16);
  const float motif =
      Smooth(0.3f, 0.25f, std::hypot(std::fmod(u * 8 + 1, 1.f) - 0.5f, std::fmod(v * 8 + 1, 1.f) - 0.5f));
  const float fade = Fbm(u, v, 4, 4, 81);
  Vec3 c = Mix(Vec3{0.45f, 0.4f, 0.3f}, Vec3{0.36f, 0.3f, 0.24f}, stripe * 0.5f);
  c = Mix(c, Vec3{0.3f, 0.16f, 0.14f}, motif * 0.5f);
  c = Mix(c, Vec3{0.3f, 0.27f, 0.18f}, Smooth(0.5f, 0.8f, fade) * 0.7f);
  return {c, 0.5f + 0.05f * fade, 0.8f};
}

Texel Paper(float u, float v) {
  const float fibre = Noise(u, v, 128, 91);
  const Vec3 sheet = Scale(Vec3{0.82f, 0.78f, 0.66f}, 0.95f + 0.05f * fibre - 0.1f * Fbm(u, v, 4, 3, 92));
  // Lines of handwriting: a wavy stroke on every ruled line, with gaps between words.
  const float lines = 12;
  const float y = v * lines, fy = y - std::floor(y);
  const int row = static_cast<int>(y);
  const float wave = 0.5f + 0.15f * std::sin(u * 180 + static_cast<float>(row) * 3) *
                                std::sin(u * 37 + static_cast<float>(row));
  const float stroke =
      Smooth(0.05f, 0.02f, std::abs(fy - wave)) * Smooth(0.4f, 0.45f, Noise(u, 0.5f, 24, 93 + row));
  // Blank side margins also hide the picture's left and right edges, where the sine strokes would
  // not meet.
  const bool margin = u < 0.1f || u > 0.92f || row == 0 || row == 11;
  return {Mix(sheet, Vec3{0.1f, 0.12f, 0.25f}, margin ? 0.f : stroke * 0.9f), 0.5f + 0.05f * fibre, 0.9f};
}

Texel Cloth(float u, float v) {
  const float warp = 0.5f + 0.5f * std::sin(u * 3.14159265f * 128),
              weft = 0.5f + 0.5f * std::sin(v * 3.14159265f * 128);
  // A checkerboard of 64 by 64 cells picks which thread lies on top, and that thread's profile
  // also becomes the height.
  const float over = (static_cast<int>(u * 64) + static_cast<int>(v * 64)) % 2 ? warp : weft;
  const Vec3 c = Scale(Vec3{0.3f, 0.12f, 0.1f}, 0.75f + 0.25f * over - 0.2f * Fbm(u, v, 4, 3, 101));
  return {c, over, 0.95f};
}

bool Write(const std::string& path, const std::vector<uint8_t>& rgba) {
  std::string error;
  if (engine::render_backend::WritePng(path, rgba, kSize, kSize, error)) return true;
  std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
  return false;
}

// bump scales slope: at 6, a height difference of 0.1 across the two neighbours gives dx = 0.6,
// len = 1.166 and a stored normal of (62, 128, 237). Samples sit at texel centres, so u and v stay
// below 1 and the recipes' row and cell indices stay in range.
bool Make(const std::string& dir, const std::string& name, const Recipe& recipe, float bump) {
  std::vector<Texel> t(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      t[static_cast<size_t>(y * kSize + x)] =
          recipe((static_cast<float>(x) + 0.5f) / kSize, (static_cast<float>(y) + 0.5f) / kSize);
  std::vector<uint8_t> albedo(kSize * kSize * 4), normal(kSize * kSize * 4), rough(kSize * kSize * 4);
  auto byte = [](float f) { return static_cast<uint8_t>(std::lround(Clamp01(f) * 255)); };
  auto height = [&](int x, int y) {
    // Wraps to the opposite edge, so normals at the border match the neighbouring tile's heights.
    return t[static_cast<size_t>(((y + kSize) % kSize) * kSize + (x + kSize) % kSize)].height;
  };
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const size_t i = static_cast<size_t>(y * kSize + x), o = i * 4;
      const Texel& e = t[i];
      albedo[o] = byte(e.albedo.r);
      albedo[o + 1] = byte(e.albedo.g);
      albedo[o + 2] = byte(e.albedo.b);
      albedo[o + 3] = 255;
      // Rows run down the picture while v runs up it.
      const float dx = (height(x + 1, y) - height(x - 1, y)) * bump,
                  dy = (height(x, y - 1) - height(x, y + 1)) * bump;
      const float len = std::sqrt(dx * dx + dy * dy + 1);
      normal[o] = byte(-dx / len * 0.5f + 0.5f);
      normal[o + 1] = byte(-dy / len * 0.5f + 0.5f);
      normal[o + 2] = byte(1 / len * 0.5f + 0.5f);
      normal[o + 3] = 255;
      rough[o] = rough[o + 1] = rough[o + 2] = byte(e.rough);
      rough[o + 3] = 255;
    }
  const std::string base = dir + "/" + name;
  // Stops at the first failure; pictures already written stay on disk.
  return Write(base + ".png", albedo) && Write(base + "_n.png", normal) && Write(base + "_r.png", rough);
}

// The heads-up damage flashes, drawn over the whole view and faded by the interface: clear in the middle,
// thick towards the edges. A blow leaves dark blood, splashed in from the rim with a few runs down from
// the top; a strike at the mind leaves cold violet veins that reach in from every side.
constexpr int kMaskSize = 512;
struct MaskTexel {
  // Not multiplied by alpha: the recipes return full colour even where the mask is clear.
  Vec3 colour;
  float alpha;
};
MaskTexel BlowMask(float u, float v) {
  const float dx = (u - 0.5f) * 2, dy = (v - 0.5f) * 2;
  const float rim = Smooth(0.45f, 1.25f, std::sqrt(dx * dx * 0.8f + dy * dy));
  const float blot = Fbm(u, v, 6, 5, 201);
  // The rim lowers the bar for blood: full splash needs a blot of 0.82 at the centre but 0.37 in a
  // corner.
  const float splash = Smooth(0.42f, 0.62f, blot + rim * 0.45f - 0.2f);
  // Runs: narrow columns hanging from the top edge (v = 1 is the top of the picture), each its own length.
  const int column = static_cast<int>(u * 48);
  // Multiplying two random numbers favours short runs; the longest possible is 0.43 of the height.
  const float length = 0.08f + 0.35f * Rand(column, 0, 202) * Rand(column, 1, 203);
  const float across = std::abs(u * 48 - static_cast<float>(column) - 0.5f);
  const float run = (1 - Smooth(0.12f, 0.3f, across)) * (1 - Smooth(length * 0.7f, length, 1 - v)) *
                    Smooth(0.55f, 0.75f, Rand(column, 2, 204));
  // The larger one wins, so a run crossing a splash does not thicken it.
  const float a = Clamp01(std::max(splash * (0.55f + 0.45f * rim), run * 0.8f));
  const float dark = Fbm(u, v, 24, 3, 205);
  return {Mix(Vec3{0.42f, 0.02f, 0.02f}, Vec3{0.16f, 0.0f, 0.01f}, dark), a * 0.92f};
}
MaskTexel MindMask(float u, float v) {
  const float dx = (u - 0.5f) * 2, dy = (v - 0.5f) * 2;
  const float rim = Smooth(0.35f, 1.3f, std::sqrt(dx * dx + dy * dy));
  const float veins = std::max(Ridge(u, v, 5, 211, 0.035f), 0.6f * Ridge(u, v, 11, 212, 0.02f));
  const float haze = rim * rim * 0.55f;
  // Both terms vanish where rim is 0, which keeps the middle clear; in a corner they can reach
  // 1.5, hence the clamp.
  const float a = Clamp01(veins * Smooth(0.15f, 0.9f, rim) * 0.95f + haze);
  return {Mix(Vec3{0.3f, 0.12f, 0.55f}, Vec3{0.75f, 0.7f, 1.0f}, veins * rim), a * 0.9f};
}
// Flips v, unlike Make, so row 0 gets v = 0.999; BlowMask relies on this to hang its runs from the
// top.
bool MakeMask(const std::string& dir, const std::string& name, MaskTexel (*recipe)(float, float)) {
  std::vector<uint8_t> rgba(kMaskSize * kMaskSize * 4);
  auto byte = [](float f) { return static_cast<uint8_t>(std::lround(Clamp01(f) * 255)); };
  for (int y = 0; y < kMaskSize; ++y)
    for (int x = 0; x < kMaskSize; ++x) {
      // Rows run down the picture while v runs up it.
      const MaskTexel m = recipe((static_cast<float>(x) + 0.5f) / kMaskSize,
                                 1 - (static_cast<float>(y) + 0.5f) / kMaskSize);
      const size_t o = static_cast<size_t>(y * kMaskSize + x) * 4;
      rgba[o] = byte(m.colour.r);
      rgba[o + 1] = byte(m.colour.g);
      rgba[o + 2] = byte(m.colour.b);
      rgba[o + 3] = byte(m.alpha);
    }
  std::string error;
  const std::string path = dir + "/" + name + ".png";
  if (engine::render_backend::WritePng(path, rgba, kMaskSize, kMaskSize, error)) return true;
  std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: texgen OUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  struct Entry {
    const char* name;
    // Called as recipe(u, v); recipes that take a seed or tone are wrapped in a lambda that fixes
    // it.
    Recipe recipe;
    float bump;
  };
  const std::vector<Entry> kit = {
      {"ConcreteClean", [](float u, float v) { return Concrete(u, v, 1); }, 6},
      {"ConcreteStained", [](float u, float v) { return Stains(Concrete(u, v, 2), u, v, 2); }, 6},
      {"ConcreteCracked",
       [](float u, float v) { return Cracks(Stains(Concrete(u, v, 3), u, v, 3), u, v, 3); }, 8},
      {"RustedMetal", Rust, 10},
      {"PaintedMetal", PaintedMetal, 8},
      {"WoodPlanks",
       [](float u, float v) {
         return Planks(u, v, Vec3{0.42f, 0.28f, 0.16f}, 4);
       },
       8},
      {"Bark", Bark, 10},
      {"Soil", Soil, 8},
      {"Grass", Grass, 6},
      {"ForestFloor", ForestFloor, 8},
      {"CeramicTiles", Tiles, 6},
      {"Wallpaper", Wallpaper, 3},
      {"PaperWriting", Paper, 2},
      {"Cloth", Cloth, 4},
  };
  for (const Entry& e : kit)
    if (!Make(dir, e.name, e.recipe, e.bump)) return 1;
  if (!MakeMask(dir, "HitMask_Blow", BlowMask) || !MakeMask(dir, "HitMask_Mind", MindMask)) return 1;
  std::printf("%zu surfaces and 2 hit masks written to %s\n", kit.size(), dir.c_str());
  return 0;
}
