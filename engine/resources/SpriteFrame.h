// A rectangle of a texture, with its trim offset and original size (from a sheet or a whole picture).
#pragma once
#include "base/Geometry.h"
#include "base/RefObject.h"

namespace engine {

class Texture2D;

class SpriteFrame : public RefObject {
 public:
  ~SpriteFrame() override;
  // rect in texture pixels; rotated means stored turned 90° clockwise in the sheet.
  static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                             const Size& originalSize);
  static SpriteFrame* createWithTexture(Texture2D* texture);

  Texture2D* getTexture() const { return texture_; }
  const Rect& getRect() const { return rect_; }
  bool isRotated() const { return rotated_; }
  const Point& getOffset() const { return offset_; }
  const Size& getOriginalSize() const { return originalSize_; }

 private:
  Texture2D* texture_ = nullptr;
  Rect rect_;
  bool rotated_ = false;
  Point offset_;
  Size originalSize_;
};

}  // namespace engine
