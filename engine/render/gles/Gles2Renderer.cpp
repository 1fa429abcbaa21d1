// The OpenGL ES 2.0 renderer: quads batched by texture and blend, drawn at the frame's end, over the
// whole frame or, where the window keeps its last frame, only where the picture changed.
#include "render/gles/Gles2Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_set>

#include "base/Log.h"
#include "render/gles/SwapKeepsBuffer.h"
#include "resources/Image.h"
#include "resources/Texture2D.h"

namespace engine {

namespace {

enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2 };

const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_projection;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
  v_texCoord = a_texCoord;
  v_color = a_color;
}
)";

const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// The same without the colour: a plain texel copy, which software rasterisers (llvmpipe) run as a blit
// rather than through the compiled fragment shader. Used where every corner is white and texels map
// one to one on pixels.
const char* const kCopyFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

GLuint compileShader(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  if (!shader) return 0;
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    char info[512] = {0};
    glGetShaderInfoLog(shader, sizeof info - 1, nullptr, info);
    logError("gles2: shader does not compile: %s", info);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Names of pictures that could not be drawn, so each is reported once.
std::unordered_set<std::string>& reportedTextures() {
  static std::unordered_set<std::string> names;
  return names;
}

void reportOnce(const Texture2D* texture, const char* why) {
  const std::string& name = texture->getName();
  if (reportedTextures().insert(name).second) logWarning("gles2: cannot draw '%s': %s", name.c_str(), why);
}

bool allOpaque(const std::vector<uint8_t>& rgba) {
  for (size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] != 255) return false;
  return true;
}

// Whether every quad shows its texels one to one on pixels: upright (not turned), and as many pixels
// along each edge as texels. Such quads look the same with nearest filtering, which costs the
// software rasteriser much less than linear; scaled or turned ones keep linear filtering.
bool drawnOneToOne(const Quad* quads, size_t count, float texelsWide, float texelsHigh, float pixelsPerPointX,
                   float pixelsPerPointY) {
  constexpr float kTolerance = 0.01f;  // of a texel, over the whole edge
  for (size_t i = 0; i < count; ++i) {
    const Quad& q = quads[i];
    if (q.br.y != q.bl.y || q.tl.x != q.bl.x) return false;
    const float edgeX = std::fabs(q.br.x - q.bl.x) * pixelsPerPointX;
    const float edgeY = std::fabs(q.tl.y - q.bl.y) * pixelsPerPointY;
    // Texels along each edge, whichever way the frame lies in its sheet.
    const float texelsX = std::hypot((q.br.u - q.bl.u) * texelsWide, (q.br.v - q.bl.v) * texelsHigh);
    const float texelsY = std::hypot((q.tl.u - q.bl.u) * texelsWide, (q.tl.v - q.bl.v) * texelsHigh);
    if (std::fabs(edgeX - texelsX) > kTolerance || std::fabs(edgeY - texelsY) > kTolerance) return false;
  }
  return true;
}

// Whether, for fragments of full alpha, this blend function just writes the source colour.
bool blendIsCopyWhenOpaque(const BlendFunc& b) {
  return (b.src == blend::kOne || b.src == blend::kSrcAlpha) &&
         (b.dst == blend::kOneMinusSrcAlpha || b.dst == blend::kZero);
}

bool quadsWhite(const Quad* quads, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Quad& q = quads[i];
    for (const QuadVertex* v : {&q.bl, &q.br, &q.tl, &q.tr})
      if ((v->color.r & v->color.g & v->color.b & v->color.a) != 255) return false;
  }
  return true;
}

