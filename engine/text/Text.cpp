#include "engine/text/Text.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/core/EngineContext.h"
#include "engine/text/backend/Face.h"

namespace engine::Text {

namespace {
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;
constexpr int kMaxAtlasSide = 4096;
constexpr int kPad = 1;  // empty texels around each glyph so filtering never bleeds a neighbour in

struct Glyph {
  float advance = 0;
  int left = 0, top = 0, width = 0, height = 0;
  int atlasX = 0, atlasY = 0;
};

struct Page {
  int pixelSize = 0;
  text_backend::SizeMetrics metrics;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  int penX = kPad, penY = kPad, rowHeight = 0;
  std::unordered_map<char32_t, Glyph> glyphs;
  std::unordered_map<uint64_t, float> kerning;
  uint64_t version = 0;
};

struct State {
  bool tried = false;
  std::string error;
  std::vector<std::unique_ptr<Page>> pages;
  std::unordered_map<int, int> pageOfSize;
  uint64_t version = 0;
};
State& state() {
  return EngineContext::Get<State>(StateLayer::Core);
}

int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

bool EnsureReady() {
  State& s = state();
  if (text_backend::IsOpen()) return true;
  if (!s.tried) Initialize();
  return text_backend::IsOpen();
}

constexpr int kDefaultPixelSize = 16;
int ClampSize(int px) {
  return px <= 0 ? kDefaultPixelSize : std::clamp(px, kMinPixelSize, kMaxPixelSize);
}

Page& PageFor(int px) {
  State& s = state();
  px = ClampSize(px);
  if (auto it = s.pageOfSize.find(px); it != s.pageOfSize.end())
    return *s.pages[static_cast<size_t>(it->second)];
  auto page = std::make_unique<Page>();
  page->pixelSize = px;
  page->metrics = text_backend::Metrics(px);
  page->width = std::min(kMaxAtlasSide, NextPow2(std::max(256, px * 12)));
  page->height = std::max(64, page->width / 4);
  page->pixels.assign(static_cast<size_t>(page->width) * static_cast<size_t>(page->height), 0);
  page->version = ++s.version;
  s.pageOfSize[px] = static_cast<int>(s.pages.size());
  s.pages.push_back(std::move(page));
  return *s.pages.back();
}

void ResetPage(Page& p) {
  p.glyphs.clear();
  std::fill(p.pixels.begin(), p.pixels.end(), 0);
  p.penX = kPad;
  p.penY = kPad;
  p.rowHeight = 0;
}

// Finds room for a w x h bitmap, growing the page downwards when it is full. Returns false when even a
// fresh page of the largest size cannot hold it.
bool Allocate(Page& p, int w, int h, int& outX, int& outY) {
  if (w + 2 * kPad > p.width || h + 2 * kPad > kMaxAtlasSide) return false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (p.penX + w + kPad > p.width) {
      p.penX = kPad;
      p.penY += p.rowHeight + kPad;
      p.rowHeight = 0;
    }
    while (p.penY + h + kPad > p.height && p.height < kMaxAtlasSide) {
      p.height *= 2;
      p.pixels.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), 0);
    }
    if (p.penY + h + kPad <= p.height) {
      outX = p.penX;
      outY = p.penY;
      p.penX += w + kPad;
      p.rowHeight = std::max(p.rowHeight, h);
      return true;
    }
    // Full at the largest size: start the page over; texts laid out earlier this frame may show wrong
    // glyphs for one frame, which beats showing none.
    ResetPage(p);
  }
  return false;
}

const Glyph& GlyphOf(Page& p, char32_t cp) {
  if (auto it = p.glyphs.find(cp); it != p.glyphs.end()) return it->second;
  Glyph g;
  if (cp >= 0x20) {
    text_backend::RasterGlyph r = text_backend::Render(cp, p.pixelSize);
    g.advance = r.advance;
    g.left = r.left;
    g.top = r.top;
    if (r.width > 0 && r.height > 0) {
      if (Allocate(p, r.width, r.height, g.atlasX, g.atlasY)) {
        for (int y = 0; y < r.height; ++y)
          std::copy_n(&r.coverage[static_cast<size_t>(y * r.width)], r.width,
                      &p.pixels[static_cast<size_t>((g.atlasY + y) * p.width + g.atlasX)]);
        g.width = r.width;
        g.height = r.height;
        p.version = ++state().version;
      }
    }
  }
  return p.glyphs.emplace(cp, g).first->second;
}

