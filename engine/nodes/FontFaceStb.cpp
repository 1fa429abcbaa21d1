// FontFace through stb_truetype, on every host: metrics and glyph placement as FreeType's hinted text
// has them (whole-pixel advances, ceiled ascent and line skip), with our own emboldening and slant.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "base/Log.h"
#include "base/Utf8.h"
#include "nodes/FontFace.h"
#include "resources/FileUtils.h"

// stb_truetype is compiled here and nowhere else. Its folder is a system include of the build, which keeps
// the header's own warnings out of ours.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace engine {

namespace {

constexpr size_t kMaxFontFileBytes = 32u << 20;
// The slant of a synthetic oblique: x moves by this much per pixel above the baseline (about 12°).
constexpr float kSlant = 0.207f;
// A synthetic bold widens strokes by a whole tenth of the size to the right and a sixtieth upwards:
// the weight FreeType's emboldening gave the same fonts.
constexpr int kBoldWidenDivisor = 10;
constexpr float kBoldRaise = 1.0f / 60.0f;
constexpr int kBoldSamples = 4;
// Rendered glyphs kept per face; past this the cache starts over (a text of thousands of distinct
// Chinese characters must not grow it without end).
constexpr size_t kMaxCachedGlyphBytes = 4u << 20;

// A font file's bytes: mapped where the system can (only the tables a text touches come into memory,
// a few hundred kilobytes of the 5 MB CJK font), else read whole.
class FontFile {
 public:
  explicit FontFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd >= 0 && fstat(fd, &info) == 0 && info.st_size > 0 &&
        static_cast<uint64_t>(info.st_size) <= kMaxFontFileBytes) {
      void* map = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (map != MAP_FAILED) {
        map_ = map;
        size_ = static_cast<size_t>(info.st_size);
      }
    }
    if (fd >= 0) ::close(fd);
    if (!map_ && FileUtils::shared().readFile(path, &copy_, kMaxFontFileBytes)) size_ = copy_.size();
  }
  ~FontFile() {
    if (map_) munmap(map_, size_);
  }
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;
  const unsigned char* data() const { return map_ ? static_cast<const unsigned char*>(map_) : copy_.data(); }
  size_t size() const { return size_; }

 private:
  void* map_ = nullptr;
  size_t size_ = 0;
  std::vector<unsigned char> copy_;
};

// Font files stay open once opened: every size and style of a font shares its bytes.
std::shared_ptr<FontFile> fontFile(const std::string& path) {
  static std::map<std::string, std::shared_ptr<FontFile>> files;
  auto found = files.find(path);
  if (found != files.end()) return found->second;
  auto file = std::make_shared<FontFile>(path);
  if (file->size() == 0) file.reset();
  files[path] = file;
  return file;
}

// Widens the ink of a picture of `width` × `height` samples to the right: each sample takes the
// largest of those up to `amount` to its left. The window doubles with each pass, so a wide bold costs a
// few passes over the rows, not one per sample.
void widen(std::vector<uint8_t>* pixels, int width, int height, int amount) {
  std::vector<uint8_t> row(static_cast<size_t>(width));
  for (int covered = 1; covered <= amount;) {
    const int step = std::min(covered, amount + 1 - covered);
    for (int y = 0; y < height; ++y) {
      uint8_t* p = pixels->data() + static_cast<size_t>(y) * static_cast<size_t>(width);
      std::copy(p, p + width, row.begin());
      for (int x = step; x < width; ++x)
        p[x] = std::max(row[static_cast<size_t>(x)], row[static_cast<size_t>(x - step)]);
    }
    covered += step;
  }
}

// Raises the ink by `amount` pixels: each pixel takes the largest of those up to the whole part below
// it, and of the next one below weighted by the fraction.
void raise(std::vector<uint8_t>* pixels, int width, int height, float amount) {
  const int whole = static_cast<int>(amount);
  const float part = amount - static_cast<float>(whole);
  // From the top down: each row still reads the rows below it as they were.
  for (int y = 0; y < height; ++y) {
    uint8_t* p = pixels->data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int d = 1; d <= whole + 1 && y + d < height; ++d) {
      const uint8_t* below = p + static_cast<size_t>(d) * static_cast<size_t>(width);
      const float weight = d <= whole ? 1.0f : part;
      for (int x = 0; x < width; ++x)
        p[x] = std::max(p[x], static_cast<uint8_t>(weight * static_cast<float>(below[x])));
    }
  }
}

}  // namespace

