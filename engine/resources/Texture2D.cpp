// A picture ready to draw: the decoded image plus whatever a renderer uploaded for it.
#include "resources/Texture2D.h"

#include <algorithm>

#include "base/Log.h"
#include "resources/Image.h"

namespace engine {

// Ties a decoded image to the size, name and coverage map taken from it. Creating a texture or
// replacing its image measures the coverage. Dropping the pixels leaves size and coverage in
// place, and bringing them back needs the remembered source file. The generation moves only when
// the image is replaced, not when the same file is decoded again.
Texture2D::~Texture2D() {
  releaseAndClear(image_);
}

Texture2D* Texture2D::createWithImage(Image* image, const std::string& name) {
  if (!image) return nullptr;
  auto* texture = autoreleased(new Texture2D());
  assignRetained(texture->image_, image);
  texture->width_ = image->getWidth();
  texture->height_ = image->getHeight();
  texture->name_ = name;
  texture->measureCoverage();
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
  // Passing the image already held changes nothing, so pixels edited in place neither bump the
  // generation nor get measured again.
  if (!image || image == image_) return;
  assignRetained(image_, image);
  width_ = image->getWidth();
  height_ = image->getHeight();
  sourceFile_.clear();  // these pixels came from elsewhere
  ++generation_;
  measureCoverage();
}

void Texture2D::measureCoverage() {
  coverage_.clear();
  coverageColumns_ = coverageRows_ = 0;
  const int w = width_, h = height_, cell = kCoverageCell;
  if (!image_ || w < 4 * cell || h < 4 * cell) return;
  const std::vector<uint8_t>& rgba = image_->getPixels();
  if (rgba.size() != static_cast<size_t>(w) * h * 4) return;
  // Rounds up so that a partial cell at the edge counts: a width of 130 gives 5 columns, the last
  // reading x from 126 to 129.
  const int columns = (w + cell - 1) / cell, rows = (h + cell - 1) / cell;
  // Filtering reads a texel beyond the one under a pixel; two for safety.
  constexpr int kMargin = 2;
  std::vector<bool> cells(static_cast<size_t>(columns) * rows, false);
  bool all = true;
  for (int cy = 0; cy < rows; ++cy) {
    const int y0 = std::max(0, cy * cell - kMargin), y1 = std::min(h, (cy + 1) * cell + kMargin);
    for (int cx = 0; cx < columns; ++cx) {
      const int x0 = std::max(0, cx * cell - kMargin), x1 = std::min(w, (cx + 1) * cell + kMargin);
      bool covered = false;
      for (int y = y0; y < y1 && !covered; ++y) {
        const uint8_t* row = &rgba[(static_cast<size_t>(y) * w) * 4];
        // Steps through bytes, not texels: any non-zero channel marks the cell, so colour with
        // zero alpha counts as covered.
        for (int x = x0 * 4; x < x1 * 4; ++x)
          if (row[x]) {
            covered = true;
            break;
          }
      }
      cells[static_cast<size_t>(cy) * columns + cx] = covered;
      all = all && covered;
    }
  }
  if (all) return;
  coverage_.swap(cells);
  coverageColumns_ = columns;
  coverageRows_ = rows;
}

const Image* Texture2D::loadPixels() {
  if (image_ || sourceFile_.empty()) return image_;
  Image* image = Image::createWithFile(sourceFile_);
  // Size and coverage still describe the earlier decode, so a file whose dimensions have changed
  // is refused.
  if (!image || image->getWidth() != width_ || image->getHeight() != height_) {
    logError("texture: %s cannot be decoded again", name_.c_str());
    return nullptr;
  }
  assignRetained(image_, image);
  return image_;
}

bool Texture2D::dropPixels() {
  if (!image_ || sourceFile_.empty()) return false;
  releaseAndClear(image_);
  return true;
}

}  // namespace engine
