// SVG rendering through rsvg-convert.
#include "SvgRenderer.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "ProcessRunner.h"
#include "base/RefObject.h"
#include "resources/Image.h"

namespace content {

// Writes the SVG text to a temporary file, has rsvg-convert turn it into a PNG and loads that PNG
// into the caller's bitmap. The bitmap is assigned only after the size check, so a failed call
// leaves it unchanged.
bool SvgRenderer::render(const std::string& svgText, int width, int height, const std::string& workDir,
                         const std::string& sourceName, Bitmap* out, std::string* error) {
  static std::atomic<int> counter{0};
  // The process id separates tools running at once, the counter separates calls within one
  // process.
  std::string stem = workDir + "/render-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  std::string svgPath = stem + ".svg", pngPath = stem + ".png";
  {
    // The inner block closes the file, and so flushes it, before rsvg-convert opens it.
    std::ofstream f(svgPath, std::ios::binary);
    f << svgText;
    if (!f) {
      *error = "cannot write " + svgPath;
      return false;
    }
  }
  std::string runError;
  bool ok = ProcessRunner::run(
      {"rsvg-convert", "-w", std::to_string(width), "-h", std::to_string(height), "-f", "png", "-o", pngPath, svgPath},
      &runError);
  std::remove(svgPath.c_str());
  if (!ok) {
    std::remove(pngPath.c_str());
    *error = sourceName + ": cannot be rendered (" + runError + ")";
    return false;
  }
  engine::Image* image = engine::Image::createWithFile(pngPath);
  std::remove(pngPath.c_str());
  if (!image) {
    *error = sourceName + ": rendered picture cannot be read";
    return false;
  }
  // Each return below has to pair this with one release.
  image->retain();
  if (image->getWidth() != width || image->getHeight() != height) {
    image->release();
    *error = sourceName + ": rendered at the wrong size";
    return false;
  }
  out->width = width;
  out->height = height;
  out->rgba = image->getPixels();
  image->release();
  return true;
}

}  // namespace content
