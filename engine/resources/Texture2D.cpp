// A picture ready to draw: the decoded image plus whatever a renderer uploaded for it.
#include "resources/Texture2D.h"

#include "base/Log.h"
#include "resources/Image.h"

namespace engine {

// Holds one reference to a decoded image and keeps the size, name and generation apart from it, so
// they remain valid while the pixels are gone. Pixels with a source file can be dropped and later
// decoded again from it. Replacing the image cuts that link and raises the generation.
Texture2D::~Texture2D() {
  releaseAndClear(image_);
}

Texture2D* Texture2D::createWithImage(Image* image, const std::string& name) {
  if (!image) return nullptr;
  auto* texture = new Texture2D();
  assignRetained(texture->image_, image);
  texture->width_ = image->getWidth();
  texture->height_ = image->getHeight();
  texture->name_ = name;
  texture->autorelease();
  return texture;
}

int Texture2D::getPixelsWide() const {
  return width_;
}

int Texture2D::getPixelsHigh() const {
  return height_;
}

Size Texture2D::getContentSize() const {
  return Size(float(getPixelsWide()), float(getPixelsHigh()));
}

void Texture2D::replaceImage(Image* image) {
  if (!image || image == image_) return;
  assignRetained(image_, image);
  width_ = image->getWidth();
  height_ = image->getHeight();
  sourceFile_.clear();  // these pixels came from elsewhere
  ++generation_;
}

const Image* Texture2D::loadPixels() {
  if (image_ || sourceFile_.empty()) return image_;
  Image* image = Image::createWithFile(sourceFile_);
  // A file whose size has changed is refused, since width_ and height_ still describe the first
  // picture.
  if (!image || image->getWidth() != width_ || image->getHeight() != height_) {
    logError("texture: %s cannot be decoded again", name_.c_str());
    return nullptr;
  }
  assignRetained(image_, image);
  return image_;
}

bool Texture2D::dropPixels() {
  // Without a source file the pixels could not be recovered, so they stay.
  if (!image_ || sourceFile_.empty()) return false;
  releaseAndClear(image_);
  return true;
}

}  // namespace engine
