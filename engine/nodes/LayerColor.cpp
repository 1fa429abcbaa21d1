// Coloured layer: one quad, colour and opacity premultiplied into its vertices.
#include "nodes/LayerColor.h"

#include "core/Director.h"
#include "render/Renderer.h"

namespace engine {

// Fills a rectangle with one colour by sending a single untextured quad to the renderer. The
// create overloads lead to the three-argument initWithColor, which splits the colour into the
// node's colour and opacity. draw puts them together again on each call, so later colour or
// opacity changes need no vertex update here.
LayerColor* LayerColor::create(const Color4B& color) {
  bool (LayerColor::*fillingTheWindow)(const Color4B&) = &LayerColor::initWithColor;
  return createInitialised<LayerColor>(fillingTheWindow, color);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  // The typed pointer picks one overload of initWithColor; the bare name would be ambiguous as a
  // template argument.
  bool (LayerColor::*ofSize)(const Color4B&, float, float) = &LayerColor::initWithColor;
  return createInitialised<LayerColor>(ofSize, color, width, height);
}

LayerColor* LayerColor::create() {
  return createAutoreleased<LayerColor>();
}

bool LayerColor::init() {
  return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
  const Size win = Director::shared().getWinSize();
  return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  // This sets the window's size, so the real size must follow it. The call is qualified because a
  // virtual init() would lead back here without end.
  Layer::init();
  setContentSize(Size(width, height));
  setColor(Color3B(color.r, color.g, color.b));
  setOpacity(color.a);
  return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& t) {
  const uint8_t alpha = getDisplayedOpacity();
  const Color3B& c = getDisplayedColor();
  // A source factor of one means blending won't multiply by alpha, so it is done here: red 200 at
  // alpha 128 gives 200 * 128 / 255 = 100.
  const bool premultiply = blend_.src == blend::kOne;
  Color4B colour = premultiply
                       ? Color4B(static_cast<uint8_t>(c.r * alpha / 255), static_cast<uint8_t>(c.g * alpha / 255),
                                 static_cast<uint8_t>(c.b * alpha / 255), alpha)
                       : Color4B(c.r, c.g, c.b, alpha);
  const Size& size = getContentSize();
  Quad q;
  const Point bl = t.apply(Point(0, 0)), br = t.apply(Point(size.width, 0));
  const Point tl = t.apply(Point(0, size.height)), tr = t.apply(Point(size.width, size.height));
  q.bl = QuadVertex{bl.x, bl.y, 0, 0, colour};
  q.br = QuadVertex{br.x, br.y, 0, 0, colour};
  q.tl = QuadVertex{tl.x, tl.y, 0, 0, colour};
  q.tr = QuadVertex{tr.x, tr.y, 0, 0, colour};
  renderer.drawQuads(nullptr, &q, 1, blend_);
}

void LayerColor::setBlendFunc(const BlendFunc& blend) {
  if (blend == blend_) return;
  blend_ = blend;
  Director::shared().setNeedsRedraw();
}

}  // namespace engine
