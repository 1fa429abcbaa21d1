// Text measurement, line wrapping and rendering to premultiplied white-on-transparent images (SDL2_ttf).
#pragma once
#include <string>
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
    int width = 0;       // pixels: the box width when given, else the widest line
    int height = 0;      // pixels: the box height when given, else lines × line height
    int lineHeight = 0;
  };

  static TextRasterizer& shared();

  // The font file for a font name: "Arial"/"Helvetica" and their oblique/bold variants map to
  // Liberation Sans, a name ending in .ttf/.ttc is resolved through FileUtils; empty when none exists.
  std::string fontPathFor(const std::string& fontName) const;
  // The CJK fallback font file; empty when missing.
  std::string fallbackFontPath() const;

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
  void* fontFor(const std::string& text, const std::string& fontName, int sizePixels);
  void* openFont(const std::string& path, int sizePixels);

  std::vector<OpenFont*> fonts_;
  bool ttfReady_ = false;
  bool ttfFailed_ = false;
};

}  // namespace engine
