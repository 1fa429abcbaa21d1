// Pictures of sprites and colour layers: where they appear, how colour and opacity change them, the
// show-all letterbox, a missing picture, and textures that survive a lost GL context.
#include <string>
#include <vector>

#include "base/Log.h"
#include "nodes/LayerColor.h"
#include "nodes/Sprite.h"
#include "resources/FileUtils.h"
#include "resources/Texture2D.h"
#include "resources/TextureCache.h"
#include "support/RenderScene.h"

using namespace engine;
using namespace render_test;

namespace {

// Fills textures with one opaque colour, puts them into scenes as sprites and compares the pixels
// read back with colours that can be worked out by hand. Tests build a scene, call show and then
// sample, through at in design points with y up or through pixel in window pixels. Tests that
// replace the log sink or the resource root keep the previous value and put it back, since both
// outlive the scene.
Texture2D* solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
  return Texture2D::createWithImage(Image::createWithStraightRGBA(w, h, rgba), "solid");
}

using NodeRenderTest = RenderScene;

TEST_F(NodeRenderTest, ASpriteAppearsCentredOnItsPosition) {
  Scene* scene = Scene::create();
  Sprite* red = Sprite::createWithTexture(solid(40, 40, 255, 0, 0));
  red->setPosition(100, 600);
  scene->addChild(red);
  Sprite* green = Sprite::createWithTexture(solid(60, 20, 0, 255, 0));
  green->setPosition(380, 150);
  scene->addChild(green);
  show(scene);
  expectNear(at(100, 600), {255, 0, 0}, "red centre");
  // The 40-point square covers x 80..120 and y 580..620, so this sample is three points inside two
  // edges, and the two black ones below are five points outside.
  expectNear(at(83, 617), {255, 0, 0}, "red near its top-left corner");
  expectNear(at(125, 600), {0, 0, 0}, "right of red");
  expectNear(at(100, 625), {0, 0, 0}, "above red");
  expectNear(at(380, 150), {0, 255, 0}, "green centre");
  // The 60 x 20 sprite covers x 350..410 and y 140..160. With width and height swapped, this
  // sample would be black and the one at y 165 green.
  expectNear(at(355, 150), {0, 255, 0}, "green is wide");
  expectNear(at(380, 165), {0, 0, 0}, "green is short");
}

TEST_F(NodeRenderTest, ColourAndOpacityChangePixels) {
  struct Case {
    const char* name;
    Color3B color;
    uint8_t opacity;
    Rgb expected;  // a white sprite over the black background
  } cases[] = {
      {"plain", {255, 255, 255}, 255, {255, 255, 255}},
      {"tinted red", {255, 0, 0}, 255, {255, 0, 0}},
      {"half opacity", {255, 255, 255}, 128, {128, 128, 128}},
      {"tinted and faded", {0, 0, 255}, 64, {0, 0, 64}},
      {"invisible", {255, 255, 255}, 0, {0, 0, 0}},
  };
  // Over black, a channel comes out as texture x tint x opacity: blue at opacity 64 gives 255 x 64
  // / 255 = 64, while red and green are tinted to 0.
  for (const Case& c : cases) {
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithTexture(solid(50, 50, 255, 255, 255));
    sprite->setPosition(240, 400);
    sprite->setColor(c.color);
    sprite->setOpacity(c.opacity);
    scene->addChild(sprite);
    show(scene);
    expectNear(at(240, 400), c.expected, c.name);
    Director::shared().reset();
  }
}

TEST_F(NodeRenderTest, ParentOpacityCascadesToChildren) {
  Scene* scene = Scene::create();
  Node* parent = Node::create();
  parent->setCascadeOpacityEnabled(true);
  // The sprite's own opacity is not set, so the grey of 128 expected below can come only from the
  // parent.
  parent->setOpacity(128);
  Sprite* sprite = Sprite::createWithTexture(solid(50, 50, 255, 255, 255));
  sprite->setPosition(240, 400);
  parent->addChild(sprite);
  scene->addChild(parent);
  show(scene);
  expectNear(at(240, 400), {128, 128, 128}, "child of a half-faded parent");
}

TEST_F(NodeRenderTest, ALayerColorFillsTheDesignAreaAndTheBordersStayBlack) {
  Scene* scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(0, 200, 0, 255)));
  show(scene);
  // 540x960 shows 480x800 at 1.125: 540x900, with 30 black rows above and below.
  EXPECT_GT(shareNear(0, 0, 480, 800, {0, 200, 0}, 4), 0.99) << "the design area is filled";
  // The picture fills rows 30..929, so rows 29 and 931 test the borders close to its edges, and 0
  // and 959 the window's outermost rows.
  for (int y : {0, 15, 29, 931, 945, 959}) expectNear(pixel(270, y), {0, 0, 0}, "border row " + std::to_string(y));
  expectNear(pixel(0, 30), {0, 200, 0}, "first design row, left edge");
  expectNear(pixel(539, 929), {0, 200, 0}, "last design row, right edge");
}

