// FontFace through stb_truetype: the browser's text, from the same bundled font files.
#include "nodes/FontFace.h"

#if defined(FIZZ_TEXT_STB)

#include <cmath>
#include <map>

#include "base/Log.h"
#include "base/Utf8.h"
#include "resources/FileUtils.h"

// stb_truetype is compiled here and nowhere else.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

// Opens a font, keeps its scaled line metrics, and turns one line of UTF-8 into a pixel width or
// an 8-bit coverage bitmap. Measuring and drawing go through the same pen walk, so the bitmap is
// exactly as wide as the measured line. Each face holds a reference to the cached file bytes
// because stb_truetype's font info points into them and does not copy them.
constexpr size_t kMaxFontFileBytes = 32u << 20;

// Font files stay loaded once read: every size of a font shares its bytes.
std::shared_ptr<std::vector<unsigned char>> fontBytes(const std::string& path) {
  static std::map<std::string, std::shared_ptr<std::vector<unsigned char>>> files;
  auto found = files.find(path);
  if (found != files.end()) return found->second;
  auto bytes = std::make_shared<std::vector<unsigned char>>();
  // A failed read is stored as null too, so later opens of that path fail without reading again.
  if (!FileUtils::shared().readFile(path, bytes.get(), kMaxFontFileBytes)) bytes.reset();
  files[path] = bytes;
  return bytes;
}

}  // namespace

struct FontFace::Impl {
  std::shared_ptr<std::vector<unsigned char>> bytes;
  stbtt_fontinfo info{};
  // Pixels per font unit; stb_truetype reports metrics, advances and kerning in font units.
  float scale = 1;
  int ascent = 0;  // pixels above the baseline
  int lineSkip = 0;

  // Pen positions of each glyph and the line's width, kerning included.
  template <typename Visit>
  float walk(const std::string& utf8, Visit visit) const {
    float pen = 0;
    int previous = 0;
    for (size_t i = 0; i < utf8.size();) {
      // decodeUtf8 has to move i forward, since the loop has no step of its own.
      const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(decodeUtf8(utf8, i)));
      // Kerning belongs to the pair, so it shifts the pen before the glyph is visited. Glyph 0 as
      // previous means the line start or a missing glyph, and neither is kerned.
      if (previous) pen += scale * static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, glyph));
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
      visit(glyph, pen);
      pen += scale * static_cast<float>(advance);
      previous = glyph;
    }
    return pen;
  }
};

// stb_truetype has no synthetic styles: a fallback font is drawn upright and regular.
std::unique_ptr<FontFace> FontFace::open(const std::string& path, int sizePixels, int /*style*/) {
  auto impl = std::make_unique<Impl>();
  impl->bytes = fontBytes(path);
  const unsigned char* data = impl->bytes ? impl->bytes->data() : nullptr;
  // An unread file and bytes that are no font both end as -1, and the test below then never hands
  // null data to stbtt_InitFont.
  const int offset = data ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&impl->info, data, offset)) {
    logWarning("label: cannot open font %s", path.c_str());
    return nullptr;
  }
  // The size is the em square in pixels, as FreeType's character size at 72 dots per inch.
  impl->scale = stbtt_ScaleForMappingEmToPixels(&impl->info, static_cast<float>(sizePixels));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
  // Rounded up so a fractional ascent keeps its top row: 14.2 becomes 15.
  impl->ascent = static_cast<int>(std::ceil(impl->scale * static_cast<float>(ascent)));
  // Descent is negative below the baseline, so subtracting it adds height: 800, -200 and a gap of
  // 0 at scale 0.02 give 20 pixels.
  impl->lineSkip = static_cast<int>(std::lround(impl->scale * static_cast<float>(ascent - descent + gap)));
  if (impl->lineSkip <= 0) impl->lineSkip = sizePixels;
  return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

int FontFace::lineSkip() const {
  return impl_->lineSkip;
}

int FontFace::width(const std::string& utf8) const {
  if (utf8.empty()) return 0;
  return static_cast<int>(std::ceil(impl_->walk(utf8, [](int, float) {})));
}

bool FontFace::hasGlyph(uint32_t codepoint) const {
  return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0;
}

bool FontFace::renderLine(const std::string& utf8, std::vector<uint8_t>* coverage, int* width, int* height) const {
  const Impl& f = *impl_;
  const int w = this->width(utf8), h = f.lineSkip;
  // Empty text measures 0 and leaves by this path, with all three outputs untouched.
  if (w <= 0 || h <= 0) return false;
  coverage->assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  std::vector<unsigned char> glyphPixels;
  f.walk(utf8, [&](int glyph, float pen) {
    // The pen's fraction goes into the rasteriser and its whole part into the column: a pen at
    // 10.25 draws with shift 0.25 from column 10 + x0.
    const float shift = pen - std::floor(pen);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&f.info, glyph, f.scale, f.scale, shift, 0, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0, gh = y1 - y0;
    // A space has an empty box; walk still advances the pen for it.
    if (gw <= 0 || gh <= 0) return;
    glyphPixels.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
    stbtt_MakeGlyphBitmapSubpixel(&f.info, glyphPixels.data(), gw, gh, gw, f.scale, f.scale, shift, 0, glyph);
    // y0 counts downwards from the baseline, so with an ascent of 15 a y0 of -12 starts at row 3.
    const int left = static_cast<int>(std::floor(pen)) + x0, top = f.ascent + y0;
    for (int y = 0; y < gh; ++y) {
      const int ty = top + y;
      if (ty < 0 || ty >= h) continue;
      for (int x = 0; x < gw; ++x) {
        const int tx = left + x;
        if (tx < 0 || tx >= w) continue;
        uint8_t& px = (*coverage)[static_cast<size_t>(ty) * static_cast<size_t>(w) + static_cast<size_t>(tx)];
        const uint8_t a = glyphPixels[static_cast<size_t>(y) * static_cast<size_t>(gw) + static_cast<size_t>(x)];
        // Overlapping neighbours keep the stronger coverage; adding them could wrap past 255.
        if (a > px) px = a;
      }
    }
  });
  *width = w;
  *height = h;
  return true;
}

}  // namespace engine

#endif
