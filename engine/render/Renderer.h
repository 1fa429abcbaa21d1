// The one drawing interface: nodes hand it textured, coloured quads in draw order, in design points.
// Back ends: the GLES2 renderer (desktop and Android) and the null renderer (logic tests).
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/Geometry.h"
#include "base/Types.h"

namespace engine {

class Texture2D;
class Image;

// One corner: position in design points (world space), texture coordinates in [0, 1] (v downwards
// from the top row of the image), colour with premultiplied alpha applied by the node.
struct QuadVertex {
  float x = 0, y = 0;
  float u = 0, v = 0;
  Color4B color;
};

// Corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
  QuadVertex bl, br, tl, tr;
};

struct FrameInfo {
  Size designSize;         // the design resolution in points
  Rect viewportPixels;     // where the design area lies in the framebuffer (show-all, with borders)
  Size framebufferPixels;  // the whole drawable
  Color4F clearColor{0, 0, 0, 1};
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual const char* name() const = 0;
  virtual void beginFrame(const FrameInfo& frame) = 0;
  // texture may be null: the quads are drawn in their vertex colours. Consecutive calls with the same
  // texture and blend function may be batched; draw order is call order.
  virtual void drawQuads(Texture2D* texture, const Quad* quads, size_t count, const BlendFunc& blend) = 0;
  virtual void endFrame() = 0;

  // The GL context was lost: forget every GPU object (textures upload again on next use).
  virtual void contextLost() {}
  // Whether the context current now is the one this renderer set up (its objects are still there): a host
  // may announce a new surface that kept its context, where forgetting the objects would leak them.
  virtual bool ownsCurrentContext() const { return false; }
  // What the last frame showed, as an image (null where nothing is drawn, as in the null renderer).
  virtual Image* readFramebuffer() { return nullptr; }

  // Counters for tests and benchmarks, reset by beginFrame.
  size_t quadsThisFrame() const { return quads_; }
  size_t drawCallsThisFrame() const { return drawCalls_; }

 protected:
  size_t quads_ = 0;
  size_t drawCalls_ = 0;
};

}  // namespace engine
