// Checks what a person would see in a screenshot: png_check FILE CHECK... where a CHECK is
//   pixel X Y R G B TOL          the pixel is that colour (each channel within TOL)
//   differs X Y R G B TOL        the pixel is not that colour
//   some X0 Y0 X1 Y1 R G B TOL   at least one pixel of the rectangle is that colour
//   all X0 Y0 X1 Y1 R G B TOL    every pixel of the rectangle is that colour (a solid shape, no gaps)
//   varied N                     the picture has at least N different colours (not blank)
// Coordinates are pixels from the top left. Exit 0 when every check holds, 1 otherwise.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/platform/Image.h"

namespace {
const engine::Image* img;

bool Near(int x, int y, int r, int g, int b, int tol) {
  const size_t i = (static_cast<size_t>(y) * img->width + x) * 4;
  return std::abs(img->pixels[i] - r) <= tol && std::abs(img->pixels[i + 1] - g) <= tol &&
         std::abs(img->pixels[i + 2] - b) <= tol;
}

std::string Describe(int x, int y) {
  const size_t i = (static_cast<size_t>(y) * img->width + x) * 4;
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%d, %d, %d)", img->pixels[i], img->pixels[i + 1], img->pixels[i + 2]);
  return buf;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: png_check FILE CHECK...\n");
    return 2;
  }
  const engine::Image image = engine::LoadImageFile(argv[1]);
  if (!image.Valid()) {
    std::printf("cannot read %s\n", argv[1]);
    return 1;
  }
  img = &image;
  int failures = 0;
  auto num = [&](int& i) { return i < argc ? std::atoi(argv[i++]) : 0; };
  auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < image.width && y < image.height; };
  for (int i = 2; i < argc;) {
    const std::string check = argv[i++];
    if (check == "pixel" || check == "differs") {
      const int x = num(i), y = num(i), r = num(i), g = num(i), b = num(i), tol = num(i);
      if (!inside(x, y)) {
        std::printf("%s: (%d, %d) is outside the picture\n", check.c_str(), x, y);
        ++failures;
        continue;
      }
      const bool near = Near(x, y, r, g, b, tol);
      if (near != (check == "pixel")) {
        std::printf("%s %d %d: found %s, wanted %s(%d, %d, %d) within %d\n", check.c_str(), x, y,
                    Describe(x, y).c_str(), check == "pixel" ? "" : "anything but ", r, g, b, tol);
        ++failures;
      }
    } else if (check == "some" || check == "all") {
      const int x0 = num(i), y0 = num(i), x1 = num(i), y1 = num(i), r = num(i), g = num(i), b = num(i),
                tol = num(i);
      const bool every = check == "all";
      // The first pixel that settles it: for some a match, for all a miss.
      bool settled = false;
      int sx = 0, sy = 0;
      for (int y = std::max(0, y0); y < std::min(image.height, y1) && !settled; ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x1) && !settled; ++x)
          if (Near(x, y, r, g, b, tol) != every) {
            settled = true;
            sx = x;
            sy = y;
          }
      if (!every && !settled) {
        std::printf("some %d %d %d %d: no pixel near (%d, %d, %d)\n", x0, y0, x1, y1, r, g, b);
        ++failures;
      } else if (every && settled) {
        std::printf("all %d %d %d %d: found %s at (%d, %d), wanted (%d, %d, %d) within %d\n", x0, y0, x1, y1,
                    Describe(sx, sy).c_str(), sx, sy, r, g, b, tol);
        ++failures;
      }
    } else if (check == "varied") {
      const int n = num(i);
      std::set<uint32_t> colours;
      for (size_t p = 0; p + 3 < image.pixels.size() && static_cast<int>(colours.size()) < n; p += 4)
        colours.insert(image.pixels[p] | image.pixels[p + 1] << 8 | image.pixels[p + 2] << 16);
      if (static_cast<int>(colours.size()) < n) {
        std::printf("varied: only %zu colours\n", colours.size());
        ++failures;
      }
    } else {
      std::printf("unknown check %s\n", check.c_str());
      return 2;
    }
  }
  return failures ? 1 : 0;
}
