// Picture-character label: line-by-line layout from the bottom line up, sprites tagged by character index.
#include "LabelSpriteFrame.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Log.h"
#include "base/Utf8.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"

using namespace engine;

namespace {

// Splits UTF-8 text into characters; a byte that does not start a whole sequence stands alone.
std::vector<std::string> characters(const std::string& line) {
  std::vector<std::string> out;
  for (size_t i = 0; i < line.size();) {
    const size_t start = i;
    // Moves i past the sequence it read, and the loop ends only because of that; "a分" yields
    // pieces of one and three bytes.
    decodeUtf8(line, i);
    out.push_back(line.substr(start, i - start));
  }
  return out;
}

// Lines at every newline; a trailing newline gives no empty last line.
std::vector<std::vector<std::string>> splitLines(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(characters(text.substr(start, end - start)));
    // Skips the newline itself, so "A\n\nB" keeps an empty middle line.
    start = end + 1;
  }
  return lines;
}

}  // namespace

LabelSpriteFrame* LabelSpriteFrame::create(const std::string& text, const std::string& framePrefix,
                                           const std::string& textureFile) {
  return create(text, framePrefix, textureFile, "");
}

LabelSpriteFrame* LabelSpriteFrame::create(const std::string& text, const std::string& framePrefix,
                                           const std::string& textureFile, const std::string& frameMiddle) {
  return createInitialised<LabelSpriteFrame>(&LabelSpriteFrame::initWithString, text, framePrefix, textureFile,
                                             frameMiddle);
}

bool LabelSpriteFrame::initWithString(const std::string& text, const std::string& framePrefix,
                                      const std::string& textureFile, const std::string& frameMiddle) {
  if (!initWithFile(textureFile, kDefaultCapacity)) {
    logWarning("LabelSpriteFrame: texture %s cannot be loaded", textureFile.c_str());
    return false;
  }
  // The base setters are called directly because this class's overrides also run a layout, and the
  // prefix and text are not set yet.
  Node::setOpacity(255);
  Node::setColor(Color3B(255, 255, 255));
  setContentSize(Size());
  setAnchorPoint(Point(0.5f, 0.5f));
  framePrefix_ = framePrefix;
  frameMiddle_ = frameMiddle;
  // Must precede setString, whose layout reads it.
  characterOffset_ = Point(0, 1);
  setString(text);
  return true;
}

void LabelSpriteFrame::setString(const std::string& text) {
  text_ = text;
  // Sprites are hidden rather than removed so that the layout can reuse them by tag; those beyond
  // a shorter text stay hidden.
  for (Node* child : children_) child->setVisible(false);
  updateLabel();
}

void LabelSpriteFrame::setCharacterOffset(const Point& offset) {
  if (offset == characterOffset_) return;
  characterOffset_ = offset;
  updateLabel();
}

void LabelSpriteFrame::updateLabel() {
  // An empty text hides the characters (setString did) and keeps the last size, so a label that is
  // cleared for a moment does not make the layout around it jump.
  if (text_.empty()) return;
  std::vector<std::vector<std::string>> lines = splitLines(text_);
  size_t n = 0;
  for (const auto& line : lines) n += line.size();

  SpriteFrameCache& cache = SpriteFrameCache::shared();
  const std::string stem = framePrefix_ + frameMiddle_;
  float bottom = 0, widest = 0, height = 0;
  // Goes from the last line up because y grows upwards. n starts at the total and drops to the
  // index of each line's first character: for "AB\nCDE" it goes 5, 2, 0, so tags follow reading
  // order.
  for (size_t l = lines.size(); l-- > 0;) {
    const std::vector<std::string>& line = lines[l];
    n -= line.size();
    float x = 0, lineWidth = 0, lineHeight = 0, widestChar = 0;
    for (size_t j = 0; j < line.size(); ++j) {
      SpriteFrame* frame = line[j] == " " ? nullptr : cache.spriteFrameByName(stem + line[j] + ".png");
      // A frame of another sheet cannot join this batch: it counts as missing.
      if (frame && frame->getTexture() != getTexture()) frame = nullptr;
      // A space or missing frame leaves a gap as wide as the widest character so far on this line,
      // without the character offset. After widths 10 and 14 it is 14; at the start of a line it
      // is 0.
      if (!frame) {
        x += widestChar;
        lineWidth += widestChar;
        continue;
      }
      int tag = static_cast<int>(n + j);
      Sprite* sprite = dynamic_cast<Sprite*>(getChildByTag(tag));
      if (sprite) {
        sprite->setDisplayFrame(frame);
        sprite->setVisible(true);
        sprite->setOpacity(255);
      } else {
        sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setOpacityModifyRGB(isOpacityModifyRGB());
        addChild(sprite, 0, tag);
      }
      applyLook(sprite);
      sprite->setAnchorPoint(Point(0, 0));
      sprite->setPosition(Point(x, bottom));
      const Size& size = sprite->getContentSize();
      widestChar = std::max(widestChar, size.width);
      x += size.width + characterOffset_.x;
      lineWidth += size.width;
      // No offset after the last character: two 10-wide characters with offset 2 measure 22, not
      // 24.
      if (j + 1 < line.size()) lineWidth += characterOffset_.x;
      lineHeight = std::max(lineHeight, size.height);
    }
    widest = std::max(widest, lineWidth);
    height += lineHeight;
    // The top line has nothing above it, so two 20-high lines with offset 1 give 41. An empty line
    // adds only its offset.
    if (l != 0) height += characterOffset_.y;
    bottom += lineHeight + characterOffset_.y;
  }
  setContentSize(Size(widest, height));
  // Needs the content size just set.
  fitWidth();
}

