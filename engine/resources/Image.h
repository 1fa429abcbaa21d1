// A decoded picture on the CPU: RGBA8888 with premultiplied alpha, rows from the top.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/RefObject.h"

namespace engine {

class Image : public RefObject {
 public:
  // Decodes by content (PNG, JPEG, .pvr.ccz / .pvr). Null and one log line on failure.
  static Image* createWithFile(const std::string& fullPath);
  static Image* createWithData(const unsigned char* data, size_t length, const std::string& nameForLog);
  // Takes straight (non-premultiplied) RGBA pixels and premultiplies them; null if the size does not match.
  static Image* createWithStraightRGBA(int width, int height, const std::vector<uint8_t>& rgba);
  // Takes already premultiplied RGBA pixels.
  static Image* createWithPremultipliedRGBA(int width, int height, std::vector<uint8_t> rgba);

  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  const std::vector<uint8_t>& getPixels() const { return pixels_; }

  // Writes a PNG (un-premultiplied); false on failure. Written to a temporary file and renamed.
  bool saveToPNG(const std::string& path) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
