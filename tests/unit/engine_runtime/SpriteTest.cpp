// Sprites: size and quads from trimmed and rotated frames, flips, colour, missing pictures, batches.
#include <gtest/gtest.h>

#include <vector>

#include "RuntimeFixture.h"
#include "nodes/Sprite.h"
#include "nodes/SpriteBatchNode.h"
#include "resources/Image.h"
#include "resources/SpriteFrame.h"
#include "resources/Texture2D.h"

using namespace engine;
using runtime_test::RuntimeTest;

namespace {

// Checks what sprites hand to the renderer: a test adds them to a running scene, steps one frame
// and reads the quads, textures and blend functions in renderer_->entries. The fixture keeps one
// scene and one opaque 64 by 32 texture, which the tests cut into frames. drawOne lends a sprite
// to that scene for a single frame, so that cases in a loop do not see each other's quads. Other
// tests change a sprite and step again, and then expect the entries of the latest frame alone.
Texture2D* makeTexture(int w, int h, const char* name) {
  // Four bytes a pixel, all 255, so the picture is opaque everywhere and has no cells that could
  // be left out.
  std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 255);
  return Texture2D::createWithImage(Image::createWithStraightRGBA(w, h, rgba), name);
}

// What one vertex should hold: x and y in world space, u and v as fractions of the texture. v
// grows downwards in the picture, so bottom corners have the larger v when the frame is stored
// upright.
struct Corner {
  float x, y, u, v;
};

// Compares with a small tolerance because u and v come from float arithmetic. The trace adds the
// corner's name to failures and ends with the function.
void expectCorner(const QuadVertex& actual, const Corner& expected, const char* which) {
  SCOPED_TRACE(which);
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.u, expected.u, 1e-4f);
  EXPECT_NEAR(actual.v, expected.v, 1e-4f);
}

}  // namespace

class SpriteTest : public RuntimeTest {
 public:
  void SetUp() override {
    RuntimeTest::SetUp();
    scene = runScene();
    texture = makeTexture(64, 32, "sheet");
    texture->retain();  // outlives the frames' pool drains
  }
  // Gives back the retain from SetUp while the runtime still stands, in the reverse order of
  // setting up.
  void TearDown() override {
    texture->release();
    RuntimeTest::TearDown();
  }
  // The sprite's only quad, with the sprite placed so that node space equals world space.
  Quad drawOne(Sprite* sprite) {
    // With the anchor in the bottom left corner and no position set, the sprite's corner lies on
    // the world origin.
    sprite->setAnchorPoint(Point(0, 0));
    scene->addChild(sprite);
    frame();
    EXPECT_EQ(renderer_->entries.size(), 1u);
    // Taken out again so that the next case's frame holds a single entry. The entries of the frame
    // just drawn can still be read.
    sprite->removeFromParent();
    // EXPECT_EQ does not leave the function, so an empty list has to be answered here instead of
    // being indexed.
    return renderer_->entries.empty() ? Quad() : renderer_->entries[0].quad;
  }
  Scene* scene = nullptr;
  Texture2D* texture = nullptr;
};

struct FrameCase {
  const char* name;
  Rect rect;
  // rect keeps the upright size even when this is set: the 10 by 20 frame at (4, 2) covers u from
  // 4 to 24 pixels and v from 2 to 12.
  bool rotated;
  Point offset;
  Size original;
  bool flipX;
  Corner bl, br, tl, tr;
};

