// Turns a filled SVG text into pixels with rsvg-convert (librsvg), run without a shell.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // premultiplied, rows from the top
};

class SvgRenderer {
 public:
  // workDir holds the temporary files (removed afterwards). sourceName names the template in messages.
  static bool render(const std::string& svgText, int width, int height, const std::string& workDir,
                     const std::string& sourceName, Bitmap* out, std::string* error);
};

}  // namespace content
