// Writes every sound of the game into a folder (OGG Vorbis), and on request a spectrogram picture of each
// sheet per group of clips and a line of figures, so a clip can be checked by eye and by numbers.
//   tarnel_sfx OUT_FOLDER [--pictures FOLDER] [--only NAME]
#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "engine/render/backend/PngWriter.h"
#include "tools/sfx/Analysis.h"
#include "tools/sfx/Recipes.h"

namespace {

bool WriteOgg(const std::string& path, const sfx::Buffer& samples) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(sfx::kRate);
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  const std::string temporary = path + ".part";
  SNDFILE* f = sf_open(temporary.c_str(), SFM_WRITE, &info);
  if (!f) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  double quality = 0.4;  // 0..1: small files, still clean for these sounds
  sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  const sf_count_t n = static_cast<sf_count_t>(samples.size());
  const bool ok = sf_writef_float(f, samples.data(), n) == n;
  sf_close(f);
  std::error_code ec;
  if (ok) std::filesystem::rename(temporary, path, ec);
  if (!ok || ec) {
    std::fprintf(stderr, "%s: could not write\n", path.c_str());
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT_FOLDER [--pictures FOLDER] [--only NAME]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::path pictures;
  std::string only;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--pictures")) pictures = argv[i + 1];
    if (!std::strcmp(argv[i], "--only")) only = argv[i + 1];
  }
  std::filesystem::create_directories(out);
  if (!pictures.empty()) std::filesystem::create_directories(pictures);
  int failures = 0;
  // Spectrogram sheets, one row per clip, in the order of the clips.
  constexpr size_t kSheetWidth = 900;
  constexpr int kRowHeight = 90;
  std::map<std::string, std::vector<uint8_t>> sheets;
  for (const std::string& name : sfx::ClipNames()) {
    if (!only.empty() && name != only) continue;
    const sfx::Clip clip = sfx::MakeClip(name);
    failures += !WriteOgg((out / (name + ".ogg")).string(), clip.samples);
    const sfx::Spectrogram s = sfx::Analyse(clip.samples, sfx::kRate);
    std::printf("%-16s %5.2f s  centroid %5.0f Hz  <250 Hz %3.0f%%  250-2k %3.0f%%  >2k %3.0f%%%s\n",
                name.c_str(), static_cast<double>(clip.samples.size()) / sfx::kRate,
                static_cast<double>(sfx::Centroid(s)), 100.0 * sfx::BandShare(s, 0, 250),
                100.0 * sfx::BandShare(s, 250, 2000), 100.0 * sfx::BandShare(s, 2000, sfx::kRate / 2),
                clip.loop ? "  loops" : "");
    if (!pictures.empty()) {
      // Each clip fills one row of its group's sheet, whatever its length.
      const int hop = std::max(16, static_cast<int>(clip.samples.size() / kSheetWidth));
      const sfx::Picture p = sfx::Draw(sfx::Analyse(clip.samples, sfx::kRate, 1024, hop), kRowHeight);
      auto& sheet = sheets[name.starts_with("Step_") ? "Steps" : "Others"];
      const size_t top = sheet.size() / (kSheetWidth * 4);
      sheet.resize(sheet.size() + (kRowHeight + 3) * kSheetWidth * 4, 255);
      for (int y = 0; y < kRowHeight; ++y)
        for (int x = 0; x < std::min<int>(p.width, kSheetWidth); ++x)
          std::memcpy(
              &sheet[((top + static_cast<size_t>(y)) * kSheetWidth + static_cast<size_t>(x)) * 4],
              &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4],
              4);
    }
  }
  for (const auto& [group, rgba] : sheets) {
    std::string why;
    const int h = static_cast<int>(rgba.size() / (kSheetWidth * 4));
    if (!engine::render_backend::WritePng((pictures / (group + ".png")).string(), rgba, kSheetWidth, h,
                                          why)) {
      std::fprintf(stderr, "%s\n", why.c_str());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
