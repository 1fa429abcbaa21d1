// One font file opened at one pixel size: line height, measuring, glyph coverage and rendering a line.
// Drawn by stb_truetype on every host (FontFaceStb.cpp), with synthetic bold and oblique styles.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FontFace {
 public:
  // Synthetic styles, a mask: outlines emboldened or slanted, for fonts without
  // bold or oblique faces of their own.
  enum Style { kNormal = 0, kBold = 1, kItalic = 2 };

  // Null, logged, when the file cannot be opened as a font.
  static std::unique_ptr<FontFace> open(const std::string& path, int sizePixels, int style = kNormal);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  int lineSkip() const;
  // Pixels of a UTF-8 line as rendered; 0 for an empty one.
  int width(const std::string& utf8) const;
  bool hasGlyph(uint32_t codepoint) const;
  // One line as coverage bytes, `*width` × `*height` (the line's width × its line height), top row
  // first; false when nothing could be rendered.
  bool renderLine(const std::string& utf8, std::vector<uint8_t>* coverage, int* width, int* height) const;

  struct Impl;

 private:
  explicit FontFace(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
