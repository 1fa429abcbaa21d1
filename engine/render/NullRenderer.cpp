// Counting-only renderer.
#include "render/NullRenderer.h"

namespace engine {

// Tallies quads and draw calls without drawing: beginFrame resets both, and drawQuads adds to
// them, ignoring empty calls.
void NullRenderer::beginFrame(const FrameInfo& frame) {
  frame_ = frame;
  ++frames_;
  quads_ = 0;
  drawCalls_ = 0;
}

void NullRenderer::drawQuads(Texture2D*, const Quad*, size_t count, const BlendFunc&) {
  if (count == 0) return;
  quads_ += count;
  ++drawCalls_;
}

void NullRenderer::endFrame() {}

}  // namespace engine