// The left edge is (original width - rect width) / 2 + offset x, and the bottom edge likewise with
// the heights. For the trimmed case that is (20 - 10) / 2 + 2 = 7 and (30 - 20) / 2 + 3 = 8. A
// horizontal flip negates the x offset, giving 5 - 2 = 3, and swaps the left and right u.
TEST_F(SpriteTest, FramesGiveTheOriginalSizeAndPlaceTheTrimmedQuadByItsOffset) {
  const float u = 1 / 64.0f, v = 1 / 32.0f;
  const FrameCase cases[] = {
      {"untrimmed",
       Rect(0, 0, 10, 20),
       false,
       Point(0, 0),
       Size(10, 20),
       false,
       {0, 0, 0, 20 * v},
       {10, 0, 10 * u, 20 * v},
       {0, 20, 0, 0},
       {10, 20, 10 * u, 0}},
      {"trimmed with an offset",
       Rect(0, 0, 10, 20),
       false,
       Point(2, 3),
       Size(20, 30),
       false,
       {7, 8, 0, 20 * v},
       {17, 8, 10 * u, 20 * v},
       {7, 28, 0, 0},
       {17, 28, 10 * u, 0}},
      {"flipped mirrors the offset and the texture",
       Rect(0, 0, 10, 20),
       false,
       Point(2, 3),
       Size(20, 30),
       true,
       {3, 8, 10 * u, 20 * v},
       {13, 8, 0, 20 * v},
       {3, 28, 10 * u, 0},
       {13, 28, 0, 0}},
      // Stored turned clockwise: 20 pixels wide and 10 high in the sheet, from (4, 2).
      {"rotated",
       Rect(4, 2, 10, 20),
       true,
       Point(0, 0),
       Size(10, 20),
       false,
       {0, 0, 4 * u, 2 * v},
       {10, 0, 4 * u, 12 * v},
       {0, 20, 24 * u, 2 * v},
       {10, 20, 24 * u, 12 * v}},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sprite* sprite =
        Sprite::createWithSpriteFrame(SpriteFrame::create(texture, c.rect, c.rotated, c.offset, c.original));
    sprite->setFlipX(c.flipX);
    EXPECT_EQ(sprite->getContentSize(), c.original);
    // The default anchor has to be read here, before drawOne overwrites it.
    EXPECT_EQ(sprite->getAnchorPoint(), Point(0.5f, 0.5f));
    const Quad q = drawOne(sprite);
    expectCorner(q.bl, c.bl, "bottom left");
    expectCorner(q.br, c.br, "bottom right");
    expectCorner(q.tl, c.tl, "top left");
    expectCorner(q.tr, c.tr, "top right");
  }
}

TEST_F(SpriteTest, ColourAndOpacityArePremultipliedUnlessTheBlendFunctionChanges) {
  Sprite* sprite = Sprite::createWithTexture(texture);
  sprite->setColor(Color3B(100, 200, 50));
  sprite->setOpacity(128);
  scene->addChild(sprite);
  frame();
  ASSERT_EQ(renderer_->entries.size(), 1u);
  const Color4B c = renderer_->entries[0].quad.bl.color;
  // Integer division rounds down: at opacity 128 the colour 100, 200, 50 becomes 50, 100, 25.
  EXPECT_EQ(c.r, 100 * 128 / 255);
  EXPECT_EQ(c.g, 200 * 128 / 255);
  EXPECT_EQ(c.b, 50 * 128 / 255);
  EXPECT_EQ(c.a, 128);
  EXPECT_TRUE(renderer_->entries[0].blend == kBlendPremultiplied);
  EXPECT_EQ(renderer_->entries[0].texture, texture);

  sprite->setBlendFunc(kBlendAdditive);
  frame();
  ASSERT_EQ(renderer_->entries.size(), 1u);
  EXPECT_TRUE(renderer_->entries[0].blend == kBlendAdditive);
  // Opacity is still 128, yet red is the full 100 and not 50: with this blend function the colour
  // is not multiplied beforehand.
  EXPECT_EQ(renderer_->entries[0].quad.tr.color.r, 100);
}

TEST_F(SpriteTest, MissingPicturesAndFramesGiveEmptySpritesThatDrawNothing) {
  Sprite* fromFile = Sprite::create("no/such/picture.png");
  Sprite* fromName = Sprite::createWithSpriteFrameName("no-such-frame.png");
  // A picture or frame that cannot be found gives an empty sprite, not null, so it can join the
  // scene and be given a frame later.
  ASSERT_NE(fromFile, nullptr);
  ASSERT_NE(fromName, nullptr);
  EXPECT_EQ(fromFile->getContentSize(), Size());
  scene->addChild(fromFile);
  scene->addChild(fromName);
  fromName->setDisplayFrameName("still-missing.png");
  fromName->setDisplayFrame(nullptr);
  frame();
  EXPECT_TRUE(renderer_->entries.empty());

  // Showing a frame later makes it a normal sprite.
  SpriteFrame* frameObj = SpriteFrame::create(texture, Rect(0, 0, 8, 8), false, Point(), Size(8, 8));
  fromName->setDisplayFrame(frameObj);
  EXPECT_TRUE(fromName->isFrameDisplayed(frameObj));
  EXPECT_EQ(fromName->getContentSize(), Size(8, 8));
  frame();
  EXPECT_EQ(renderer_->entries.size(), 1u);
}