bool quadsOpaque(const Quad* quads, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Quad& q = quads[i];
    if ((q.bl.color.a & q.br.color.a & q.tl.color.a & q.tr.color.a) != 255) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Renderer> Gles2Renderer::createForCurrentContext() {
  // Without a current context the GL dispatch answers null.
  const GLubyte* version = glGetString(GL_VERSION);
  if (!version) return nullptr;
  std::unique_ptr<Gles2Renderer> renderer(new Gles2Renderer());
  if (!renderer->initGl()) return nullptr;
  logInfo("gles2: %s on %s", reinterpret_cast<const char*>(version),
          reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return renderer;
}

Gles2Renderer::~Gles2Renderer() {
  // GL names are not deleted here: the context may already be gone, or another renderer may own the
  // same names in a new context. They go with their context.
  for (auto& entry : uploaded_) {
    entry.first->setRendererHandle(0);
    entry.first->release();
  }
}

bool Gles2Renderer::Program::link(const char* fragmentSource) {
  GLuint vs = compileShader(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  name = glCreateProgram();
  glAttachShader(name, vs);
  glAttachShader(name, fs);
  glBindAttribLocation(name, kPosition, "a_position");
  glBindAttribLocation(name, kTexCoord, "a_texCoord");
  glBindAttribLocation(name, kColor, "a_color");
  glLinkProgram(name);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = GL_FALSE;
  glGetProgramiv(name, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    logError("gles2: shader program does not link");
    glDeleteProgram(name);
    name = 0;
    return false;
  }
  projectionLocation = glGetUniformLocation(name, "u_projection");
  glUseProgram(name);
  glUniform1i(glGetUniformLocation(name, "u_texture"), 0);
  return true;
}

bool Gles2Renderer::initGl() {
  if (!tinted_.link(kFragmentShader)) return false;
  // Without the copy program every quad goes through the tinted one: slower, the same picture.
  if (!copy_.link(kCopyFragmentShader)) copy_ = Program();
  glUseProgram(tinted_.name);
  usedProgram_ = tinted_.name;

  // Two triangles per quad over corners bl, br, tl, tr.
  std::vector<GLushort> indices(kMaxQuadsPerBatch * 6);
  for (size_t q = 0; q < kMaxQuadsPerBatch; ++q) {
    GLushort base = static_cast<GLushort>(q * 4);
    GLushort* i = &indices[q * 6];
    i[0] = base;
    i[1] = base + 1;
    i[2] = base + 2;
    i[3] = base + 2;
    i[4] = base + 1;
    i[5] = base + 3;
  }
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuadsPerBatch * 4 * sizeof(QuadVertex)), nullptr,
               GL_DYNAMIC_DRAW);

  const GLsizei stride = sizeof(QuadVertex);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(QuadVertex, x)));
  glEnableVertexAttribArray(kTexCoord);
  glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(QuadVertex, color)));

  const GLubyte white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

  // Where the buffer still holds the last frame after a swap, a frame draws only where it differs.
  keepsFrames_ = swapKeepsBuffer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  keptSurface_ = currentDrawSurface();
  damage_.invalidate();

  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  maxTextureSize_ = maxSize > 0 ? maxSize : 2048;

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  contextValid_ = glGetError() == GL_NO_ERROR;
  if (!contextValid_) logError("gles2: context set-up failed");
  return contextValid_;
}

void Gles2Renderer::contextLost() {
  // Every name belonged to the old context; forget them without calling GL.
  for (auto& entry : uploaded_) {
    entry.first->setRendererHandle(0);
    entry.first->release();
  }
  uploaded_.clear();
  nearestFilter_.clear();
  tinted_ = copy_ = Program();
  usedProgram_ = 0;
  vertexBuffer_ = indexBuffer_ = whiteTexture_ = 0;
  contextValid_ = false;
  pending_.clear();
  batches_.clear();
  quadPixels_.clear();
  damage_.invalidate();
  inFrame_ = false;
}

bool Gles2Renderer::sweepUnusedTextures() {
  std::vector<GLuint> names;
  for (auto it = uploaded_.begin(); it != uploaded_.end();) {
    Texture2D* texture = it->first;
    if (texture->getReferenceCount() == 1) {
      if (texture->getRendererHandle()) names.push_back(texture->getRendererHandle());
      texture->setRendererHandle(0);
      texture->release();
      it = uploaded_.erase(it);
    } else {
      ++it;
    }
  }
  for (GLuint name : names) nearestFilter_.erase(name);
  if (!names.empty()) glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
  return !names.empty();
}