TEST_F(NodeRenderTest, LaterSiblingsAndHigherZDrawOnTop) {
  Scene* scene = Scene::create();
  Sprite* low = Sprite::createWithTexture(solid(100, 100, 255, 0, 0));
  low->setPosition(240, 400);
  Sprite* high = Sprite::createWithTexture(solid(100, 100, 0, 0, 255));
  high->setPosition(260, 400);
  // The red sprite spans x 190..290 and the blue one 210..310, so x 250 lies in both and x 200 in
  // red alone. Blue is added first, so drawing in plain insertion order would show red at 250.
  scene->addChild(high, 1);
  scene->addChild(low, 0);  // added later but lower in z
  show(scene);
  expectNear(at(250, 400), {0, 0, 255}, "overlap shows the higher z");
  expectNear(at(200, 400), {255, 0, 0}, "the lower sprite where uncovered");
}

TEST_F(NodeRenderTest, AMissingPictureDrawsNothingAndIsReportedOnce) {
  std::vector<std::string> lines;
  // The sink writes to the local vector by reference, so the previous sink has to be back before
  // this test returns.
  LogSink previous = setLogSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
  Scene* scene = Scene::create();
  for (int i = 0; i < 3; ++i) {
    Sprite* sprite = Sprite::create("no/such/picture.png");
    // Creating a sprite from a missing file must still give a usable node, which the scene then
    // accepts like any other.
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(240, 400);
    scene->addChild(sprite);
  }
  scene->addChild(LayerColor::create(Color4B(0, 0, 0, 0)));
  show(scene, 3);
  setLogSink(previous);
  size_t mentions = 0;
  // Each log line that names the file adds one, so three sprites sharing the missing picture must
  // produce a single line between them.
  for (const auto& l : lines) mentions += l.find("no/such/picture.png") != std::string::npos;
  EXPECT_EQ(mentions, 1u);
  EXPECT_GT(shareNear(0, 0, 480, 800, {0, 0, 0}, 0), 0.999) << "nothing was drawn";
}

TEST_F(NodeRenderTest, CachedPicturesComeBackAfterTheContextIsLost) {
  // A writable array, because mkdtemp replaces the X characters in place.
  char pattern[] = "/tmp/fizz-render-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 32 * 32; ++i) rgba.insert(rgba.end(), {255, 128, 0, 255});
  ASSERT_TRUE(Image::createWithStraightRGBA(32, 32, rgba)->saveToPNG(dir + "/orange.png"));
  const std::string previousRoot = FileUtils::shared().getResourceRoot();
  FileUtils::shared().setResourceRoot(dir);

  Scene* scene = Scene::create();
  Sprite* sprite = Sprite::create("orange.png");
  sprite->setPosition(240, 400);
  scene->addChild(sprite);
  show(scene);
  expectNear(at(240, 400), {255, 128, 0}, "before");
  Texture2D* texture = TextureCache::shared().textureForKey("orange.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getImage(), nullptr) << "GL holds the pixels: the decoded copy is dropped";
  EXPECT_EQ(texture->getPixelsWide(), 32) << "the size stays known";

  // What the surface-ready entry's second call does on a recreated surface.
  ASSERT_TRUE(window_->recreate());
  // The order matters: the new context exists first, then the renderer and the texture cache drop
  // their handles from the old one, and only then is a frame drawn. The picture's file must still
  // be on disk here, since the decoded copy is gone.
  Director::shared().getRenderer()->contextLost();
  TextureCache::shared().invalidateRendererHandles();
  // The same scene is drawn and captured again without show, so the sprite and texture that lived
  // through the loss are the ones tested.
  Director::shared().mainLoop(1.0f / 60.0f);
  capture();
  expectNear(at(240, 400), {255, 128, 0}, "after the context was recreated");
  EXPECT_EQ(texture->getImage(), nullptr) << "decoded again from the file for the new context, and dropped again";

  // The entry is removed before the root changes back, so the name cannot later yield this
  // temporary picture from the cache.
  TextureCache::shared().removeTextureForKey("orange.png");
  FileUtils::shared().setResourceRoot(previousRoot);
  std::remove((dir + "/orange.png").c_str());
  // The directory goes last, because remove fails on one that still holds a file.
  std::remove(dir.c_str());
}

}  // namespace
