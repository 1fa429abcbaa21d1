// A picture ready to draw: the decoded image plus whatever a renderer uploaded for it.
#pragma once
#include <string>

#include "base/Geometry.h"
#include "base/RefObject.h"

namespace engine {

class Image;

class Texture2D : public RefObject {
 public:
  ~Texture2D() override;
  // Retains the image. Null image → null.
  static Texture2D* createWithImage(Image* image, const std::string& name);

  const Image* getImage() const { return image_; }
  const std::string& getName() const { return name_; }
  int getPixelsWide() const;
  int getPixelsHigh() const;
  // In points (pixels divided by the director's content scale, which is 1 in this game).
  Size getContentSize() const;

  // Renderer-owned handle (a GL texture name); 0 until uploaded. Cleared when the GL context is lost.
  unsigned int getRendererHandle() const { return handle_; }
  void setRendererHandle(unsigned int handle) { handle_ = handle; }
  // Bumped whenever the pixels change, so a renderer knows to upload again.
  unsigned int getGeneration() const { return generation_; }
  void replaceImage(Image* image);

 private:
  Image* image_ = nullptr;
  std::string name_;
  unsigned int handle_ = 0;
  unsigned int generation_ = 1;
};

}  // namespace engine