bool Gles2Renderer::ownsCurrentContext() const {
  return contextValid_ && glIsProgram(tinted_.name) && glIsBuffer(vertexBuffer_) && glIsBuffer(indexBuffer_) &&
         glIsTexture(whiteTexture_);
}

void Gles2Renderer::beginFrame(const FrameInfo& frame) {
  quads_ = 0;
  drawCalls_ = 0;
  frame_ = frame;
  pending_.clear();
  // A context replaced behind our back (the surface was recreated) no longer knows our program.
  if (contextValid_ && !glIsProgram(tinted_.name)) {
    logInfo("gles2: the GL context was replaced; uploading textures again");
    contextLost();
  }
  if (!contextValid_ && !initGl()) {
    inFrame_ = false;
    return;
  }
  if (sweepUnusedTextures()) damage_.invalidate();
  inFrame_ = true;
  batches_.clear();
  quadPixels_.clear();
  damage_.beginFrame();

  const Rect& vp = frame.viewportPixels;
  // Rounded edges, so that a fractional show-all rectangle neither gains nor loses a row.
  const int vx = static_cast<int>(std::lround(vp.origin.x)), vy = static_cast<int>(std::lround(vp.origin.y));
  viewport_ = PixelRect{vx, vy, static_cast<int>(std::lround(vp.getMaxX())) - vx,
                        static_cast<int>(std::lround(vp.getMaxY())) - vy};
  const bool sameLayout = frame.framebufferPixels == drawnFramebuffer_ && frame.designSize == drawnDesign_ &&
                          viewport_.x == drawnViewport_.x && viewport_.y == drawnViewport_.y &&
                          viewport_.w == drawnViewport_.w && viewport_.h == drawnViewport_.h;
  // A host may give the context a new surface (a rotation, a resumed activity): it holds no frame yet.
  if (contextValid_ && currentDrawSurface() != keptSurface_) {
    keepsFrames_ = swapKeepsBuffer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    keptSurface_ = currentDrawSurface();
    damage_.invalidate();
  }
  if (!sameLayout || !keepsFrames_) damage_.invalidate();
  drawnFramebuffer_ = frame.framebufferPixels;
  drawnDesign_ = frame.designSize;
  drawnViewport_ = viewport_;
  glViewport(viewport_.x, viewport_.y, viewport_.w, viewport_.h);

  const float dw = frame.designSize.width > 0 ? frame.designSize.width : 1;
  const float dh = frame.designSize.height > 0 ? frame.designSize.height : 1;
  for (const Program* p : {&copy_, &tinted_}) {
    if (!p->name) continue;
    glUseProgram(p->name);
    glUniform4f(p->projectionLocation, 2.0f / dw, 2.0f / dh, -1.0f, -1.0f);
  }
  usedProgram_ = tinted_.name;
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glActiveTexture(GL_TEXTURE0);
  // Someone else may have used the context between frames: state is set afresh.
  glEnable(GL_BLEND);
  blendEnabled_ = true;
  appliedBlend_ = kBlendPremultiplied;
  glBlendFunc(appliedBlend_.src, appliedBlend_.dst);
  boundTexture_ = 0;
  glBindTexture(GL_TEXTURE_2D, 0);
}

unsigned int Gles2Renderer::textureFor(Texture2D* texture, bool& opaque) {
  opaque = true;
  if (!texture) return whiteTexture_;
  auto it = uploaded_.find(texture);
  GLuint name = texture->getRendererHandle();
  if (it != uploaded_.end() && name != 0 && it->second.generation == texture->getGeneration()) {
    opaque = it->second.opaque;
    return name;
  }
  const Image* image = texture->loadPixels();
  if (!image || image->getWidth() <= 0 || image->getHeight() <= 0 ||
      image->getPixels().size() != static_cast<size_t>(image->getWidth()) * image->getHeight() * 4) {
    reportOnce(texture, "no pixels");
    return 0;
  }
  if (image->getWidth() > maxTextureSize_ || image->getHeight() > maxTextureSize_) {
    reportOnce(texture, "larger than the GPU's largest texture");
    return 0;
  }
  if (it == uploaded_.end()) {
    // A handle from another renderer or an older context means nothing here.
    name = 0;
    texture->retain();
    it = uploaded_.emplace(texture, Uploaded{}).first;
    // A new picture may sit where a deleted one was, under the same name and generation; pictures
    // drawn anew differ by generation.
    damage_.invalidate();
  }
  if (name == 0) {
    glGenTextures(1, &name);
    texture->setRendererHandle(name);
  }
  glBindTexture(GL_TEXTURE_2D, name);
  boundTexture_ = name;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  nearestFilter_[name] = false;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows go up top-first, so texture coordinate v = 0 is the image's top row, as quads expect.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->getWidth(), image->getHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image->getPixels().data());
  it->second.generation = texture->getGeneration();
  it->second.opaque = allOpaque(image->getPixels());
  opaque = it->second.opaque;
  // GL keeps its own copy; pictures from files are decoded again should the context be lost.
  texture->dropPixels();
  return name;
}

