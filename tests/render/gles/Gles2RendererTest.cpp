// Offscreen pictures drawn straight through the GLES2 renderer: positions, colours, blending,
// texture orientation and re-upload, the show-all borders and surviving a lost context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "base/AutoreleasePool.h"
#include "render/gles/Gles2Renderer.h"
#include "resources/Image.h"
#include "resources/Texture2D.h"
#include "support/OffscreenSuite.h"

using namespace engine;
using render_test::Rgb;

namespace {

// Draws small frames through a real GLES2 context and checks single pixels of the result. The
// fixture wraps the renderer: begin() describes a frame with a 480 by 800 design area, the tests
// submit quads, and end() finishes the frame and stores the picture that pixel() and at() read.
// That order matters, since the next end() replaces the stored picture. Later tests draw several
// frames with one renderer to exercise uploads, lost contexts, batching and partial redraws.
const Size kDesign(480, 800);

// The show-all rectangle: the whole design area, undistorted, centred.
Rect showAll(int w, int h) {
  // The smaller ratio wins so that both sides fit. At 540 by 960 the ratios are 1.125 and 1.2, so
  // the area is 540 by 900 and the spare 60 rows split into an origin of (0, 30).
  const float scale = std::min(w / kDesign.width, h / kDesign.height);
  const float vw = kDesign.width * scale, vh = kDesign.height * scale;
  return Rect((w - vw) / 2, (h - vh) / 2, vw, vh);
}

// Positions run y up while v runs down: the bottom corners get v = 1 and the top corners v = 0, so
// an image's first row lands at the top of the quad.
Quad quadAt(float x, float y, float w, float h, Color4B c) {
  Quad q;
  q.bl = {x, y, 0, 1, c};
  q.br = {x + w, y, 1, 1, c};
  q.tl = {x, y + h, 0, 0, c};
  q.tr = {x + w, y + h, 1, 0, c};
  return q;
}

// The list holds w * h colours, row by row from the top, already multiplied by their alpha:
// half-opaque red is (128, 0, 0, 128), not (255, 0, 0, 128).
Texture2D* solidTexture(int w, int h, const std::vector<Color4B>& pixelsTopFirst) {
  std::vector<uint8_t> rgba;
  for (const Color4B& c : pixelsTopFirst) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
  return Texture2D::createWithImage(Image::createWithPremultipliedRGBA(w, h, rgba), "test");
}

class Gles2RendererTest : public render_test::OffscreenSuite {
 protected:
  void SetUp() override {
    OffscreenSuite::SetUp();
    if (IsSkipped()) return;
    renderer_ = Gles2Renderer::createForCurrentContext();
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override {
    // The renderer goes first, so objects still held by the autorelease pool outlive it; draining
    // afterwards keeps one test's leftovers out of the next.
    renderer_.reset();
    AutoreleasePool::current().drain();
  }

  void begin(Color4F clear = Color4F(0, 0, 1, 1)) {
    FrameInfo f;
    f.designSize = kDesign;
    f.framebufferPixels = Size(kWidth, kHeight);
    f.viewportPixels = showAll(kWidth, kHeight);
    f.clearColor = clear;
    renderer_->beginFrame(f);
  }
  // Ends the frame and keeps the picture for pixel().
  void end() {
    renderer_->endFrame();
    keep(renderer_->readFramebuffer());
  }
  // The window pixel that shows design point (x, y).
  Rgb at(float x, float y) const {
    // Repeats the viewport given by begin(), so the two must stay in step. y is flipped because
    // the stored rows count from the top: at 540 by 960, (125, 125) becomes x = 140.6 and y = 960
    // - (30 + 140.6) = 789.4, read as pixel (140, 789).
    const Rect vp = showAll(kWidth, kHeight);
    const float s = vp.size.width / kDesign.width;
    return pixel(static_cast<int>(vp.origin.x + x * s), static_cast<int>(kHeight - (vp.origin.y + y * s)));
  }

  std::unique_ptr<Renderer> renderer_;
};

void expectNear(Rgb actual, Rgb expected, const char* where, int tolerance = 3) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

TEST_F(Gles2RendererTest, ShowAllKeepsBordersBlackAndFillsTheDesignArea) {
  begin(Color4F(0, 0, 1, 1));
  // A quad larger than the design area must not spill into the borders.
  Quad q = quadAt(-100, -100, 680, 1000, Color4B(255, 0, 0, 255));
  renderer_->drawQuads(nullptr, &q, 1, kBlendPremultiplied);
  end();
  // 540x960 shows 480x800 at 1.125: 900 rows, 30 black rows above and below.
  expectNear(pixel(270, 5), {0, 0, 0}, "top border");
  expectNear(pixel(270, 954), {0, 0, 0}, "bottom border");
  expectNear(pixel(270, 31), {255, 0, 0}, "first design row");
  expectNear(pixel(2, 480), {255, 0, 0}, "left edge of the design area");
  expectNear(pixel(537, 928), {255, 0, 0}, "last design row");
}

// Premultiplied blending adds the source to the background times (1 - alpha): (128, 0, 0) plus 255
// * 127 / 255 of blue gives (128, 0, 127). Straight alpha scales the source by its alpha first, so
// (255, 0, 0, 128) ends at the same pixel. Additive keeps the background whole, hence blue stays
// 255.
TEST_F(Gles2RendererTest, VertexColourAndBlendGiveTheExpectedPixel) {
  struct Case {
    const char* name;
    Color4B color;
    BlendFunc blend;
    Rgb expected;  // over a blue background
  } cases[] = {
      {"opaque red", {255, 0, 0, 255}, kBlendPremultiplied, {255, 0, 0}},
      {"red at half opacity, premultiplied", {128, 0, 0, 128}, kBlendPremultiplied, {128, 0, 127}},
      {"tinted green at full opacity", {0, 200, 0, 255}, kBlendPremultiplied, {0, 200, 0}},
      {"fully transparent", {0, 0, 0, 0}, kBlendPremultiplied, {0, 0, 255}},
      {"additive red", {255, 0, 0, 255}, kBlendAdditive, {255, 0, 255}},
      {"straight alpha red at half", {255, 0, 0, 128}, kBlendStraightAlpha, {128, 0, 127}},
  };
  for (const Case& c : cases) {
    begin();
    Quad q = quadAt(100, 100, 50, 50, c.color);
    renderer_->drawQuads(nullptr, &q, 1, c.blend);
    end();
    expectNear(at(125, 125), c.expected, c.name);
    expectNear(at(200, 200), {0, 0, 255}, "outside the quad");
  }
}

TEST_F(Gles2RendererTest, TextureRowsAppearTopFirstAndTheColourModulates) {
  // Top row red, green; bottom row blue, white.
  Texture2D* texture = solidTexture(2, 2, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}});
  ASSERT_NE(texture, nullptr);
  begin(Color4F(0, 0, 0, 1));
  Quad q = quadAt(0, 0, 480, 800, Color4B(255, 255, 255, 255));
  renderer_->drawQuads(texture, &q, 1, kBlendPremultiplied);
  Quad half = quadAt(0, 0, 480, 800, Color4B(128, 128, 128, 255));  // tinted grey, opaque
  end();
  // The samples lie between a texel's centre and the quad's edge: x = 100 is u = 0.21 and x = 380
  // is u = 0.79, outside the centres at 0.25 and 0.75. With edge clamping, even linear filtering
  // gives the unmixed colour there.
  expectNear(at(100, 700), {255, 0, 0}, "top left");
  expectNear(at(380, 700), {0, 255, 0}, "top right");
  expectNear(at(100, 100), {0, 0, 255}, "bottom left");
  expectNear(at(380, 100), {255, 255, 255}, "bottom right");

