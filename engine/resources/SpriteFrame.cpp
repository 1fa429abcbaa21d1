// A rectangle of a texture, with its trim offset and original size.
#include "resources/SpriteFrame.h"

#include "resources/Texture2D.h"

namespace engine {

// Gives back the reference taken in create, so the texture can go once no other holder is left.
SpriteFrame::~SpriteFrame() {
  releaseAndClear(texture_);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                                 const Size& originalSize) {
  if (!texture) return nullptr;
  auto* frame = autoreleased(new SpriteFrame());
  // The frame holds its own reference, so getTexture stays valid for as long as the frame lives.
  assignRetained(frame->texture_, texture);
  frame->rect_ = rect;
  frame->rotated_ = rotated;
  frame->offset_ = offset;
  frame->originalSize_ = originalSize;
  return frame;
}

// Nothing is trimmed here: the rect starts at 0,0 and the original size equals the rect's size.
SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
  if (!texture) return nullptr;
  Size size = texture->getContentSize();
  return create(texture, Rect(0, 0, size.width, size.height), false, Point(), size);
}

}  // namespace engine