void Gles2Renderer::drawQuads(Texture2D* texture, const Quad* quads, size_t count, const BlendFunc& blend) {
  if (!inFrame_ || !quads || count == 0) return;
  bool opaqueTexture = false;
  const GLuint name = textureFor(texture, opaqueTexture);
  if (name == 0) return;  // a broken picture draws nothing
  // Opaque texels at full opacity replace what is below: blending them would only cost reads of the target.
  const bool blends = !(opaqueTexture && blendIsCopyWhenOpaque(blend) && quadsOpaque(quads, count));
  const float designW = frame_.designSize.width > 0 ? frame_.designSize.width : 1;
  const float designH = frame_.designSize.height > 0 ? frame_.designSize.height : 1;
  const bool nearest =
      texture && drawnOneToOne(quads, count, static_cast<float>(texture->getPixelsWide()),
                               static_cast<float>(texture->getPixelsHigh()), frame_.viewportPixels.size.width / designW,
                               frame_.viewportPixels.size.height / designH);
  const bool copies = nearest && copy_.name && quadsWhite(quads, count);
  if (batches_.empty() || !batches_.back().sameState(name, blend, blends, nearest, copies))
    batches_.emplace_back(name, blend, blends, nearest, copies, quadPixels_.size());
  Batch& batch = batches_.back();
  const unsigned int generation = texture ? texture->getGeneration() : 0;
  const float sx = static_cast<float>(viewport_.w) / designW, sy = static_cast<float>(viewport_.h) / designH;
  quads_ += count;
  for (size_t i = 0; i < count; ++i) {
    const Quad& q = quads[i];
    pending_.push_back(q.bl);
    pending_.push_back(q.br);
    pending_.push_back(q.tl);
    pending_.push_back(q.tr);
    // The pixels the quad may touch: its corners' box, a pixel wider for rounding.
    float x0 = q.bl.x, x1 = q.bl.x, y0 = q.bl.y, y1 = q.bl.y;
    for (const QuadVertex* v : {&q.br, &q.tl, &q.tr}) {
      x0 = std::min(x0, v->x);
      x1 = std::max(x1, v->x);
      y0 = std::min(y0, v->y);
      y1 = std::max(y1, v->y);
    }
    PixelRect px;
    px.x = static_cast<int>(std::floor(viewport_.x + x0 * sx)) - 1;
    px.y = static_cast<int>(std::floor(viewport_.y + y0 * sy)) - 1;
    px.w = static_cast<int>(std::ceil(viewport_.x + x1 * sx)) + 1 - px.x;
    px.h = static_cast<int>(std::ceil(viewport_.y + y1 * sy)) + 1 - px.y;
    if (!(px.w > 0 && px.h > 0 && px.w < (1 << 24) && px.h < (1 << 24))) px = viewport_;  // NaN or huge
    quadPixels_.push_back(px);
    damage_.add(name, generation, blend, q, px);
  }
  batch.count += count;
  drawCalls_ += (batch.count + kMaxQuadsPerBatch - 1) / kMaxQuadsPerBatch -
                (batch.count - count + kMaxQuadsPerBatch - 1) / kMaxQuadsPerBatch;
}