struct FontFace::Impl {
  // One glyph's coverage, placed relative to the pen on the baseline.
  struct Glyph {
    int left = 0, top = 0, width = 0, height = 0;
    int right = 0;  // the right edge of the upright (emboldened) glyph's box, from the pen
    std::vector<uint8_t> coverage;
  };

  std::shared_ptr<FontFile> file;
  stbtt_fontinfo info{};
  float scale = 1;
  int ascent = 0;  // pixels above the baseline
  int lineSkip = 0;
  float boldX = 0, boldY = 0, slant = 0;
  bool bold() const { return boldX > 0 || boldY > 0; }
  int lean = 0;  // pixels an oblique glyph's box reaches past its upright box: the slant at the ascent
  mutable std::unordered_map<int, Glyph> glyphs;
  mutable size_t glyphBytes = 0;

  int advance(int glyph) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
    return static_cast<int>(std::lround(scale * static_cast<float>(advance)));
  }

  // Each glyph's pen position on the line (whole-pixel advances, kerning carried in fractions) and the
  // line's end.
  template <typename Visit>
  float walk(const std::string& utf8, Visit visit) const {
    float pen = 0;
    int previous = 0;
    for (size_t i = 0; i < utf8.size();) {
      const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(decodeUtf8(utf8, i)));
      if (previous) pen += scale * static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, glyph));
      visit(glyph, static_cast<int>(std::floor(pen)));
      pen += static_cast<float>(advance(glyph));
      previous = glyph;
    }
    return pen;
  }

  const Glyph& glyph(int index) const {
    auto found = glyphs.find(index);
    if (found != glyphs.end()) return found->second;
    if (glyphBytes > kMaxCachedGlyphBytes) {
      glyphs.clear();
      glyphBytes = 0;
    }
    Glyph& g = glyphs[index];
    rasterize(index, &g);
    glyphBytes += g.coverage.size() + sizeof(Glyph);
    return g;
  }

  // The glyph's outline, slanted in font units, filled by stb_truetype's rasteriser; then emboldened.
  void rasterize(int index, Glyph* out) const {
    stbtt_vertex* vertices = nullptr;
    const int count = stbtt_GetGlyphShape(&info, index, &vertices);
    if (count <= 0 || !vertices) return;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    int uprightMaxX = -32768;
    for (int i = 0; i < count; ++i) uprightMaxX = std::max<int>(uprightMaxX, vertices[i].x);
    for (int i = 0; i < count; ++i) {
      stbtt_vertex& v = vertices[i];
      v.x = static_cast<stbtt_vertex_type>(std::lround(v.x + slant * v.y));
      v.cx = static_cast<stbtt_vertex_type>(std::lround(v.cx + slant * v.cy));
      v.cx1 = static_cast<stbtt_vertex_type>(std::lround(v.cx1 + slant * v.cy1));
      const bool curve = v.type == STBTT_vcurve || v.type == STBTT_vcubic;
      const float xs[3] = {static_cast<float>(v.x), static_cast<float>(v.cx), static_cast<float>(v.cx1)};
      const float ys[3] = {static_cast<float>(v.y), static_cast<float>(v.cy), static_cast<float>(v.cy1)};
      const int points = v.type == STBTT_vcubic ? 3 : curve ? 2 : 1;
      for (int p = 0; p < points; ++p) {
        minX = std::min(minX, xs[p]);
        maxX = std::max(maxX, xs[p]);
        minY = std::min(minY, ys[p]);
        maxY = std::max(maxY, ys[p]);
      }
    }
    // Pixel box, y downwards: as stbtt_GetGlyphBitmapBox computes it for an upright glyph.
    const int x0 = static_cast<int>(std::floor(minX * scale)), x1 = static_cast<int>(std::ceil(maxX * scale));
    const int y0 = static_cast<int>(std::floor(-maxY * scale)), y1 = static_cast<int>(std::ceil(-minY * scale));
    const int growX = static_cast<int>(std::ceil(boldX)), growY = static_cast<int>(std::ceil(boldY));
    const int w = x1 - x0 + growX, h = y1 - y0 + growY;
    if (w > 0 && h > 0 && w <= 2048 && h <= 2048) {
      out->left = x0;
      out->right = static_cast<int>(std::ceil(static_cast<float>(uprightMaxX) * scale)) + growX;
      out->top = y0 - growY;
      out->width = w;
      out->height = h;
      // A bold glyph is filled and widened at 4 samples a pixel across, then averaged down: the strokes
      // thicken smoothly, with no steps on slanted or curved edges.
      const int k = bold() ? kBoldSamples : 1;
      const int sw = w * k;
      std::vector<uint8_t> samples(static_cast<size_t>(sw) * static_cast<size_t>(h), 0);
      stbtt__bitmap bitmap;
      bitmap.w = (w - growX) * k;
      bitmap.h = h - growY;
      bitmap.stride = sw;
      bitmap.pixels = samples.data() + static_cast<size_t>(growY) * static_cast<size_t>(sw);
      stbtt_Rasterize(&bitmap, 0.35f, vertices, count, scale * static_cast<float>(k), scale, 0, 0, x0 * k, y0, 1,
                      info.userdata);
      if (k == 1) {
        out->coverage = std::move(samples);
      } else {
        widen(&samples, sw, h, static_cast<int>(std::lround(boldX * static_cast<float>(k))));
        out->coverage.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        for (size_t i = 0; i < out->coverage.size(); ++i) {
          int sum = 0;
          for (int sx = 0; sx < k; ++sx) sum += samples[i * static_cast<size_t>(k) + static_cast<size_t>(sx)];
          out->coverage[i] = static_cast<uint8_t>(sum / k);
        }
        raise(&out->coverage, w, h, boldY);
      }
    }
    stbtt_FreeShape(&info, vertices);
  }
};

