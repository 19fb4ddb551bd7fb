#include "TestPictures.h"

// clang-format off
#include <cstdio>  // jpeglib.h wants size_t and FILE declared before it
#include <jpeglib.h>
// clang-format on
#include <cstdlib>

#include "engine/platform/Image.h"

std::string TestPng(int w, int h, const std::vector<uint8_t>& rgba) {
  return engine::EncodePng(w, h, rgba).value_or(std::string());
}

std::string TestJpeg(int w, int h, const std::vector<uint8_t>& rgba) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);  // the default exits the test on failure, which is what a test wants
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 4;
  c.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row;
  while (c.next_scanline < c.image_height) {
    row.assign(rgba.begin() + size_t(c.next_scanline) * w * 4,
               rgba.begin() + size_t(c.next_scanline + 1) * w * 4);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}