void Gles2Renderer::drawBatch(const Batch& batch, const PixelRect* clip) {
  // Where only a part is drawn, only the quads that reach it.
  const QuadVertex* vertices = &pending_[batch.first * 4];
  size_t count = batch.count;
  if (clip) {
    clipped_.clear();
    for (size_t i = batch.first; i < batch.first + batch.count; ++i)
      if (quadPixels_[i].intersects(*clip)) clipped_.insert(clipped_.end(), &pending_[i * 4], &pending_[i * 4 + 4]);
    if (clipped_.empty()) return;
    vertices = clipped_.data();
    count = clipped_.size() / 4;
  }
  if (boundTexture_ != batch.texture) {
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    boundTexture_ = batch.texture;
  }
  if (batch.texture != whiteTexture_) {
    bool& nearest = nearestFilter_[batch.texture];
    if (nearest != batch.nearest) {
      const GLint filter = batch.nearest ? GL_NEAREST : GL_LINEAR;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      nearest = batch.nearest;
    }
  }
  applyBlend(batch.blends, batch.blend);
  const GLuint program = batch.copies ? copy_.name : tinted_.name;
  if (program != usedProgram_) {
    glUseProgram(program);
    usedProgram_ = program;
  }
  for (size_t done = 0; done < count;) {
    const size_t n = std::min(count - done, kMaxQuadsPerBatch);
    // New storage of just the size needed: the driver need not wait for the previous draw to finish with it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * 4 * sizeof(QuadVertex)), vertices + done * 4,
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
    done += n;
  }
}

void Gles2Renderer::clearArea(const PixelRect& area, bool borders) {
  const Color4F& c = frame_.clearColor;
  if (borders) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
  }
  glScissor(area.x, area.y, area.w, area.h);
  if (borders && c.r == 0 && c.g == 0 && c.b == 0) return;
  // The design area's own background; the borders stay black.
  glClearColor(c.r, c.g, c.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

void Gles2Renderer::applyBlend(bool enabled, const BlendFunc& blend) {
  if (enabled != blendEnabled_) {
    if (enabled)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    blendEnabled_ = enabled;
  }
  if (enabled && !(blend == appliedBlend_)) {
    glBlendFunc(blend.src, blend.dst);
    appliedBlend_ = blend;
  }
}

void Gles2Renderer::endFrame() {
  if (!inFrame_) return;
  inFrame_ = false;
  // Everything of the frame is drawn with the scissor within the viewport: the viewport alone does not
  // clip (some rasterisers, llvmpipe under emulation among them, paint a quad's edge into the borders).
  if (!damage_.changedRects(viewport_, changed_)) {
    clearArea(viewport_, true);
    for (const Batch& b : batches_) drawBatch(b, nullptr);
  } else {
    glEnable(GL_SCISSOR_TEST);
    for (const PixelRect& r : changed_) {
      clearArea(r, false);
      for (const Batch& b : batches_) drawBatch(b, &r);
    }
  }
  pending_.clear();
  damage_.frameDrawn();
  // Whoever uses the context next (a host's own drawing) gets it unclipped.
  glDisable(GL_SCISSOR_TEST);
}

Image* Gles2Renderer::readFramebuffer() {
  if (!contextValid_) return nullptr;
  const int w = static_cast<int>(frame_.framebufferPixels.width);
  const int h = static_cast<int>(frame_.framebufferPixels.height);
  if (w <= 0 || h <= 0) return nullptr;
  std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (glGetError() != GL_NO_ERROR) return nullptr;
  // GL rows start at the bottom; images start at the top. The window shows everything opaque.
  std::vector<uint8_t> rows(raw.size());
  const size_t stride = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    uint8_t* dst = &rows[static_cast<size_t>(y) * stride];
    const uint8_t* src = &raw[static_cast<size_t>(h - 1 - y) * stride];
    for (size_t i = 0; i < stride; i += 4) {
      dst[i] = src[i];
      dst[i + 1] = src[i + 1];
      dst[i + 2] = src[i + 2];
      dst[i + 3] = 255;
    }
  }
  return Image::createWithPremultipliedRGBA(w, h, std::move(rows));
}

}  // namespace engine