void LabelSpriteFrame::setMaxWidth(float maxWidth) {
  // Taken only while no limit is active; later the current scale may already be a shrunken one.
  if (maxWidth_ <= 0) fullScale_ = getScale();
  // Negative, infinite and NaN limits all count as off.
  maxWidth_ = maxWidth > 0 && std::isfinite(maxWidth) ? maxWidth : 0;
  if (maxWidth_ <= 0) {
    setScale(fullScale_);
    return;
  }
  fitWidth();
}

void LabelSpriteFrame::fitWidth() {
  if (maxWidth_ <= 0) return;
  const float width = getContentSize().width;
  // Works from the full scale each time, so a shorter text grows back. With full scale 0.5 and
  // limit 80, width 200 gives 0.4 and width 100 returns to 0.5. Zero width never reaches the
  // division.
  setScale(width * fullScale_ > maxWidth_ ? maxWidth_ / width : fullScale_);
}

// A character sprite carries the label's own colour and opacity and inherits what the label inherits,
// so that it shows the label's displayed values (not the label's colour applied twice).
void LabelSpriteFrame::applyLook(Sprite* sprite) const {
  sprite->setColor(getColor());
  sprite->setOpacity(getOpacity());
  sprite->updateDisplayedColor(inheritedColor_);
  sprite->updateDisplayedOpacity(inheritedOpacity_);
}

void LabelSpriteFrame::setColor(const Color3B& color) {
  // White leaves the label's colour unchanged when nothing is inherited.
  Color3B parentColor(255, 255, 255);
  if (isCascadeColorEnabled() && parent_ && parent_->isCascadeColorEnabled())
    parentColor = parent_->getDisplayedColor();
  Node::setColor(color);
  updateDisplayedColor(parentColor);
  updateLabel();
}

void LabelSpriteFrame::setOpacity(uint8_t opacity) {
  uint8_t parentOpacity = 255;
  if (isCascadeOpacityEnabled() && parent_ && parent_->isCascadeOpacityEnabled())
    parentOpacity = parent_->getDisplayedOpacity();
  Node::setOpacity(opacity);
  updateDisplayedOpacity(parentOpacity);
  // Runs the layout again, whose applyLook gives each shown character the new opacity.
  updateLabel();
}

void LabelSpriteFrame::updateDisplayedColor(const Color3B& parentColor) {
  inheritedColor_ = parentColor;
  Node::updateDisplayedColor(parentColor);
  // Children get the parent's colour, not this label's displayed one, because they already carry
  // the label's own colour.
  for (Node* child : children_) child->updateDisplayedColor(parentColor);
}

void LabelSpriteFrame::updateDisplayedOpacity(uint8_t parentOpacity) {
  inheritedOpacity_ = parentOpacity;
  Node::updateDisplayedOpacity(parentOpacity);
  // Passing the label's displayed value would apply its opacity twice: 128 under an opaque parent
  // would show as about 64.
  for (Node* child : children_) child->updateDisplayedOpacity(parentOpacity);
}

void LabelSpriteFrame::setCascadeColorEnabled(bool enabled) {
  Node::setCascadeColorEnabled(enabled);
  // Derives the characters' colour again from the last inherited value, as the parent sends none
  // here.
  for (Node* child : children_) child->updateDisplayedColor(inheritedColor_);
}

void LabelSpriteFrame::setCascadeOpacityEnabled(bool enabled) {
  Node::setCascadeOpacityEnabled(enabled);
  for (Node* child : children_) child->updateDisplayedOpacity(inheritedOpacity_);
}
