// A text label drawn from one sprite frame per character, laid out in lines, with inheritable colour and opacity.
#pragma once
#include <string>

#include "nodes/SpriteBatchNode.h"

namespace engine {
class Sprite;
}

class LabelSpriteFrame : public engine::SpriteBatchNode {
 public:
  // The frame of character c is framePrefix + frameMiddle + c + ".png", all from textureFile's sheet.
  // Null when the texture cannot be loaded.
  static LabelSpriteFrame* create(const std::string& text, const std::string& framePrefix,
                                  const std::string& textureFile);
  static LabelSpriteFrame* create(const std::string& text, const std::string& framePrefix,
                                  const std::string& textureFile, const std::string& frameMiddle);
  bool initWithString(const std::string& text, const std::string& framePrefix, const std::string& textureFile,
                      const std::string& frameMiddle);

  // Hides every character sprite and lays the new text out (characters are UTF-8 code points).
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  // x: extra space after each character; y: extra space between lines.
  void setCharacterOffset(const engine::Point& offset);
  const engine::Point& getCharacterOffset() const { return characterOffset_; }
  // From now on the label's width, in its parent's points, stays within maxWidth: a text that would be
  // wider lowers the label's scale below the scale it has now (0 turns the limit off).
  void setMaxWidth(float maxWidth);
  float getMaxWidth() const { return maxWidth_; }
  const std::string& getFramePrefix() const { return framePrefix_; }
  const std::string& getFrameMiddle() const { return frameMiddle_; }

  // The parent's displayed colour and opacity are taken into account only when both the label and
  // the parent cascade; the character sprites always show the label's displayed values.
  void setColor(const engine::Color3B& color) override;
  void setOpacity(uint8_t opacity) override;
  void updateDisplayedColor(const engine::Color3B& parentColor) override;
  void updateDisplayedOpacity(uint8_t parentOpacity) override;
  void setCascadeColorEnabled(bool enabled);
  void setCascadeOpacityEnabled(bool enabled);

 private:
  void updateLabel();
  void fitWidth();
  void applyLook(engine::Sprite* sprite) const;

  std::string text_;
  std::string framePrefix_;
  std::string frameMiddle_;
  engine::Point characterOffset_;
  // What the displayed colour and opacity were last derived from.
  engine::Color3B inheritedColor_;
  uint8_t inheritedOpacity_ = 255;
  float maxWidth_ = 0;
  float fullScale_ = 1;
};
