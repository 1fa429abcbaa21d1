// A textured quad from a picture, a sprite frame or a texture; honours trimmed and rotated frames.
#pragma once
#include <string>

#include "nodes/Node.h"
#include "render/Renderer.h"

namespace engine {

class SpriteBatchNode;
class SpriteFrame;
class Texture2D;

class Sprite : public Node {
 public:
  ~Sprite() override;
  // A missing picture or frame gives an empty sprite (nothing drawn, size zero), never null.
  static Sprite* create();
  static Sprite* create(const std::string& fileName);
  static Sprite* createWithSpriteFrameName(const std::string& frameName);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  static Sprite* createWithTexture(Texture2D* texture);
  // rect in texture pixels.
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

  bool init() override;
  bool initWithFile(const std::string& fileName);
  bool initWithSpriteFrame(SpriteFrame* frame);
  bool initWithTexture(Texture2D* texture);
  bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);

  // Shows a whole texture (null: nothing).
  virtual void setTexture(Texture2D* texture);
  Texture2D* getTexture() const { return texture_; }
  // rect in texture pixels; the content size becomes the rect's size.
  void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  void setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }
  const Rect& getTextureRect() const { return rect_; }
  bool isTextureRectRotated() const { return rectRotated_; }

  // Null is ignored (with a log line).
  virtual void setDisplayFrame(SpriteFrame* frame);
  // A missing name keeps the current frame (with a log line).
  void setDisplayFrameName(const std::string& frameName);
  bool isFrameDisplayed(SpriteFrame* frame) const;
  // A new frame object for what is shown now (autoreleased).
  SpriteFrame* displayFrame() const;

  void setFlipX(bool flip);
  void setFlipY(bool flip);
  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }

  void setBlendFunc(const BlendFunc& blend);
  const BlendFunc& getBlendFunc() const { return blend_; }

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
  // This sprite's quad in world space (for batches): false when there is nothing to draw.
  bool worldQuad(const AffineTransform& nodeToWorld, Quad* out) const;

  // Set by a batch node: the batch draws this sprite.
  void setBatchNode(SpriteBatchNode* batch) { batch_ = batch; }
  SpriteBatchNode* getBatchNode() const { return batch_; }

 protected:
  void onDisplayedColorChanged() override;
  void updateLocalQuad();
  void updateColor();

  Texture2D* texture_ = nullptr;
  SpriteFrame* frame_ = nullptr;  // what is displayed when set from a frame (retained)

 private:
  Rect rect_;
  bool rectRotated_ = false;
  Point offsetPosition_;   // the trimmed rect's corner within the untrimmed size, in points
  Point unflippedOffset_;  // the frame's trim offset, in points
  Size rectSizePoints_;
  bool flipX_ = false, flipY_ = false;
  BlendFunc blend_ = kBlendPremultiplied;
  Quad local_;  // corners in node space, texture coordinates and colour
  SpriteBatchNode* batch_ = nullptr;
};

}  // namespace engine