  begin(Color4F(0, 0, 0, 1));
  renderer_->drawQuads(texture, &half, 1, kBlendPremultiplied);
  end();
  expectNear(at(380, 100), {128, 128, 128}, "white texel tinted grey");
  expectNear(at(100, 700), {128, 0, 0}, "red texel tinted grey");
}

// Blending can be left out where the final alpha is 255 and the blend would discard the background
// anyway. A vertex alpha of 128 makes an opaque texel translucent, and additive blending needs the
// background even at full alpha; skipping there would lose the blue part of the expected pixel.
TEST_F(Gles2RendererTest, OpaqueTexturesSkipBlendingOnlyWhereTheResultIsTheSame) {
  const Color4B red(255, 0, 0, 255), halfRed(128, 0, 0, 128);
  struct Case {
    const char* name;
    Color4B texel;
    Color4B vertex;
    BlendFunc blend;
    Rgb expected;  // over a blue background
  } cases[] = {
      {"opaque texture at full opacity", red, {255, 255, 255, 255}, kBlendPremultiplied, {255, 0, 0}},
      {"opaque texture, straight alpha", red, {255, 255, 255, 255}, kBlendStraightAlpha, {255, 0, 0}},
      {"opaque texture fading", red, {128, 128, 128, 128}, kBlendPremultiplied, {128, 0, 127}},
      {"opaque texture added", red, {255, 255, 255, 255}, kBlendAdditive, {255, 0, 255}},
      {"translucent texture", halfRed, {255, 255, 255, 255}, kBlendPremultiplied, {128, 0, 127}},
  };
  for (const Case& c : cases) {
    Texture2D* texture = solidTexture(2, 2, {c.texel, c.texel, c.texel, c.texel});
    ASSERT_NE(texture, nullptr);
    begin();
    Quad q = quadAt(100, 100, 50, 50, c.vertex);
    renderer_->drawQuads(texture, &q, 1, c.blend);
    end();
    expectNear(at(125, 125), c.expected, c.name);
  }

  // An opaque picture filling the screen, then a translucent sprite and a fading plain quad above it.
  Texture2D* green = solidTexture(1, 1, {{0, 255, 0, 255}});
  Texture2D* glass = solidTexture(1, 1, {halfRed});
  ASSERT_NE(green, nullptr);
  ASSERT_NE(glass, nullptr);
  begin();
  Quad back = quadAt(0, 0, 480, 800, Color4B(255, 255, 255, 255));
  Quad sprite = quadAt(100, 100, 50, 50, Color4B(255, 255, 255, 255));
  Quad shade = quadAt(300, 300, 50, 50, Color4B(0, 0, 0, 128));
  // The opaque draw comes first, and the two after it must blend again. The sprite leaves 255 *
  // 127 / 255 = 127 of the green and adds its 128 red; the untextured shade adds no colour and
  // leaves the same 127.
  renderer_->drawQuads(green, &back, 1, kBlendPremultiplied);
  renderer_->drawQuads(glass, &sprite, 1, kBlendPremultiplied);
  renderer_->drawQuads(nullptr, &shade, 1, kBlendPremultiplied);
  end();
  expectNear(at(400, 700), {0, 255, 0}, "opaque background");
  expectNear(at(125, 125), {128, 127, 0}, "translucent sprite over it");
  expectNear(at(325, 325), {0, 127, 0}, "half-black plain quad over it");
}