TEST_F(SpriteTest, ABatchDrawsItsSpritesInOneCallAndRefusesOtherTextures) {
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture);
  ASSERT_NE(batch, nullptr);
  for (int i = 0; i < 3; ++i) {
    Sprite* s = Sprite::createWithTexture(texture, Rect(0, 0, 4, 4));
    s->setPosition(static_cast<float>(10 * i), 0);
    // The sprites at x 0, 10 and 20 get z 2, 1 and 0, so the one at 20 comes first in the entries.
    batch->addChild(s, 2 - i);  // reverse z: drawn right to left
  }
  // Neither this sprite nor the plain node below is taken in, which keeps the count at three.
  batch->addChild(Sprite::createWithTexture(makeTexture(4, 4, "other")));
  batch->addChild(Node::create());
  EXPECT_EQ(batch->getChildrenCount(), 3u);
  scene->addChild(batch);
  frame();
  EXPECT_EQ(renderer_->drawCallsThisFrame(), 1u);
  ASSERT_EQ(renderer_->entries.size(), 3u);
  EXPECT_GT(renderer_->entries[0].quad.bl.x, renderer_->entries[2].quad.bl.x);
  // Unlike Sprite::create, a batch whose picture is missing is null, so callers have to check for
  // it.
  EXPECT_EQ(SpriteBatchNode::create("no/such/sheet.png"), nullptr);
}

// A large, turned picture visible only in its top-left corner is drawn as the cells around that corner,
// each part showing its own texels where they lie; a blend that replaces the target, an upright quad
// (which may be drawn texel for texel) or a fully covered picture draw whole.
TEST_F(SpriteTest, ALargeMostlyTransparentPictureDrawsOnlyTheCellsThatShowSomething) {
  const int size = 256, cell = Texture2D::kCoverageCell;
  std::vector<uint8_t> rgba(static_cast<size_t>(size * size * 4), 0);
  // Writes only the alpha byte, the fourth of each pixel, in the top 32 rows and left 64 columns.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) rgba[(static_cast<size_t>(y) * size + x) * 4 + 3] = 200;
  Texture2D* corner = Texture2D::createWithImage(Image::createWithStraightRGBA(size, size, rgba), "corner");
  Sprite* sprite = Sprite::createWithTexture(corner);
  sprite->setAnchorPoint(Point(0, 0));
  sprite->setPosition(Point(300, 100));
  sprite->setRotation(30);
  scene->addChild(sprite);
  frame();
  ASSERT_FALSE(renderer_->entries.empty());
  // Filtering reads past the last visible texel: one more cell along each edge that holds some.
  const float wide = static_cast<float>(64 + cell) / size, high = static_cast<float>(32 + cell) / size;
  float area = 0;
  for (const auto& e : renderer_->entries) {
    const Quad& q = e.quad;
    for (const QuadVertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
      EXPECT_LE(v->u, wide + 1e-6f);
      EXPECT_LE(v->v, high + 1e-6f);
      // v counts down from the picture's top while node space counts up, hence 1 - v. A part
      // showing the right texels in the wrong place fails here.
      const Point at = sprite->convertToWorldSpace(Point(v->u * size, (1 - v->v) * size));
      EXPECT_NEAR(v->x, at.x, 1e-3f);
      EXPECT_NEAR(v->y, at.y, 1e-3f);
    }
    // Adds up the parts' areas in texture space. No part reaches beyond the wide by high
    // rectangle, so a gap would make the sum too small and overlapping parts would make it too
    // large.
    area += (q.br.u - q.bl.u) * (q.bl.v - q.tl.v);
  }
  EXPECT_NEAR(area, wide * high, 1e-6f);

  // One and zero copy the source over the target, transparent texels included, so leaving out
  // empty cells would change the result.
  sprite->setBlendFunc(BlendFunc{blend::kOne, blend::kZero});
  frame();
  EXPECT_EQ(renderer_->entries.size(), 1u) << "a blend that replaces the target";
  sprite->setBlendFunc(kBlendPremultiplied);
  sprite->setRotation(0);
  frame();
  EXPECT_EQ(renderer_->entries.size(), 1u) << "upright";
  sprite->removeFromParent();

  Texture2D* opaque = makeTexture(size, size, "opaque");
  // Empty coverage goes with a picture that has nothing to leave out, so even the turned sprite
  // below stays one quad.
  EXPECT_TRUE(opaque->getCoverage().empty());
  Sprite* whole = Sprite::createWithTexture(opaque);
  whole->setRotation(30);
  scene->addChild(whole);
  frame();
  EXPECT_EQ(renderer_->entries.size(), 1u) << "a picture covered everywhere";
}
