// A picture ready to draw: its size, the decoded image while it is needed, and whatever a renderer
// uploaded for it.
#pragma once
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/RefObject.h"

namespace engine {

class Image;

class Texture2D : public RefObject {
 public:
  ~Texture2D() override;
  // Retains the image. Null image → null.
  static Texture2D* createWithImage(Image* image, const std::string& name);

  // The decoded pixels; null once dropped after an upload (see dropPixels).
  const Image* getImage() const { return image_; }
  // The pixels, decoded again from the source file if they were dropped; null when that fails.
  const Image* loadPixels();
  // The file the pixels were decoded from: they can be dropped once uploaded and decoded again from it
  // when a renderer needs them again (a lost GL context). Empty for pictures made in memory.
  void setSourceFile(const std::string& path) { sourceFile_ = path; }
  const std::string& getSourceFile() const { return sourceFile_; }
  // A renderer holds its own copy after an upload: the decoded pixels go when a source file can give them
  // back. Returns whether they went.
  bool dropPixels();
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

  // Which cells of kCoverageCell texels square hold a texel that is not fully transparent, counting the
  // texels around a cell that filtering reads; row by row from the top. Empty when every cell does or
  // the picture is small. A sprite skips the empty cells of its frame.
  static constexpr int kCoverageCell = 32;
  const std::vector<bool>& getCoverage() const { return coverage_; }
  int getCoverageColumns() const { return coverageColumns_; }
  int getCoverageRows() const { return coverageRows_; }

 private:
  void measureCoverage();

  Image* image_ = nullptr;
  int width_ = 0, height_ = 0;
  std::string name_;
  std::string sourceFile_;
  unsigned int handle_ = 0;
  unsigned int generation_ = 1;
  std::vector<bool> coverage_;
  int coverageColumns_ = 0, coverageRows_ = 0;
};

}  // namespace engine