TEST_F(Gles2RendererTest, ChangedPixelsUploadAgain) {
  Texture2D* texture = solidTexture(1, 1, {{255, 0, 0, 255}});
  ASSERT_NE(texture, nullptr);
  Quad q = quadAt(100, 100, 100, 100, Color4B(255, 255, 255, 255));
  begin();
  renderer_->drawQuads(texture, &q, 1, kBlendPremultiplied);
  end();
  expectNear(at(150, 150), {255, 0, 0}, "first upload");

  // The Texture2D object stays the same and its pixels change, so a renderer that recognised
  // textures by object alone would go on drawing the red upload.
  texture->replaceImage(Image::createWithPremultipliedRGBA(1, 1, {0, 255, 0, 255}));
  begin();
  renderer_->drawQuads(texture, &q, 1, kBlendPremultiplied);
  end();
  expectNear(at(150, 150), {0, 255, 0}, "after the pixels changed");
}

TEST_F(Gles2RendererTest, TexturesComeBackAfterTheContextIsLost) {
  Texture2D* texture = solidTexture(1, 1, {{0, 255, 0, 255}});
  ASSERT_NE(texture, nullptr);
  texture->retain();
  Quad q = quadAt(100, 100, 100, 100, Color4B(255, 255, 255, 255));
  begin();
  renderer_->drawQuads(texture, &q, 1, kBlendPremultiplied);
  end();
  EXPECT_NE(texture->getRendererHandle(), 0u);

  ASSERT_TRUE(window_->recreate());
  // The window already has its new context here, so texture names from the old one mean nothing.
  // The handle must read 0 before the next frame, because drawing uploads the pixels again and
  // sets a new one.
  renderer_->contextLost();
  EXPECT_EQ(texture->getRendererHandle(), 0u);
  begin();
  renderer_->drawQuads(texture, &q, 1, kBlendPremultiplied);
  end();
  expectNear(at(150, 150), {0, 255, 0}, "texture drawn in the new context");
  expectNear(at(300, 300), {0, 0, 255}, "background in the new context");

  // A host that recreates the surface without saying so: the renderer notices the new context.
  ASSERT_TRUE(window_->recreate());
  begin();
  renderer_->drawQuads(texture, &q, 1, kBlendPremultiplied);
  end();
  expectNear(at(150, 150), {0, 255, 0}, "texture drawn in an unannounced new context");
  texture->release();
}