float KerningOf(Page& p, char32_t a, char32_t b) {
  if (a == 0) return 0;
  const uint64_t key = (static_cast<uint64_t>(a) << 32) | b;
  if (auto it = p.kerning.find(key); it != p.kerning.end()) return it->second;
  const float k = text_backend::Kerning(a, b, p.pixelSize);
  p.kerning.emplace(key, k);
  return k;
}

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t';
}

// Advance of one code point; tabs are four spaces, other control characters take no room.
float AdvanceOf(Page& p, char32_t c) {
  if (c == U'\t') return 4 * GlyphOf(p, U' ').advance;
  if (c < 0x20) return 0;
  return GlyphOf(p, c).advance;
}

struct Line {
  size_t begin = 0, end = 0;  // code points [begin, end) of the text
  float width = 0;
};

// Width of text[begin, end) as one run.
float RunWidth(Page& p, const std::u32string& t, size_t begin, size_t end) {
  float w = 0;
  char32_t prev = 0;
  for (size_t i = begin; i < end; ++i) {
    const char32_t c = t[i];
    w += AdvanceOf(p, c) + (c >= 0x20 ? KerningOf(p, prev, c) : 0);
    prev = c >= 0x20 ? c : 0;
  }
  return w;
}

// Greedy word wrap on code points: breaks at spaces (which are dropped at the break), splits a word that
// is wider than the line by itself, and always honours '\n'.
std::vector<Line> BreakLines(Page& p, const std::u32string& t, float maxWidth) {
  std::vector<Line> lines;
  const bool wrap = maxWidth > 0;
  size_t paraStart = 0;
  while (true) {
    size_t paraEnd = t.find(U'\n', paraStart);
    if (paraEnd == std::u32string::npos) paraEnd = t.size();
    if (!wrap) {
      lines.push_back({paraStart, paraEnd, RunWidth(p, t, paraStart, paraEnd)});
    } else {
      Line line{paraStart, paraStart, 0};
      char32_t prev = 0;  // last code point on the line, for kerning
      size_t i = paraStart;
      while (i < paraEnd) {
        // One token: a run of spaces followed by a word.
        size_t wordStart = i;
        while (wordStart < paraEnd && IsSpace(t[wordStart])) ++wordStart;
        size_t wordEnd = wordStart;
        while (wordEnd < paraEnd && !IsSpace(t[wordEnd])) ++wordEnd;
        const bool lineEmpty = line.end == line.begin;
        // Width of the line with the spaces and the word appended.
        float w = line.width;
        char32_t k = prev;
        for (size_t j = i; j < wordEnd; ++j) {
          const char32_t c = t[j];
          w += AdvanceOf(p, c) + (c >= 0x20 ? KerningOf(p, k, c) : 0);
          k = c >= 0x20 ? c : 0;
        }
        if (w <= maxWidth || (lineEmpty && wordStart == wordEnd)) {
          line.end = wordEnd;
          line.width = w;
          prev = k;
          i = wordEnd;
          continue;
        }
        if (!lineEmpty) {
          // The word goes on the next line; the spaces before it go nowhere.
          lines.push_back(line);
          line = Line{wordStart, wordStart, 0};
          prev = 0;
          i = wordStart;
          continue;
        }
        // A word wider than the whole line: as many characters as fit, at least one per line.
        size_t j = i;
        for (; j < wordEnd; ++j) {
          const char32_t c = t[j];
          const float a = AdvanceOf(p, c) + (c >= 0x20 ? KerningOf(p, prev, c) : 0);
          if (line.end > line.begin && line.width + a > maxWidth) break;
          line.width += a;
          line.end = j + 1;
          prev = c >= 0x20 ? c : 0;
        }
        if (j < wordEnd) {
          lines.push_back(line);
          line = Line{j, j, 0};
          prev = 0;
        }
        i = j;
      }
      lines.push_back(line);
    }
    if (paraEnd >= t.size()) break;
    paraStart = paraEnd + 1;
  }
  return lines;
}

std::u32string Prepare(std::string_view utf8) {
  std::u32string t = DecodeUtf8(utf8);
  // "\r\n" and a lone '\r' both end a line.
  std::u32string out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == U'\r') {
      out.push_back(U'\n');
      if (i + 1 < t.size() && t[i + 1] == U'\n') ++i;
    } else {
      out.push_back(t[i]);
    }
  }
  return out;
}
}  // namespace

