// The OpenGL ES 2.0 renderer: batched textured quads in design points, drawn into the show-all viewport.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "render/Renderer.h"
#include "render/gles/FrameDamage.h"

namespace engine {

class Gles2Renderer : public Renderer {
 public:
  // A renderer for the GLES2 context current on this thread; null when there is none or it is unusable.
  static std::unique_ptr<Renderer> createForCurrentContext();
  // Leaves GL names to their context (it may be gone, or a new renderer may reuse the names).
  ~Gles2Renderer() override;

  const char* name() const override { return "gles2"; }
  void beginFrame(const FrameInfo& frame) override;
  void drawQuads(Texture2D* texture, const Quad* quads, size_t count, const BlendFunc& blend) override;
  void endFrame() override;
  void contextLost() override;
  bool ownsCurrentContext() const override;
  Image* readFramebuffer() override;

  // Largest number of quads sent in one draw call.
  static constexpr size_t kMaxQuadsPerBatch = 4096;

 private:
  Gles2Renderer() = default;
  bool initGl();
  // The GL name for the texture (0 when it cannot be drawn); opaque tells whether every texel has full alpha.
  unsigned int textureFor(Texture2D* texture, bool& opaque);
  struct Batch {
    Batch(unsigned int texture, const BlendFunc& blend, bool blends, bool nearest, bool copies, size_t first)
        : texture(texture), blend(blend), blends(blends), nearest(nearest), copies(copies), first(first) {}
    unsigned int texture;
    BlendFunc blend;
    bool blends, nearest, copies;
    size_t first, count = 0;  // quads of the frame
    bool sameState(unsigned int t, const BlendFunc& b, bool bl, bool n, bool c) const {
      return texture == t && blend == b && blends == bl && nearest == n && copies == c;
    }
  };
  // Draws the batch's quads, or only those that reach clip (the scissor is on it).
  void drawBatch(const Batch& batch, const PixelRect* clip);
  // Clears the area to the clear colour (borders: and the rest of the framebuffer to black).
  void clearArea(const PixelRect& area, bool borders);
  void applyBlend(bool enabled, const BlendFunc& blend);
  // Whether any texture was deleted.
  bool sweepUnusedTextures();

  // A linked shader program and where its projection goes.
  struct Program {
    unsigned int name = 0;  // 0: not created
    int projectionLocation = -1;
    bool link(const char* fragmentSource);
  };
  // Texels times the corners' colour (every quad can be drawn so), and texels alone.
  Program tinted_, copy_;
  unsigned int usedProgram_ = 0;

  // GL object names; 0 means not created.
  unsigned int vertexBuffer_ = 0;
  unsigned int indexBuffer_ = 0;
  unsigned int whiteTexture_ = 0;
  bool contextValid_ = false;

  FrameInfo frame_;
  int maxTextureSize_ = 2048;
  // The frame's quads (four corners each) and batches, drawn at its end; each quad's pixels.
  std::vector<QuadVertex> pending_;
  std::vector<Batch> batches_;
  std::vector<PixelRect> quadPixels_;
  std::vector<QuadVertex> clipped_;
  PixelRect viewport_;
  // What changed since the last frame, where the buffer keeps it (keepsFrames_).
  FrameDamage damage_;
  std::vector<PixelRect> changed_;
  bool keepsFrames_ = false;
  const void* keptSurface_ = nullptr;  // the surface keepsFrames_ was found for
  Size drawnFramebuffer_, drawnDesign_;
  PixelRect drawnViewport_;
  // The filter last set on each texture name (true: nearest), so that it is set only when it changes.
  std::unordered_map<unsigned int, bool> nearestFilter_;
  bool inFrame_ = false;

  // GL state as last set this frame, so that unchanged state is not sent again.
  unsigned int boundTexture_ = 0;
  bool blendEnabled_ = true;
  BlendFunc appliedBlend_;

  struct Uploaded {
    unsigned int generation = 0;
    bool opaque = false;
  };
  // Textures this renderer uploaded: retained so the pointer stays valid; released (and the GL texture
  // deleted) once nothing else holds them. Value: the pixel generation that was uploaded, and whether
  // all its pixels are opaque.
  std::unordered_map<Texture2D*, Uploaded> uploaded_;
};

}  // namespace engine
