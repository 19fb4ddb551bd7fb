// JPEG through libjpeg-turbo. Its errors jump back here; nothing with a destructor lives in the frames
// the jump crosses (only the library's own C frames and the plain locals of Decode).
#include <csetjmp>
// clang-format off
#include <cstdio>  // jpeglib.h wants size_t and FILE declared before it
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "engine/platform/backend/ImageCodecs.h"

namespace engine::platform_backend {

namespace {

// A progressive picture can hold thousands of tiny scans, each a pass over the whole picture.
constexpr int kMaxScans = 500;

struct ErrorJump {
  jpeg_error_mgr mgr{};
  jpeg_progress_mgr progress{};
  std::jmp_buf jump{};
  char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void Fail(j_common_ptr c) {
  auto* e = reinterpret_cast<ErrorJump*>(c->err);
  (*c->err->format_message)(c, e->message);
  std::longjmp(e->jump, 1);
}

// Warnings mean the data was damaged and the library is guessing (grey blocks for a cut-off file):
// refuse those. Stray bytes between segments are harmless and common.
void OnMessage(j_common_ptr c, int level) {
  if (level < 0 && c->err->msg_code != JWRN_EXTRANEOUS_DATA) Fail(c);
}

void OnProgress(j_common_ptr c) {
  auto* d = reinterpret_cast<j_decompress_ptr>(c);
  if (d->is_decompressor && d->input_scan_number > kMaxScans) {
    auto* e = reinterpret_cast<ErrorJump*>(c->err);
    std::snprintf(e->message, sizeof e->message, "more than %d scans", kMaxScans);
    std::longjmp(e->jump, 1);
  }
}

// Returns false with the reason in why (size refusals) or in e.message (library errors).
bool Decode(jpeg_decompress_struct& d, ErrorJump& e, const unsigned char* data, size_t size, Image& img,
            std::string& why) {
  if (setjmp(e.jump)) return false;
  jpeg_create_decompress(&d);
  d.progress = &e.progress;
  jpeg_mem_src(&d, data, static_cast<unsigned long>(size));
  jpeg_read_header(&d, TRUE);
  why = CheckImageSize(d.image_width, d.image_height);
  if (!why.empty()) return false;
  d.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&d);
  const size_t row = size_t(d.output_width) * 4;
  img.pixels.resize(row * d.output_height);
  while (d.output_scanline < d.output_height) {
    JSAMPROW rows[1] = {img.pixels.data() + row * d.output_scanline};
    jpeg_read_scanlines(&d, rows, 1);
  }
  jpeg_finish_decompress(&d);
  img.width = static_cast<int>(d.output_width);
  img.height = static_cast<int>(d.output_height);
  return true;
}

}  // namespace

Image DecodeJpeg(const unsigned char* data, size_t size, std::string& error) {
  jpeg_decompress_struct d{};
  ErrorJump e;
  d.err = jpeg_std_error(&e.mgr);
  e.mgr.error_exit = &Fail;
  e.mgr.emit_message = &OnMessage;
  e.progress.progress_monitor = &OnProgress;
  Image img;
  std::string why;
  const bool ok = Decode(d, e, data, size, img, why);
  jpeg_destroy_decompress(&d);
  if (ok) return img;
  error = !why.empty() ? why : std::string("damaged JPEG: ") + e.message;
  return {};
}

}  // namespace engine::platform_backend
