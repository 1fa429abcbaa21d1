// A renderer that draws nothing and only counts quads and draw calls, for logic tests and benchmarks.
#pragma once
#include "render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
 public:
  const char* name() const override { return "null"; }
  void beginFrame(const FrameInfo& frame) override;
  void drawQuads(Texture2D* texture, const Quad* quads, size_t count, const BlendFunc& blend) override;
  void endFrame() override;

  const FrameInfo& lastFrame() const { return frame_; }
  size_t framesBegun() const { return frames_; }

 private:
  FrameInfo frame_;
  size_t frames_ = 0;
};

}  // namespace engine
