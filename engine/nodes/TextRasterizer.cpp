// Text: font lookup by name, greedy word wrap (CJK text breaks between characters, never before
// closing punctuation), rendering.
#include "nodes/TextRasterizer.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "base/Log.h"
#include "base/Utf8.h"
#include "nodes/FontFace.h"
#include "resources/FileUtils.h"
#include "resources/Image.h"

namespace engine {

namespace {

// Turns a string, a font name and a pixel size into wrapped lines and a premultiplied white
// picture. fontFor picks one face for the whole text, from the named font or the CJK fallbacks;
// layout wraps the text by that face's widths; render runs layout, looks the same face up again
// and copies each line's coverage into an RGBA buffer. Opened faces stay cached in fonts_, and the
// pointers passed between these methods hold only until closeFonts.
const char* const kSystemLatinDir = "/usr/share/fonts/truetype/liberation/";
const char* const kSystemCjkDir = "/usr/share/fonts/truetype/wqy/";
const char* const kCjkFile = "wqy-microhei.ttc";
// The glyphs of the game's own texts, cut from the full font when the content is built.
const char* const kCjkSubsetFile = "wqy-microhei-subset.ttf";

bool endsWith(const std::string& s, const char* suffix) {
  const std::string t(suffix);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Takes in everything from 0x2E80 up, including code points beyond 16 bits. An accented Latin
// letter such as 0xE9 stays below and is wrapped as part of a word.
bool isWideBreakable(uint32_t cp) {
  return cp >= 0x2E80;
}

// Closing punctuation that must not begin a line (Chinese rules): it stays with the character before it.
bool isNoLineStart(uint32_t cp) {
  // The first three values lie below 0x2E80, so apart from this list tokens treats them as
  // ordinary word characters.
  switch (cp) {
    case 0x2019:
    case 0x201D:
    case 0x2026:
    case 0x3001:
    case 0x3002:
    case 0x3009:
    case 0x300B:
    case 0x300D:
    case 0x300F:
    case 0x3011:
    case 0xFF01:
    case 0xFF09:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF1F:
      return true;
    default:
      return false;
  }
}

int textWidth(const FontFace* font, const std::string& s) {
  return font->width(s);
}

void trimRight(std::string* s) {
  while (!s->empty() && (s->back() == ' ' || s->back() == '\t' || s->back() == '\r')) s->pop_back();
}

// Words, runs of spaces, and single wide characters.
std::vector<std::string> tokens(const std::string& paragraph) {
  // Joined together, the tokens give back the paragraph unchanged; layout alone decides which
  // spaces to drop.
  std::vector<std::string> out;
  std::string current;
  int kind = -1;  // 0 word, 1 space
  size_t i = 0;
  while (i < paragraph.size()) {
    const size_t start = i;
    const uint32_t cp = decodeUtf8(paragraph, i);
    const std::string ch = paragraph.substr(start, i - start);
    // A closing mark joins the word being built or, straight after a wide character, the token
    // already pushed. At the start of a paragraph or after spaces it has nothing to hold on to and
    // is handled like any other character.
    if (isNoLineStart(cp)) {
      if (!current.empty() && kind == 0) {
        current += ch;
        continue;
      }
      if (current.empty() && !out.empty()) {
        out.back() += ch;
        continue;
      }
    }
    if (isWideBreakable(cp)) {
      if (!current.empty()) out.push_back(current);
      current.clear();
      kind = -1;
      out.push_back(ch);
      continue;
    }
    const int k = (cp == ' ' || cp == '\t') ? 1 : 0;
    // A change between word and space ends the run: "ab  c" becomes "ab", two spaces, "c".
    if (k != kind && !current.empty()) {
      out.push_back(current);
      current.clear();
    }
    kind = k;
    current += ch;
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

}  // namespace

// One cache entry, found by path, size and style together. It owns its face; a null font records
// that opening failed.
struct TextRasterizer::OpenFont {
  std::string path;
  int size;
  int style;
  std::unique_ptr<FontFace> font;
};

TextRasterizer& TextRasterizer::shared() {
  // Never deleted, so it can still be used by destructors that run at program exit.
  static TextRasterizer* rasterizer = new TextRasterizer();
  return *rasterizer;
}

TextRasterizer::~TextRasterizer() {
  closeFonts();
}

// Every OpenFont pointer and face obtained earlier dangles after this. Later requests open the
// files anew, and failed ones are tried again.
void TextRasterizer::closeFonts() {
  for (OpenFont* f : fonts_) delete f;
  fonts_.clear();
}

void TextRasterizer::setFontFileAlias(const std::string& fontName, const std::string& pathUnderResources) {
  // Replacing in place keeps one entry per name, so the newest path wins.
  for (auto& alias : aliases_) {
    if (alias.first == fontName) {
      alias.second = pathUnderResources;
      return;
    }
  }
  aliases_.emplace_back(fontName, pathUnderResources);
}

// The search is case-sensitive and finds parts of a name: "Arial-BoldItalicMT" sets both bits.
// Only fallback faces get this style; fontFor opens the named font with kNormal.
int TextRasterizer::fallbackStyleFor(const std::string& fontName) {
  int style = FontFace::kNormal;
  if (fontName.find("Bold") != std::string::npos) style |= FontFace::kBold;
  if (fontName.find("Oblique") != std::string::npos || fontName.find("Italic") != std::string::npos)
    style |= FontFace::kItalic;
  return style;
}

// Tries the alias first, then the name as a font file, then a Liberation face. A missing file at
// either of the first two steps is logged and the search goes on.
std::string TextRasterizer::fontPathFor(const std::string& fontName) const {
  FileUtils& files = FileUtils::shared();
  for (const auto& alias : aliases_) {
    if (alias.first != fontName) continue;
    const std::string path = files.getResourceRoot() + "/" + alias.second;
    if (files.isFileExist(path)) return path;
    logWarning("label: font file \"%s\" for \"%s\" not found", alias.second.c_str(), fontName.c_str());
  }
  if (endsWith(fontName, ".ttf") || endsWith(fontName, ".ttc") || endsWith(fontName, ".otf")) {
    const std::string path = files.fullPathForFilename(fontName);
    if (!path.empty() && files.isFileExist(path)) return path;
    const std::string inFonts = files.fullPathForFilename("Fonts/" + fontName);
    if (!inFonts.empty() && files.isFileExist(inFonts)) return inFonts;
    logWarning("label: font file \"%s\" not found; using the default font", fontName.c_str());
  }
  // These names must match exactly; any other name, "Verdana-Bold" for instance, gets the regular
  // face.
  const char* file = "LiberationSans-Regular.ttf";
  if (fontName == "Helvetica-BoldOblique" || fontName == "Arial-BoldItalicMT")
    file = "LiberationSans-BoldItalic.ttf";
  else if (fontName == "Helvetica-Oblique" || fontName == "Arial-ItalicMT")
    file = "LiberationSans-Italic.ttf";
  else if (fontName == "Helvetica-Bold" || fontName == "Arial-BoldMT")
    file = "LiberationSans-Bold.ttf";
  // The copy in the content folder goes before the system's.
  const std::string bundled = files.getResourceRoot() + "/Fonts/" + file;
  if (files.isFileExist(bundled)) return bundled;
  const std::string system = std::string(kSystemLatinDir) + file;
  if (files.isFileExist(system)) return system;
  return std::string();
}

std::string TextRasterizer::fallbackFontPath() const {
  FileUtils& files = FileUtils::shared();
  const std::string bundled = files.getResourceRoot() + "/Fonts/" + kCjkFile;
  if (files.isFileExist(bundled)) return bundled;
  const std::string system = std::string(kSystemCjkDir) + kCjkFile;
  if (files.isFileExist(system)) return system;
  return std::string();
}

// The full font must stay last: fontFor falls back on the last face that opens when none covers
// the text.
std::vector<std::string> TextRasterizer::fallbackFontPaths() const {
  std::vector<std::string> paths;
  const std::string subset = FileUtils::shared().getResourceRoot() + "/Fonts/" + kCjkSubsetFile;
  if (FileUtils::shared().isFileExist(subset)) paths.push_back(subset);
  const std::string full = fallbackFontPath();
  if (!full.empty()) paths.push_back(full);
  return paths;
}

// Null means an empty path, while a file that failed to open gives an entry without a face, so
// callers test both. Each size and style of a file is a separate entry.
TextRasterizer::OpenFont* TextRasterizer::openFont(const std::string& path, int sizePixels, int style) {
  if (path.empty()) return nullptr;
  for (OpenFont* f : fonts_)
    if (f->size == sizePixels && f->style == style && f->path == path) return f;
  // Failures are remembered too, so a broken font is reported once.
  fonts_.push_back(new OpenFont{path, sizePixels, style, FontFace::open(path, sizePixels, style)});
  return fonts_.back();
}

TextRasterizer::OpenFont* TextRasterizer::fontFor(const std::string& text, const std::string& fontName,
                                                  int sizePixels) {
  // Clamped before the cache lookup, so sizes of 0 and below share the entry for 1, and 5000
  // shares the one for 1000.
  if (sizePixels <= 0) sizePixels = 1;
  sizePixels = std::min(sizePixels, 1000);
  // Every glyph beyond ASCII present: then the font draws the whole text.
  auto coversText = [&text](const FontFace* font) {
    for (size_t i = 0; i < text.size();) {
      const uint32_t cp = decodeUtf8(text, i);
      if (cp >= 0x80 && !font->hasGlyph(cp)) return false;
    }
    return true;
  };
  // Pure ASCII text takes the named font whenever it opens, since coversText does not check those
  // characters.
  OpenFont* primary = openFont(fontPathFor(fontName), sizePixels, FontFace::kNormal);
  if (primary && primary->font && coversText(primary->font.get())) return primary;
  // The first fallback that has every glyph; else the last one (the full font) draws what it has.
  OpenFont* last = nullptr;
  const int style = fallbackStyleFor(fontName);
  for (const std::string& path : fallbackFontPaths()) {
    OpenFont* font = openFont(path, sizePixels, style);
    if (!font || !font->font) continue;
    if (coversText(font->font.get())) return font;
    last = font;
  }
  // With no fallback open, the result is the named font even if it lacks glyphs; it may also be
  // null or an entry without a face.
  return last ? last : primary;
}

std::string TextRasterizer::fontFileFor(const std::string& text, const std::string& fontName, int sizePixels) {
  OpenFont* font = fontFor(text, fontName, sizePixels);
  return font && font->font ? font->path : std::string();
}

bool TextRasterizer::layout(const std::string& text, const std::string& fontName, int sizePixels, int boxWidth,
                            int boxHeight, Layout* out) {
  *out = Layout();
  OpenFont* chosen = fontFor(text, fontName, sizePixels);
  const FontFace* font = chosen ? chosen->font.get() : nullptr;
  if (!font) return false;
  out->lineHeight = font->lineSkip();

  size_t start = 0;
  int widest = 0;
  // The test is <= so that the end of the text still counts as a paragraph: "" gives one empty
  // line, and "a\n" gives "a" and an empty line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    // A paragraph that fits, or has no box to fit, keeps its leading and trailing spaces; only
    // wrapped ones lose them.
    if (boxWidth <= 0 || textWidth(font, paragraph) <= boxWidth) {
      out->lines.push_back(paragraph);
    } else {
      std::string line;
      // Greedy filling. With 10-pixel characters and a box of 50, "abc de fgh" gives "abc", "de"
      // and "fgh": "abc de" would need 60, and so would "de fgh".
      for (const std::string& token : tokens(paragraph)) {
        const bool space = token[0] == ' ' || token[0] == '\t';
        if (line.empty() && space) continue;  // no line starts with the spaces of a break
        std::string candidate = line + token;
        if (textWidth(font, candidate) <= boxWidth) {
          line = candidate;
          continue;
        }
        if (space) continue;  // spaces at the end of a full line vanish
        if (!line.empty()) {
          trimRight(&line);
          out->lines.push_back(line);
          line.clear();
        }
        if (textWidth(font, token) <= boxWidth) {
          line = token;
          continue;
        }
        // A word wider than the box is cut between characters.
        size_t i = 0;
        // The line is empty here and takes at least one character before it can be cut, so a box
        // narrower than a glyph gets one character per line. With 10-pixel characters and a box of
        // 50, "abcdefg" puts out "abcde" and leaves "fg" for the next tokens to join.
        while (i < token.size()) {
          const size_t s = i;
          decodeUtf8(token, i);
          const std::string ch = token.substr(s, i - s);
          if (!line.empty() && textWidth(font, line + ch) > boxWidth) {
            out->lines.push_back(line);
            line.clear();
          }
          line += ch;
        }
      }
      trimRight(&line);
      // A paragraph of nothing but spaces, wider than the box, adds no line.
      if (!line.empty()) out->lines.push_back(line);
    }
    start = end + 1;
  }
  for (const std::string& line : out->lines) widest = std::max(widest, textWidth(font, line));
  out->width = boxWidth > 0 ? boxWidth : widest;
  // A given box height does not drop lines; render clips those that fall outside. Without one,
  // three lines of 20 pixels give 60.
  out->height = boxHeight > 0 ? boxHeight : out->lineHeight * static_cast<int>(out->lines.size());
  return true;
}

Image* TextRasterizer::render(const std::string& text, const std::string& fontName, int sizePixels, int boxWidth,
                              int boxHeight, TextHAlignment hAlign, TextVAlignment vAlign, Layout* layoutOut) {
  Layout lay;
  if (!layout(text, fontName, sizePixels, boxWidth, boxHeight, &lay)) return nullptr;
  // Filled in before the remaining checks, so the caller may get a layout even when the result is
  // null.
  if (layoutOut) *layoutOut = lay;
  // Empty text without a box width has width 0 and ends here; with one, it goes on to a fully
  // transparent picture.
  if (lay.width <= 0 || lay.height <= 0) return nullptr;
  // Normally answered from the cache that layout has just filled.
  OpenFont* chosen = fontFor(text, fontName, sizePixels);
  const FontFace* font = chosen ? chosen->font.get() : nullptr;
  if (!font) return nullptr;

  // Absurdly long text must not ask for gigabytes: the picture is cut to the largest common texture.
  constexpr int kMaxSide = 4096;
  if (lay.width > kMaxSide || lay.height > kMaxSide)
    logWarning("label: text of %dx%d pixels cut to at most %d on a side", lay.width, lay.height, kMaxSide);
  const int w = std::min(lay.width, kMaxSide), h = std::min(lay.height, kMaxSide);
  // Zeroed to transparent, because the loops below write only covered pixels. At the size limit
  // this is 4096 x 4096 x 4 bytes, or 64 MiB.
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  const int textHeight = lay.lineHeight * static_cast<int>(lay.lines.size());
  // Goes negative when the text is taller than the picture: 60 pixels of text in 40 start at -10
  // centred and at -20 for bottom. The row test below skips what sticks out.
  int top = 0;
  if (vAlign == TextVAlignment::Center)
    top = (h - textHeight) / 2;
  else if (vAlign == TextVAlignment::Bottom)
    top = h - textHeight;
  std::vector<uint8_t> coverage;

  for (size_t n = 0; n < lay.lines.size(); ++n) {
    const std::string& line = lay.lines[n];
    // Skipping draws nothing, but n still advances, so the blank line keeps its height.
    if (line.empty()) continue;
    int lineW = 0, lineH = 0;
    if (!font->renderLine(line, &coverage, &lineW, &lineH)) continue;
    // May be negative too: a line of 120 pixels centred in 100 starts at -10 and loses 10 on
    // either side.
    int left = 0;
    if (hAlign == TextHAlignment::Center)
      left = (w - lineW) / 2;
    else if (hAlign == TextHAlignment::Right)
      left = w - lineW;
    const int y0 = top + static_cast<int>(n) * lay.lineHeight;
    for (int y = 0; y < lineH; ++y) {
      const int ty = y0 + y;
      if (ty < 0 || ty >= h) continue;
      const uint8_t* row = coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(lineW);
      for (int x = 0; x < lineW; ++x) {
        const int tx = left + x;
        if (tx < 0 || tx >= w) continue;
        const uint8_t a = row[x];
        if (!a) continue;
        uint8_t* px = &rgba[(static_cast<size_t>(ty) * static_cast<size_t>(w) + static_cast<size_t>(tx)) * 4];
        // Where the rows of neighbouring lines overlap, the stronger coverage stays: 90 over 200
        // leaves 200.
        const uint8_t v = std::max(px[3], a);
        px[0] = px[1] = px[2] = px[3] = v;  // white, premultiplied
      }
    }
  }
  return Image::createWithPremultipliedRGBA(w, h, std::move(rgba));
}

}  // namespace engine
