// Sprite: texture coordinates for plain and rotated frames, trim offsets, flips, premultiplied colour.
#include "nodes/Sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "core/Director.h"
#include "resources/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"
#include "resources/Texture2D.h"
#include "resources/TextureCache.h"

namespace engine {

namespace {
template <typename Init>
Sprite* makeSprite(Init init) {
  Sprite* sprite = new Sprite();
  init(sprite);  // every init leaves a valid sprite, empty when the picture is missing
  return autoreleased(sprite);
}
}  // namespace

Sprite::~Sprite() {
  releaseAndClear(texture_);
  releaseAndClear(frame_);
}

Sprite* Sprite::create() {
  return makeSprite([](Sprite* s) { s->init(); });
}

Sprite* Sprite::create(const std::string& fileName) {
  return makeSprite([&](Sprite* s) { s->initWithFile(fileName); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
  SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(frameName);
  if (!frame) logWarning("sprite: no sprite frame named \"%s\"", frameName.c_str());
  return createWithSpriteFrame(frame);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  return makeSprite([&](Sprite* s) { s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  return makeSprite([&](Sprite* s) { s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
  return makeSprite([&](Sprite* s) { s->initWithTexture(texture, rect, false); });
}

bool Sprite::init() {
  return initWithTexture(nullptr, Rect(), false);
}

bool Sprite::initWithFile(const std::string& fileName) {
  // The texture cache logs a missing picture once per name.
  return initWithTexture(TextureCache::shared().addImage(fileName));
}

// init() comes first so that a null frame still leaves an empty sprite without a texture; the
// result is true either way.
bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  init();
  if (frame) setDisplayFrame(frame);
  return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
  Rect rect;
  if (texture)
    rect = Rect(0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
  return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  setAnchorPoint(Point(0.5f, 0.5f));
  setOpacityModifyRGB(true);
  assignRetained(texture_, texture);
  setTextureRect(rect, rotated, rect.size);
  return true;
}

void Sprite::setTexture(Texture2D* texture) {
  // The frame is dropped because the sprite no longer shows it, and isFrameDisplayed() would
  // otherwise still match it by pointer.
  releaseAndClear(frame_);
  Rect rect;
  if (texture)
    rect = Rect(0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
  assignRetained(texture_, texture);
  setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  const float scale = Director::shared().getContentScaleFactor();
  rect_ = rect;
  rectRotated_ = rotated;
  // A 100 by 50 pixel region at scale 2 becomes 50 by 25 points. The content size comes from the
  // untrimmed area instead, so trimming a frame does not change the node's size.
  rectSizePoints_ = Size(rect.size.width / scale, rect.size.height / scale);
  setContentSize(Size(untrimmedSize.width / scale, untrimmedSize.height / scale));
  updateLocalQuad();
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
  if (!frame) {
    logWarning("sprite: setDisplayFrame with a null frame ignored");
    return;
  }
  assignRetained(frame_, frame);
  if (frame->getTexture() != texture_) assignRetained(texture_, frame->getTexture());
  const float scale = Director::shared().getContentScaleFactor();
  // Must be stored before setTextureRect(), whose call to updateLocalQuad() reads it. It is kept
  // unflipped so that turning a flip on and off loses nothing.
  unflippedOffset_ = Point(frame->getOffset().x / scale, frame->getOffset().y / scale);
  setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setDisplayFrameName(const std::string& frameName) {
  SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(frameName);
  if (!frame) {
    logWarning("sprite: no sprite frame named \"%s\"", frameName.c_str());
    return;
  }
  setDisplayFrame(frame);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
  if (!frame) return false;
  if (frame == frame_) return true;
  // displayFrame() creates a new object on each call, so a frame with another pointer still
  // matches when texture, region and rotation agree. Offset and original size are not compared.
  return frame->getTexture() == texture_ && frame->getRect() == rect_ && frame->isRotated() == rectRotated_;
}

// Converts points back to the pixels that frames use, so the result can be given to
// setDisplayFrame(): an offset of 3 points at scale 2 returns as 6 pixels.
SpriteFrame* Sprite::displayFrame() const {
  const float scale = Director::shared().getContentScaleFactor();
  const Size& size = getContentSize();
  return SpriteFrame::create(texture_, rect_, rectRotated_,
                             Point(unflippedOffset_.x * scale, unflippedOffset_.y * scale),
                             Size(size.width * scale, size.height * scale));
}

void Sprite::setFlipX(bool flip) {
  // An unchanged flip returns early, which spares a rebuild and a redraw request.
  if (flipX_ == flip) return;
  flipX_ = flip;
  updateLocalQuad();
}

void Sprite::setFlipY(bool flip) {
  if (flipY_ == flip) return;
  flipY_ = flip;
  updateLocalQuad();
}

void Sprite::updateLocalQuad() {
  Director::shared().setNeedsRedraw();
  const Size& size = getContentSize();
  // A trimmed frame sits at its offset from the centre of the untrimmed area.
  const Point offset(flipX_ ? -unflippedOffset_.x : unflippedOffset_.x,
                     flipY_ ? -unflippedOffset_.y : unflippedOffset_.y);
  // An area of 100 by 80 holding a 60 by 40 picture at offset (5, -10) puts it at (20 + 5, 20 -
  // 10) = (25, 10). Flipped in x it starts at 15, so its span goes from 25..85 to 15..75, the
  // mirror image within 100.
  offsetPosition_ = Point((size.width - rectSizePoints_.width) * 0.5f + offset.x,
                          (size.height - rectSizePoints_.height) * 0.5f + offset.y);
  const float x1 = offsetPosition_.x, y1 = offsetPosition_.y;
  const float x2 = x1 + rectSizePoints_.width, y2 = y1 + rectSizePoints_.height;
  local_.bl.x = x1;
  local_.bl.y = y1;
  local_.br.x = x2;
  local_.br.y = y1;
  local_.tl.x = x1;
  local_.tl.y = y2;
  local_.tr.x = x2;
  local_.tr.y = y2;

  float w = 1, h = 1;
  if (texture_) {
    w = static_cast<float>(texture_->getPixelsWide());
    h = static_cast<float>(texture_->getPixelsHigh());
  }
  // Keeps the divisions below defined when the texture reports a zero dimension.
  if (w <= 0) w = 1;
  if (h <= 0) h = 1;
  if (rectRotated_) {
    // Stored turned 90° clockwise: the sprite's left edge is the region's top row.
    float left = rect_.origin.x / w, right = (rect_.origin.x + rect_.size.height) / w;
    // rect_ holds the upright size, so width and height trade places in the texture. Origin (10,
    // 20) and size 30 by 40 in a 100 by 100 texture give u from 0.1 to 0.5 and v from 0.2 to 0.5.
    float top = rect_.origin.y / h, bottom = (rect_.origin.y + rect_.size.width) / h;
    // The sprite's horizontal axis runs along v here, so flipX_ swaps top and bottom, the reverse
    // of the unrotated case.
    if (flipX_) std::swap(top, bottom);
    if (flipY_) std::swap(left, right);
    local_.bl.u = left;
    local_.bl.v = top;
    local_.br.u = left;
    local_.br.v = bottom;
    local_.tl.u = right;
    local_.tl.v = top;
    local_.tr.u = right;
    local_.tr.v = bottom;
  } else {
    float left = rect_.origin.x / w, right = (rect_.origin.x + rect_.size.width) / w;
    float top = rect_.origin.y / h, bottom = (rect_.origin.y + rect_.size.height) / h;
    if (flipX_) std::swap(left, right);
    if (flipY_) std::swap(top, bottom);
    local_.bl.u = left;
    local_.bl.v = bottom;
    local_.br.u = right;
    local_.br.v = bottom;
    local_.tl.u = left;
    local_.tl.v = top;
    local_.tr.u = right;
    local_.tr.v = top;
  }
  updateColor();
}

void Sprite::onDisplayedColorChanged() {
  updateColor();
}

void Sprite::setBlendFunc(const BlendFunc& blend) {
  if (blend == blend_) return;
  blend_ = blend;
  updateColor();
  Director::shared().setNeedsRedraw();
}

void Sprite::updateColor() {
  const uint8_t alpha = getDisplayedOpacity();
  const Color3B& c = getDisplayedColor();
  Color4B colour(c.r, c.g, c.b, alpha);
  // With a source factor of one, blending does not multiply by alpha, so it is done here. The
  // product is an int and the division truncates: 200 at alpha 128 gives 25600 / 255 = 100.
  if (blend_.src == blend::kOne) {
    colour = Color4B(static_cast<uint8_t>(c.r * alpha / 255), static_cast<uint8_t>(c.g * alpha / 255),
                     static_cast<uint8_t>(c.b * alpha / 255), alpha);
  }
  local_.bl.color = local_.br.color = local_.tl.color = local_.tr.color = colour;
}

bool Sprite::worldQuad(const AffineTransform& t, Quad* out) const {
  // On false, out is left untouched, so the caller must test the result before using the quad.
  if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return false;
  *out = local_;
  // Coordinates are read from local_ rather than out, because y also needs the original x, which
  // is already overwritten in out. Texture coordinates and colour come across with the copy above.
  out->bl.x = t.a * local_.bl.x + t.c * local_.bl.y + t.tx;
  out->bl.y = t.b * local_.bl.x + t.d * local_.bl.y + t.ty;
  out->br.x = t.a * local_.br.x + t.c * local_.br.y + t.tx;
  out->br.y = t.b * local_.br.x + t.d * local_.br.y + t.ty;
  out->tl.x = t.a * local_.tl.x + t.c * local_.tl.y + t.tx;
  out->tl.y = t.b * local_.tl.x + t.d * local_.tl.y + t.ty;
  out->tr.x = t.a * local_.tr.x + t.c * local_.tr.y + t.tx;
  out->tr.y = t.b * local_.tr.x + t.d * local_.tr.y + t.ty;
  return true;
}

namespace {

// The corner of the quad at fractions s (bottom-left to bottom-right) and t (bottom-left to top-left).
QuadVertex corner(const Quad& q, float s, float t) {
  QuadVertex out = q.bl;
  out.x = q.bl.x + s * (q.br.x - q.bl.x) + t * (q.tl.x - q.bl.x);
  out.y = q.bl.y + s * (q.br.y - q.bl.y) + t * (q.tl.y - q.bl.y);
  out.u = q.bl.u + s * (q.br.u - q.bl.u);
  out.v = q.bl.v + t * (q.tl.v - q.bl.v);
  return out;
}

// The parts of a frame's quad that hold the covered cells of its picture, one per cell; false when the quad is not of
// that kind or too small to gain. Empty cells add nothing under a blend whose destination factor keeps the target
// (fully transparent texels are zero in every channel).
bool coveredParts(const Quad& q, const Texture2D& texture, const BlendFunc& blend, std::vector<Quad>* out) {
  const std::vector<bool>& coverage = texture.getCoverage();
  const int columns = texture.getCoverageColumns(), rows = texture.getCoverageRows();
  if (coverage.empty() || coverage.size() != static_cast<size_t>(columns) * rows) return false;
  if (blend.dst != blend::kOneMinusSrcAlpha && blend.dst != blend::kOne) return false;
  const float du = q.br.u - q.bl.u, dv = q.tl.v - q.bl.v;
  if (q.br.v != q.bl.v || q.tl.u != q.bl.u || du == 0 || dv == 0) return false;
  // An upright quad may be drawn texel for texel with nearest filtering, where a pixel centre can fall
  // on a texel edge: the parts' own interpolation could pick the other texel there. Turned quads are
  // filtered, and the parts give the same picture.
  if (q.br.y == q.bl.y && q.tl.x == q.bl.x) return false;
  const float w = static_cast<float>(texture.getPixelsWide()), h = static_cast<float>(texture.getPixelsHigh());
  const float cellU = Texture2D::kCoverageCell / w, cellV = Texture2D::kCoverageCell / h;
  const float uMin = std::min(q.bl.u, q.br.u), uMax = std::max(q.bl.u, q.br.u);
  const float vMin = std::min(q.bl.v, q.tl.v), vMax = std::max(q.bl.v, q.tl.v);
  const int col0 = std::max(0, static_cast<int>(uMin / cellU)),
            col1 = std::min(columns, 1 + static_cast<int>(uMax / cellU));
  const int row0 = std::max(0, static_cast<int>(vMin / cellV)),
            row1 = std::min(rows, 1 + static_cast<int>(vMax / cellV));
  // A frame of a few cells gains less than its extra corners cost.
  if ((col1 - col0) * (row1 - row0) < 4) return false;
  out->clear();
  for (int row = row0; row < row1; ++row) {
    const float va = std::max(vMin, row * cellV), vb = std::min(vMax, (row + 1) * cellV);
    if (!(va < vb)) continue;
    const float ta = (va - q.bl.v) / dv, tb = (vb - q.bl.v) / dv;
    // One part per cell: neighbours share their corners exactly, so no pixel on a shared edge is
    // drawn twice or missed (merged runs would put corners in the middle of a neighbour's edge).
    for (int col = col0; col < col1; ++col) {
      if (!coverage[static_cast<size_t>(row) * columns + col]) continue;
      const float ua = std::max(uMin, col * cellU), ub = std::min(uMax, (col + 1) * cellU);
      if (!(ua < ub)) continue;
      const float sa = (ua - q.bl.u) / du, sb = (ub - q.bl.u) / du;
      // In the whole quad's own orientation, so each part's corners keep their names.
      const float s0 = std::min(sa, sb), s1 = std::max(sa, sb), t0 = std::min(ta, tb), t1 = std::max(ta, tb);
      out->push_back(Quad{corner(q, s0, t0), corner(q, s1, t0), corner(q, s0, t1), corner(q, s1, t1)});
    }
  }
  return true;
}

}  // namespace

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  if (batch_) return;  // the batch node draws it
  Quad q;
  if (!worldQuad(nodeToWorld, &q)) return;
  // The rasteriser's cost is in pixels: a picture's transparent parts (the gaps between the menu
  // light's rays, the margins of a round button) are not sent.
  thread_local std::vector<Quad> parts;
  if (coveredParts(q, *texture_, blend_, &parts)) {
    if (!parts.empty()) renderer.drawQuads(texture_, parts.data(), parts.size(), blend_);
    return;
  }
  renderer.drawQuads(texture_, &q, 1, blend_);
}

}  // namespace engine