TEST_F(Gles2RendererTest, QuadsBatchUntilTextureOrBlendChangesAndKeepCallOrder) {
  Texture2D* red = solidTexture(1, 1, {{255, 0, 0, 255}});
  Texture2D* green = solidTexture(1, 1, {{0, 255, 0, 255}});
  ASSERT_TRUE(red && green);
  std::vector<Quad> many;
  for (int i = 0; i < 100; ++i) many.push_back(quadAt(i * 4.0f, 0, 4, 4, Color4B(255, 255, 255, 255)));
  Quad under = quadAt(100, 400, 100, 100, Color4B(255, 255, 255, 255));
  Quad over = quadAt(150, 400, 100, 100, Color4B(255, 255, 255, 255));

  begin();
  // A hundred separate calls with the same texture and blend must merge into one draw call. Green,
  // red and additive red then each start another, giving 103 quads in 4 draw calls. The later red
  // cannot join the first batch, as it would end up under the green quad.
  for (const Quad& q : many) renderer_->drawQuads(red, &q, 1, kBlendPremultiplied);
  renderer_->drawQuads(green, &under, 1, kBlendPremultiplied);
  renderer_->drawQuads(red, &over, 1, kBlendPremultiplied);
  renderer_->drawQuads(red, &over, 1, kBlendAdditive);
  end();
  EXPECT_EQ(renderer_->quadsThisFrame(), 103u);
  EXPECT_EQ(renderer_->drawCallsThisFrame(), 4u);
  expectNear(at(120, 450), {0, 255, 0}, "earlier quad where it is not covered");
  expectNear(at(175, 450), {255, 0, 0}, "later quad on top");

  // More quads than one batch holds still all arrive.
  std::vector<Quad> lots(Gles2Renderer::kMaxQuadsPerBatch + 10, quadAt(300, 600, 50, 50, Color4B(255, 255, 255, 255)));
  begin();
  // Texture and blend do not change here, so the split comes from the batch size alone: one full
  // batch and a second with the remaining 10.
  renderer_->drawQuads(green, lots.data(), lots.size(), kBlendPremultiplied);
  end();
  EXPECT_EQ(renderer_->drawCallsThisFrame(), 2u);
  expectNear(at(325, 625), {0, 255, 0}, "quads past the first batch");
}

// Frames after the first may draw only where they differ: after a run of changes the picture must be
// the one a whole frame draws.
TEST_F(Gles2RendererTest, FramesDrawnInPartsShowWhatAWholeFrameShows) {
  Texture2D* red = solidTexture(1, 1, {{255, 0, 0, 255}});
  Texture2D* label = solidTexture(1, 1, {{0, 255, 0, 255}});
  ASSERT_TRUE(red && label);
  red->retain();
  label->retain();
  const Quad a = quadAt(20, 20, 60, 60, Color4B(255, 255, 255, 255));
  const Quad b = quadAt(50, 50, 60, 60, Color4B(255, 255, 255, 255));
  const Quad still = quadAt(300, 600, 100, 100, Color4B(255, 255, 255, 255));
  auto frame = [&](float dx, bool bOnTop, Color4B tint) {
    begin(Color4F(0, 0, 1, 1));
    renderer_->drawQuads(red, &still, 1, kBlendPremultiplied);
    Quad moved = a;
    for (QuadVertex* v : {&moved.bl, &moved.br, &moved.tl, &moved.tr}) {
      v->x += dx;
      v->color = tint;
    }
    if (bOnTop) renderer_->drawQuads(red, &moved, 1, kBlendPremultiplied);
    renderer_->drawQuads(label, &b, 1, kBlendPremultiplied);
    if (!bOnTop) renderer_->drawQuads(red, &moved, 1, kBlendPremultiplied);
    end();
  };
  frame(0, true, Color4B(255, 255, 255, 255));
  frame(100, true, Color4B(255, 255, 255, 255));                                      // moved
  frame(100, false, Color4B(128, 128, 128, 255));                                     // tinted and drawn over the other
  // The next frame repeats the last one's quads exactly, so the new pixels are the sole sign that
  // the label's area needs drawing.
  label->replaceImage(Image::createWithPremultipliedRGBA(1, 1, {255, 255, 0, 255}));  // drawn anew
  frame(100, false, Color4B(128, 128, 128, 255));
  const std::vector<uint8_t> parts = pixels_;

  renderer_ = Gles2Renderer::createForCurrentContext();  // knows no last frame: draws it whole
  frame(100, false, Color4B(128, 128, 128, 255));
  EXPECT_TRUE(parts == pixels_) << "the picture drawn in parts differs from the whole frame";
  // These samples guard against both pictures being wrong alike. The first quad covered 20 to 80
  // and now covers 120 to 180 in x, the label 50 to 110: (60, 60) is left to the label, (30, 30)
  // to the clear colour, and (150, 50) shows 255 * 128 / 255 = 128 red.
  expectNear(at(60, 60), {255, 255, 0}, "where the first quad was: the redrawn label");
  expectNear(at(30, 30), {0, 0, 255}, "where the moved quad was: the clear colour");
  expectNear(at(150, 50), {128, 0, 0}, "the moved, tinted quad");
  red->release();
  label->release();
}

}  // namespace
