// A text label: measured with a real font, rendered lazily to a texture, tinted by the node colour.
#pragma once
#include <string>

#include "nodes/Sprite.h"
#include "nodes/TextRasterizer.h"

namespace engine {

class Label : public Sprite {
 public:
  ~Label() override;
  static Label* create(const std::string& text, const std::string& fontName, float fontSize);
  // The text wraps to the box width; a box height of 0 fits the lines.
  static Label* create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                       TextHAlignment hAlign, TextVAlignment vAlign = TextVAlignment::Top);
  bool initWithString(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                      TextHAlignment hAlign, TextVAlignment vAlign);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setFontName(const std::string& fontName);
  const std::string& getFontName() const { return fontName_; }
  void setFontSize(float fontSize);
  float getFontSize() const { return fontSize_; }
  void setDimensions(const Size& dimensions);
  const Size& getDimensions() const { return dimensions_; }
  void setHorizontalAlignment(TextHAlignment align);
  void setVerticalAlignment(TextVAlignment align);
  TextHAlignment getHorizontalAlignment() const { return hAlign_; }
  TextVAlignment getVerticalAlignment() const { return vAlign_; }
  // Lines after wrapping.
  size_t getLineCount() const { return lineCount_; }
  // With a box of fixed height: lowers the font size a point at a time until the wrapped lines fit
  // the box's height, never below minFontSize.
  void shrinkToFitBox(float minFontSize);

  // Renders the text now if it changed (drawing does this by itself).
  void updateTexture();
  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

 private:
  void relayout();

  std::string text_;
  std::string fontName_;
  float fontSize_ = 12;
  Size dimensions_;
  TextHAlignment hAlign_ = TextHAlignment::Left;
  TextVAlignment vAlign_ = TextVAlignment::Top;
  size_t lineCount_ = 0;
  bool textureDirty_ = true;
};

}  // namespace engine
