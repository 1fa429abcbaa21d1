// Which pixels of the window a frame changes, from the quads it draws compared with the last frame's.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "render/Renderer.h"

namespace engine {

// A rectangle of whole framebuffer pixels, origin at the bottom left as GL has it.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool intersects(const PixelRect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

class FrameDamage {
 public:
  // Damage is rounded out to square tiles of this many pixels: fewer, larger rectangles to redraw.
  static constexpr int kTile = 32;

  // Starts recording a frame; the frame recorded before becomes the one compared against.
  void beginFrame();
  // A quad of this frame, in draw order: what it shows (texture name and pixel generation, blending,
  // corners) and the pixels it may touch.
  void add(unsigned int texture, unsigned int generation, const BlendFunc& blend, const Quad& quad,
           const PixelRect& pixels);
  // The frame recorded since beginFrame is what the window now shows.
  void frameDrawn() { drawn_ = true; }
  // What the window shows is not known: the frame being recorded, or else the next one, is drawn whole.
  void invalidate();

  // Rectangles covering every pixel where this frame can differ from the last, within the area
  // (framebuffer pixels). False when the whole area must be drawn: no last frame to compare with, or
  // so much changed that one pass costs less than the pieces.
  bool changedRects(const PixelRect& area, std::vector<PixelRect>& rects);

 private:
  struct Record {
    Record(unsigned int texture, unsigned int generation, const BlendFunc& blend, const Quad& quad,
           const PixelRect& pixels);
    unsigned int texture;
    unsigned int generation;
    BlendFunc blend;
    Quad quad;
    PixelRect pixels;
    uint64_t hash;  // of what the quad shows: all but its pixels
  };
  static bool same(const Record& a, const Record& b);

  std::vector<Record> current_, previous_;
  static constexpr uint32_t kNone = 0xffffffffu;
  // Kept from frame to frame so that comparing allocates nothing once warm.
  std::unordered_map<uint64_t, uint32_t> firstByHash_;
  std::vector<uint32_t> nextEqual_;
  std::vector<bool> matched_;
  std::vector<unsigned char> tiles_;
  bool drawn_ = false;          // the frame recorded now was drawn
  bool previousValid_ = false;  // the window shows the frame recorded before
};

}  // namespace engine
