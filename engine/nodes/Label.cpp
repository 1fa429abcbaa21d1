// Label: measure on change, rasterise on the next draw.
#include "nodes/Label.h"

#include <cmath>

#include "base/Log.h"
#include "core/Director.h"
#include "resources/Image.h"
#include "resources/Texture2D.h"

namespace engine {

namespace {
// Converts points to whole device pixels: at a scale of 2, 12.3 points become 24.6 and round to
// 25. The negated test sends NaN to 0 along with zero and negative values, and the cap at 16384
// comes before the rounding, so infinity never reaches lround.
int pixels(float points) {
  const float scale = Director::shared().getContentScaleFactor();
  const float v = points * scale;
  if (!(v > 0)) return 0;
  return v > 16384 ? 16384 : static_cast<int>(std::lround(v));
}
}  // namespace

Label::~Label() = default;

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
  return create(text, fontName, fontSize, Size(), TextHAlignment::Left, TextVAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                     TextHAlignment hAlign, TextVAlignment vAlign) {
  Label* label = new Label();
  label->initWithString(text, fontName, fontSize, dimensions, hAlign, vAlign);
  return autoreleased(label);
}

bool Label::initWithString(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                           TextHAlignment hAlign, TextVAlignment vAlign) {
  Sprite::init();
  text_ = text;
  fontName_ = fontName;
  // Zero, negative, NaN and infinite sizes fall back to 12 here, whereas setFontSize ignores a
  // size that is not above zero and keeps the current one.
  fontSize_ = fontSize > 0 && std::isfinite(fontSize) ? fontSize : 12;
  dimensions_ = dimensions;
  hAlign_ = hAlign;
  vAlign_ = vAlign;
  relayout();
  return true;
}

// Measures in pixels and divides by the content scale to store points, so 101 pixels at a scale of
// 2 give 50.5. Pixels are only marked stale here; updateTexture renders them at the next draw, so
// several changes in one frame cost one rendering.
void Label::relayout() {
  TextRasterizer::Layout layout;
  const float scale = Director::shared().getContentScaleFactor();
  if (!TextRasterizer::shared().layout(text_, fontName_, pixels(fontSize_), pixels(dimensions_.width),
                                       pixels(dimensions_.height), &layout)) {
    lineCount_ = 0;
    setContentSize(dimensions_);
  } else {
    lineCount_ = text_.empty() ? 0 : layout.lines.size();
    // Empty text without a box width collapses to zero size; with a width it keeps the measured
    // size, though its line count is 0.
    if (text_.empty() && dimensions_.width <= 0)
      setContentSize(Size());
    else
      setContentSize(Size(layout.width / scale, layout.height / scale));
  }
  textureDirty_ = true;
  Director::shared().setNeedsRedraw();
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void Label::setFontName(const std::string& fontName) {
  if (fontName == fontName_) return;
  fontName_ = fontName;
  relayout();
}

void Label::setFontSize(float fontSize) {
  if (!(fontSize > 0) || fontSize == fontSize_) return;
  fontSize_ = fontSize;
  relayout();
}

void Label::setDimensions(const Size& dimensions) {
  if (dimensions == dimensions_) return;
  dimensions_ = dimensions;
  relayout();
}

// Lowers the font size a point at a time until the wrapped text fits the box height. From 20 with
// a minimum of 18.5 it stops at 19, since 18 would fall below the minimum, even if the text is
// still too tall.
void Label::shrinkToFitBox(float minFontSize) {
  const Size box = dimensions_;
  if (!(box.height > 0)) return;
  // Measured without the box's height, which would only report itself.
  dimensions_ = Size(box.width, 0);
  relayout();
  while (getContentSize().height > box.height && fontSize_ - 1 >= minFontSize) {
    fontSize_ -= 1;
    relayout();
  }
  dimensions_ = box;
  relayout();
}

void Label::setHorizontalAlignment(TextHAlignment align) {
  if (align == hAlign_) return;
  hAlign_ = align;
  // Layout takes no alignment, so the measured size stands and only the pixels need rendering
  // again.
  textureDirty_ = true;
  Director::shared().setNeedsRedraw();
}

void Label::setVerticalAlignment(TextVAlignment align) {
  if (align == vAlign_) return;
  vAlign_ = align;
  textureDirty_ = true;
  Director::shared().setNeedsRedraw();
}

void Label::updateTexture() {
  if (!textureDirty_) return;
  // Cleared before rendering, so a failed render is not repeated on every draw but waits for the
  // next change.
  textureDirty_ = false;
  const Size size = getContentSize();
  Image* image = text_.empty()
                     ? nullptr
                     : TextRasterizer::shared().render(text_, fontName_, pixels(fontSize_), pixels(dimensions_.width),
                                                       pixels(dimensions_.height), hAlign_, vAlign_);
  // The label keeps one texture and swaps its pixels, so a renderer re-uploads instead of re-creating.
  if (image && texture_)
    texture_->replaceImage(image);
  else if (image)
    assignRetained(texture_, Texture2D::createWithImage(image, "label"));
  // Without an image the rect is empty, while any texture already held is kept for the next text.
  const float w = image ? static_cast<float>(image->getWidth()) : 0;
  const float h = image ? static_cast<float>(image->getHeight()) : 0;
  const float scale = Director::shared().getContentScaleFactor();
  // The measured size stays the content size (a box keeps its size even when the text is empty).
  setTextureRect(Rect(0, 0, w, h), false, Size(size.width * scale, size.height * scale));
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  updateTexture();
  Sprite::draw(renderer, nodeToWorld);
}

}  // namespace engine