bool Initialize(const std::string& fontPath) {
  State& s = state();
  s.tried = true;
  s.error.clear();
  s.pages.clear();
  s.pageOfSize.clear();
  const std::string path = fontPath.empty() ? kDefaultFont : fontPath;
  if (!text_backend::Open(path, s.error)) return false;
  return true;
}

bool Ready() {
  return text_backend::IsOpen();
}
const std::string& LastError() {
  return state().error;
}

void Shutdown() {
  State& s = state();
  s.pages.clear();
  s.pageOfSize.clear();
  s.tried = false;
  text_backend::Close();
}

bool HasGlyph(char32_t codePoint) {
  return EnsureReady() && text_backend::HasGlyph(codePoint);
}

float LineHeight(int pixelSize) {
  if (!EnsureReady()) return 0;
  return PageFor(pixelSize).metrics.lineHeight;
}

float Ascender(int pixelSize) {
  if (!EnsureReady()) return 0;
  return PageFor(pixelSize).metrics.ascender;
}

Vector2 Measure(std::string_view utf8, int pixelSize, float maxWidth) {
  if (!EnsureReady()) return {0, 0};
  Page& p = PageFor(pixelSize);
  const std::u32string t = Prepare(utf8);
  const std::vector<Line> lines = BreakLines(p, t, maxWidth);
  float w = 0;
  for (const Line& l : lines) w = std::max(w, l.width);
  return {w, static_cast<float>(lines.size()) * p.metrics.lineHeight};
}

TextLayout Layout(std::string_view utf8, int pixelSize, const Rect& area, TextAnchor anchor, bool wordWrap) {
  TextLayout out;
  if (!EnsureReady()) return out;
  Page& p = PageFor(pixelSize);
  out.atlasPage = state().pageOfSize[p.pixelSize];
  const std::u32string t = Prepare(utf8);
  const std::vector<Line> lines = BreakLines(p, t, wordWrap ? area.width : 0);
  const float lineHeight = p.metrics.lineHeight;
  const float blockHeight = static_cast<float>(lines.size()) * lineHeight;
  float maxWidth = 0;
  for (const Line& l : lines) maxWidth = std::max(maxWidth, l.width);
  out.lineCount = static_cast<int>(lines.size());
  out.size = {maxWidth, blockHeight};

  const int column = static_cast<int>(anchor) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(anchor) / 3;     // 0 upper, 1 middle, 2 lower
  float top = area.y;
  if (row == 1) top = area.y + (area.height - blockHeight) * 0.5f;
  if (row == 2) top = area.y + area.height - blockHeight;
  top = std::round(top);

  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    float x = area.x;
    if (column == 1) x = area.x + (area.width - l.width) * 0.5f;
    if (column == 2) x = area.x + area.width - l.width;
    x = std::round(x);
    const float baseline = top + std::round(p.metrics.ascender + static_cast<float>(li) * lineHeight);
    char32_t prev = 0;
    for (size_t i = l.begin; i < l.end; ++i) {
      const char32_t c = t[i];
      if (c < 0x20) {
        x += AdvanceOf(p, c);
        prev = 0;
        continue;
      }
      x += KerningOf(p, prev, c);
      const Glyph& g = GlyphOf(p, c);
      if (g.width > 0) {
        GlyphQuad q;
        q.rect = Rect(std::round(x) + static_cast<float>(g.left), baseline - static_cast<float>(g.top),
                      static_cast<float>(g.width), static_cast<float>(g.height));
        q.uv = Rect(static_cast<float>(g.atlasX), static_cast<float>(g.atlasY), static_cast<float>(g.width),
                    static_cast<float>(g.height));
        out.quads.push_back(q);
      }
      x += g.advance;
      prev = c;
    }
  }
  // Normalise once every glyph is in: the page may have grown while this text was laid out.
  const float aw = static_cast<float>(p.width), ah = static_cast<float>(p.height);
  for (GlyphQuad& q : out.quads) q.uv = Rect(q.uv.x / aw, q.uv.y / ah, q.uv.width / aw, q.uv.height / ah);
  out.atlasSize = {aw, ah};
  return out;
}

AtlasView Atlas(int page) {
  State& s = state();
  if (page < 0 || page >= static_cast<int>(s.pages.size())) return {};
  const Page& p = *s.pages[static_cast<size_t>(page)];
  return {p.pixels.data(), p.width, p.height, p.version};
}

int PageCount() {
  return static_cast<int>(state().pages.size());
}

}  // namespace engine::Text