std::unique_ptr<FontFace> FontFace::open(const std::string& path, int sizePixels, int style) {
  auto impl = std::make_unique<Impl>();
  impl->file = fontFile(path);
  const unsigned char* data = impl->file ? impl->file->data() : nullptr;
  const int offset = data ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&impl->info, data, offset)) {
    logWarning("label: cannot open font %s", path.c_str());
    return nullptr;
  }
  // The size is the em square in pixels, as FreeType's character size at 72 dots per inch.
  impl->scale = stbtt_ScaleForMappingEmToPixels(&impl->info, static_cast<float>(sizePixels));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
  impl->ascent = static_cast<int>(std::ceil(impl->scale * static_cast<float>(ascent)));
  impl->lineSkip = static_cast<int>(std::ceil(impl->scale * static_cast<float>(ascent - descent + gap)));
  if (impl->lineSkip <= 0) impl->lineSkip = sizePixels;
  const float size = static_cast<float>(sizePixels);
  if (style & kBold) {
    impl->boldX = static_cast<float>(sizePixels / kBoldWidenDivisor);  // whole pixels: crisp stems
    impl->boldY = size * kBoldRaise;
  }
  if (style & kItalic) {
    impl->slant = kSlant;
    // FreeType's boxes of an emboldened oblique glyph lean further, as if twice the widening taller:
    // measured on the bundled fonts, so that such labels keep the widths they had.
    const float height = static_cast<float>(impl->ascent) + 2 * impl->boldX;
    impl->lean = static_cast<int>(std::ceil(kSlant * height));
  }
  return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

int FontFace::lineSkip() const {
  return impl_->lineSkip;
}

// The advances' end or the furthest glyph box, whichever lies further right; an oblique glyph's box
// leans past its upright one by the slant at the ascent (as FreeType's boxes did).
int FontFace::width(const std::string& utf8) const {
  if (utf8.empty()) return 0;
  const Impl& f = *impl_;
  int right = 0;
  const float end = f.walk(utf8, [&](int glyph, int pen) {
    const Impl::Glyph& g = f.glyph(glyph);
    if (g.width > 0) right = std::max(right, pen + g.right + f.lean);
  });
  return std::max(static_cast<int>(std::floor(end)), right);
}

bool FontFace::hasGlyph(uint32_t codepoint) const {
  return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0;
}

bool FontFace::renderLine(const std::string& utf8, std::vector<uint8_t>* coverage, int* width, int* height) const {
  const Impl& f = *impl_;
  const int w = this->width(utf8), h = f.lineSkip;
  if (w <= 0 || h <= 0) return false;
  coverage->assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  f.walk(utf8, [&](int index, int pen) {
    const Impl::Glyph& g = f.glyph(index);
    const int left = pen + g.left, top = f.ascent + g.top;
    for (int y = 0; y < g.height; ++y) {
      const int ty = top + y;
      if (ty < 0 || ty >= h) continue;
      const uint8_t* src = g.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(g.width);
      uint8_t* dst = coverage->data() + static_cast<size_t>(ty) * static_cast<size_t>(w);
      for (int x = 0; x < g.width; ++x) {
        const int tx = left + x;
        if (tx >= 0 && tx < w && src[x] > dst[tx]) dst[tx] = src[x];
      }
    }
  });
  *width = w;
  *height = h;
  return true;
}

}  // namespace engine
