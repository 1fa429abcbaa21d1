// A picture ready to draw: the decoded image plus whatever a renderer uploaded for it.
#include "resources/Texture2D.h"

#include "resources/Image.h"

namespace engine {

Texture2D::~Texture2D() { releaseAndClear(image_); }

Texture2D* Texture2D::createWithImage(Image* image, const std::string& name) {
  if (!image) return nullptr;
  auto* texture = new Texture2D();
  assignRetained(texture->image_, image);
  texture->name_ = name;
  texture->autorelease();
  return texture;
}

int Texture2D::getPixelsWide() const { return image_ ? image_->getWidth() : 0; }

int Texture2D::getPixelsHigh() const { return image_ ? image_->getHeight() : 0; }

Size Texture2D::getContentSize() const { return Size(float(getPixelsWide()), float(getPixelsHigh())); }

void Texture2D::replaceImage(Image* image) {
  if (!image || image == image_) return;
  assignRetained(image_, image);
  ++generation_;
}

}  // namespace engine
