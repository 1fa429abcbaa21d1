// Text measurement, line wrapping and rendering to premultiplied white-on-transparent images.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "base/Geometry.h"

namespace engine {

class Image;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class TextRasterizer {
 public:
  struct Layout {
    std::vector<std::string> lines;
    int width = 0;   // pixels: the box width when given, else the widest line
    int height = 0;  // pixels: the box height when given, else lines × line height
    int lineHeight = 0;
  };

  static TextRasterizer& shared();

  // The font file for a font name: "Arial"/"Helvetica" and their oblique/bold variants map to
  // Liberation Sans, an alias maps to its file under the content folder, a name ending in .ttf/.ttc is
  // resolved through FileUtils; empty when none exists.
  std::string fontPathFor(const std::string& fontName) const;
  // Makes a font file name that the game uses resolve to a file stored once under the content folder
  // (for example a profile folder's font to the shared one), instead of a copy in every folder.
  void setFontFileAlias(const std::string& fontName, const std::string& pathUnderResources);
  // The full CJK fallback font file; empty when missing.
  std::string fallbackFontPath() const;
  // The CJK fallbacks in the order they are tried: the subset for the game's own texts (small, quick
  // to open), then the full font for any other text; only files that exist.
  std::vector<std::string> fallbackFontPaths() const;
  // The synthetic style a fallback font is drawn with for a font name, so that Chinese text is bold or
  // oblique where the Latin font is: a mask of FontFace::kBold and FontFace::kItalic.
  static int fallbackStyleFor(const std::string& fontName);

  // The font file that draws text for a font name: the named font when it has every glyph, else the
  // first CJK fallback that has them all, else the full fallback; empty when none opens.
  std::string fontFileFor(const std::string& text, const std::string& fontName, int sizePixels);

  // Lays out text at sizePixels; box sizes of 0 mean "fit the text". False when no font can be opened.
  bool layout(const std::string& text, const std::string& fontName, int sizePixels, int boxWidth, int boxHeight,
              Layout* out);
  // Renders a layout; null when the font cannot be opened or the text is empty.
  Image* render(const std::string& text, const std::string& fontName, int sizePixels, int boxWidth, int boxHeight,
                TextHAlignment hAlign, TextVAlignment vAlign, Layout* layoutOut = nullptr);

  // Closes every open font (tests; also frees memory).
  void closeFonts();
  ~TextRasterizer();

 private:
  TextRasterizer() = default;
  struct OpenFont;
  OpenFont* fontFor(const std::string& text, const std::string& fontName, int sizePixels);
  OpenFont* openFont(const std::string& path, int sizePixels, int style);

  std::vector<OpenFont*> fonts_;
  std::vector<std::pair<std::string, std::string>> aliases_;
};

}  // namespace engine
