// Particle emission, limits, bursts, drawing and property-list loading.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ActionTestScene.h"
#include "nodes/ParticleSystemQuad.h"
#include "render/Renderer.h"
#include "resources/Image.h"
#include "resources/Texture2D.h"
#include "resources/TextureCache.h"
#include "support/Deflated.h"

using namespace engine;

namespace {

// Keeps the vertex colours of the last particle batch.
class RecordingRenderer : public Renderer {
 public:
  const char* name() const override { return "recording"; }
  void beginFrame(const FrameInfo&) override {
    // These two counters come from the base class and feed drawCallsThisFrame() and
    // quadsThisFrame(). The texture, blend and centre are not cleared here, so they keep the
    // values of the latest batch.
    quads_ = drawCalls_ = 0;
    colors.clear();
  }
  void drawQuads(Texture2D* texture, const Quad* quads, size_t count, const BlendFunc& blend) override {
    ++drawCalls_;
    quads_ += count;
    lastTexture = texture;
    lastBlend = blend;
    // One corner per quad is recorded, so the list has one colour per particle. It grows over the
    // batches of a frame until beginFrame clears it.
    for (size_t i = 0; i < count; ++i) colors.push_back(quads[i].bl.color);
    // The midpoint of two opposite corners is the particle's centre: corners at 95 and 105 give
    // 100. An empty batch leaves the old centre.
    if (count > 0) firstCenter = Point((quads[0].bl.x + quads[0].tr.x) / 2, (quads[0].bl.y + quads[0].tr.y) / 2);
  }
  void endFrame() override {}

  std::vector<Color4B> colors;
  Point firstCenter;
  Texture2D* lastTexture = nullptr;
  BlendFunc lastBlend;
};

class ParticleTest : public ActionTestScene {
 protected:
  void TearDown() override {
    // The director is shared between tests, so the recorder is taken out here. The raw renderer
    // pointers held by the tests are not to be used after this.
    Director::shared().setRenderer(nullptr);
    ActionTestScene::TearDown();
  }
  // The rate is in particles per second and the life in seconds. The system is attached to the
  // scene but emits nothing until the next frame; the returned pointer is for use while the scene
  // holds it.
  ParticleSystemQuad* addSystem(int total, float rate, float life) {
    ParticleSystemQuad* system = ParticleSystemQuad::create(total);
    system->setEmissionRate(rate);
    system->setLife(life);
    system->setSpeed(100);
    system->setAngleVar(180);
    system->setStartSize(8);
    scene_->addChild(system);
    return system;
  }
};

// The expected count is rate × frames / 60, rounded down: 7 per second over 9 frames is 1.05, so
// 1. Fractions must carry over from frame to frame, as 7 per second is only about 0.12 each. A
// life of 100 s and a total of 1000 keep deaths and the limit out of the count.
TEST_F(ParticleTest, EmissionRateGivesTheExpectedCount) {
  const struct {
    float rate;
    int frames;
    int expected;
  } cases[] = {{30, 10, 5}, {60, 10, 10}, {10, 30, 5}, {7, 60, 7}, {7, 9, 1}, {0, 30, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " per second, " << c.frames << " frames");
    ParticleSystemQuad* system = addSystem(1000, c.rate, 100);
    frames(c.frames);
    EXPECT_EQ(system->getParticleCount(), c.expected);
    system->removeFromParentAndCleanup(true);
  }
}

TEST_F(ParticleTest, CountNeverExceedsTheTotal) {
  const struct {
    int total;
    float rate;
    float life;
  } cases[] = {{50, 1e6f, 10}, {30, 30000, 0.5f}, {300, INFINITY, 0.58f}, {1, 1000, 0.1f}, {0, 100, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "total " << c.total << ", rate " << c.rate);
    ParticleSystemQuad* system = addSystem(c.total, c.rate, c.life);
    int most = 0;
    // 90 frames are 1.5 s, longer than the lives of 0.5, 0.58 and 0.1 s, so those systems also
    // refill after particles die.
    for (int i = 0; i < 90; ++i) {
      frame();
      EXPECT_LE(system->getParticleCount(), c.total);
      most = std::max(most, system->getParticleCount());
    }
    EXPECT_EQ(most, c.total);  // and it does fill up
    system->removeFromParentAndCleanup(true);
  }
}

// 30000 per second would be 500 in one frame, so the first update fills the system to its total of
// 30. All particles then have the same age and die together.
TEST_F(ParticleTest, BurstWithDurationEndsAndRemovesItself) {
  ParticleSystemQuad* system = addSystem(30, 30 / 0.001f, 0.49f);
  system->setDuration(0.03f);
  system->setAutoRemoveOnFinish(true);
  // Removal takes away the scene's hold, and the system is still read afterwards.
  system->retain();
  frame();
  EXPECT_EQ(system->getParticleCount(), 30);
  EXPECT_TRUE(system->isActive());
  frame();
  EXPECT_FALSE(system->isActive());  // 2/60 > 0.03
  // Starts at 2 for the two frames already run. The bound of 120 ends the loop if the system is
  // never removed.
  int framesUntilRemoved = 2;
  while (system->getParent() && framesUntilRemoved < 120) {
    // Removal must come in the same update as the last death, so an attached system always has
    // particles here.
    EXPECT_GT(system->getParticleCount(), 0) << "still attached with no particles left";
    frame();
    ++framesUntilRemoved;
  }
  EXPECT_EQ(system->getParent(), nullptr);
  EXPECT_EQ(system->getParticleCount(), 0);
  // 29/60 = 0.483 s is still below 0.49 and 30/60 = 0.5 s is past it, counting the update that
  // emitted them.
  EXPECT_EQ(framesUntilRemoved, 30);  // every particle lives 0.49 s: gone in the 30th update
  system->release();
}

TEST_F(ParticleTest, SystemThatStopsAtItsFirstUpdateStillEmitsItsFill) {
  // Life 0 ± 0.58 and an unbounded rate: everything leaves in the first update, about half dies at once.
  ParticleSystemQuad* system = addSystem(300, INFINITY, 0);
  system->setLifeVar(0.58f);
  // The duration is already over at the first update, so the system turns inactive there, yet the
  // 300 particles must still come out.
  system->setDuration(-0.55f);
  frame();
  EXPECT_FALSE(system->isActive());
  // Lives are spread between -0.58 and 0.58 s, so close to 150 survive. The wide bounds keep the
  // random draw from failing the test.
  EXPECT_GT(system->getParticleCount(), 100);
  EXPECT_LT(system->getParticleCount(), 200);
  // 40 frames are 0.67 s, longer than the longest possible life of 0.58 s.
  frames(40);
  EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(ParticleTest, DrawsOneBatchOfPremultipliedQuads) {
  auto recorder = std::make_unique<RecordingRenderer>();
  // The director takes ownership below, so this raw pointer is the way to read the recording
  // afterwards.
  RecordingRenderer* renderer = recorder.get();
  Director::shared().setRenderer(std::move(recorder));
  ParticleSystemQuad* system = addSystem(40, 1e6f, 10);
  system->setStartColor(Color4F(1, 0.5f, 0, 0.5f));
  // With equal start and end colours the result does not depend on a particle's age.
  system->setEndColor(Color4F(1, 0.5f, 0, 0.5f));
  system->setBlendFunc(kBlendAdditive);
  frame();
  EXPECT_EQ(renderer->drawCallsThisFrame(), 1u);
  EXPECT_EQ(renderer->quadsThisFrame(), 40u);
  ASSERT_EQ(renderer->colors.size(), 40u);
  // Colour is multiplied by alpha before scaling to bytes: red 1 × 0.5 × 255 = 127.5 gives 128,
  // green 0.5 × 0.5 × 255 = 63.75 gives 64. Alpha itself is only scaled.
  EXPECT_EQ(renderer->colors[0].r, 128);
  EXPECT_EQ(renderer->colors[0].g, 64);
  EXPECT_EQ(renderer->colors[0].b, 0);
  EXPECT_EQ(renderer->colors[0].a, 128);
  EXPECT_TRUE(renderer->lastBlend == kBlendAdditive);
}

// Free particles stay where they were emitted, at (100, 100). Relative ones follow the emitter's
// parent, which adds 50 to y. Grouped ones follow the emitter too: (0 + 200, 50 + 100) = (200,
// 150).
TEST_F(ParticleTest, PositionTypeDecidesWhatParticlesFollow) {
  // One still particle emitted at (100, 100); then the emitter's parent moves up 50 and the emitter
  // moves right 100 within it.
  const struct {
    ParticleSystemQuad::PositionType type;
    Point drawnAt;
  } cases[] = {{ParticleSystemQuad::PositionType::Free, Point(100, 100)},
               {ParticleSystemQuad::PositionType::Relative, Point(100, 150)},
               {ParticleSystemQuad::PositionType::Grouped, Point(200, 150)}};
  auto recorder = std::make_unique<RecordingRenderer>();
  RecordingRenderer* renderer = recorder.get();
  Director::shared().setRenderer(std::move(recorder));
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Node* parent = addNode();
    // With a total of 1 the first quad of the batch is the particle being followed.
    ParticleSystemQuad* system = ParticleSystemQuad::create(1);
    system->setEmissionRate(INFINITY);
    system->setLife(100);
    system->setStartSize(10);
    system->setPositionType(c.type);
    system->setPosition(100, 100);
    parent->addChild(system);
    frame();
    EXPECT_EQ(renderer->firstCenter, Point(100, 100));
    // Both moves come after the particle was emitted and drawn once, so the next frame shows only
    // how it follows them.
    parent->setPosition(0, 50);
    system->setPosition(200, 100);
    frame();
    EXPECT_EQ(renderer->firstCenter, c.drawnAt);
    // Takes the system away with its parent, so the next case's particle is the only one drawn.
    parent->removeFromParentAndCleanup(true);
  }
}

// 600 per second is 10 per frame, and a life of 0.1 s is about 6 frames. After three frames
// nothing has died and 30 are alive; ten frames after the stop all are gone. A reset starts
// emission again at 10 per frame.
TEST_F(ParticleTest, StopAndResetSystem) {
  ParticleSystemQuad* system = addSystem(100, 600, 0.1f);
  frames(3);
  EXPECT_EQ(system->getParticleCount(), 30);
  system->stopSystem();
  frames(10);
  EXPECT_EQ(system->getParticleCount(), 0);
  EXPECT_NE(system->getParent(), nullptr);  // not asked to remove itself
  system->resetSystem();
  EXPECT_TRUE(system->isActive());
  frame();
  EXPECT_EQ(system->getParticleCount(), 10);
}

// Packs the bytes with a gzip wrapper, which is what adding 16 to the zlib window size of 15 asks
// for, then writes them as base64 text for a property list.
std::string gzipBase64(const std::vector<unsigned char>& data) {
  const std::vector<unsigned char> out = deflated(data, 15 + 16);
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < out.size(); i += 3) {
    // Three bytes make a 24-bit number that is cut into four 6-bit letters. Missing bytes count as
    // zero and their letters become "=": the two bytes 4D 61 give "TWE=".
    uint32_t n = static_cast<uint32_t>(out[i]) << 16;
    if (i + 1 < out.size()) n |= static_cast<uint32_t>(out[i + 1]) << 8;
    if (i + 2 < out.size()) n |= out[i + 2];
    text += alphabet[(n >> 18) & 63];
    text += alphabet[(n >> 12) & 63];
    text += i + 1 < out.size() ? alphabet[(n >> 6) & 63] : '=';
    text += i + 2 < out.size() ? alphabet[n & 63] : '=';
  }
  return text;
}

// The body goes in unescaped, so it must already be valid key and value elements. Base64 text
// fits, as it has no characters special to XML.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

std::string writeFile(const std::string& name, const std::string& text) {
  std::string path = std::string(::testing::TempDir()) + name;
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // its path is returned. Binary mode keeps line ends unchanged.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The list names a picture file that does not exist, so the texture has to come from the embedded
// data. The 2 × 2 image of 16 bytes, all 255, is opaque white.
TEST_F(ParticleTest, ReadsAPropertyListWithAnEmbeddedPicture) {
  Image* image = Image::createWithStraightRGBA(2, 2, std::vector<uint8_t>(16, 255));
  ASSERT_NE(image, nullptr);
  std::string pngPath = std::string(::testing::TempDir()) + "particle-dot.png";
  ASSERT_TRUE(image->saveToPNG(pngPath));
  std::ifstream pngFile(pngPath, std::ios::binary);
  // The extra brackets around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<unsigned char> png((std::istreambuf_iterator<char>(pngFile)), std::istreambuf_iterator<char>());

  std::string path = writeFile(
      "magic.plist",
      plist("<key>maxParticles</key><integer>40</integer><key>duration</key><real>-1</real>"
            "<key>angle</key><real>90</real><key>angleVariance</key><real>20</real>"
            "<key>gravityx</key><real>0</real><key>gravityy</key><real>-50</real>"
            "<key>speed</key><real>60</real><key>speedVariance</key><real>5</real>"
            "<key>particleLifespan</key><real>2</real><key>particleLifespanVariance</key><real>0.5</real>"
            "<key>startParticleSize</key><real>12</real><key>finishParticleSize</key><real>-1</real>"
            "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.8</real>"
            "<key>startColorBlue</key><real>0.2</real><key>startColorAlpha</key><real>1</real>"
            "<key>finishColorAlpha</key><real>0</real><key>sourcePositionVariancex</key><real>30</real>"
            "<key>rotationStart</key><real>10</real><key>rotationEndVariance</key><real>45</real>"
            "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>"
            "<key>emitterType</key><real>0</real><key>textureFileName</key><string>no-such-dot.png</string>"
            "<key>textureImageData</key><string>" +
            gzipBase64(png) + "</string>"));
  ParticleSystemQuad* system = ParticleSystemQuad::createWithFile(path);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->getTotalParticles(), 40);
  EXPECT_EQ(system->getDuration(), ParticleSystemQuad::kDurationInfinity);
  EXPECT_EQ(system->getAngleVar(), 20.0f);
  EXPECT_EQ(system->getGravity(), Point(0, -50));
  EXPECT_EQ(system->getLife(), 2.0f);
  EXPECT_EQ(system->getEndSize(), ParticleSystemQuad::kEndSizeEqualToStart);
  EXPECT_FLOAT_EQ(system->getStartColor().g, 0.8f);
  EXPECT_EQ(system->getEndColor().a, 0.0f);
  EXPECT_EQ(system->getPosVar(), Point(30, 0));
  EXPECT_EQ(system->getEndSpinVar(), 45.0f);
  EXPECT_TRUE(system->getBlendFunc() == kBlendAdditive);
  EXPECT_EQ(system->getEmissionRate(), 20.0f);  // 40 particles over a 2 s life
  ASSERT_NE(system->getTexture(), nullptr);
  EXPECT_EQ(system->getTexture()->getPixelsWide(), 2);
  // The shared cache outlives this test, so the entry is removed under the name given in the list.
  TextureCache::shared().removeTextureForKey("no-such-dot.png");
}

// A file that is missing or cannot be parsed gives null. A readable one gives a system whose bad
// values are replaced: the count is cut to kMaxParticles, the array given as speed reads as 0, and
// the unreadable picture leaves no texture.
TEST_F(ParticleTest, DamagedPropertyListsGiveNullOrDefaults) {
  EXPECT_EQ(ParticleSystemQuad::createWithFile("no/such/particles.plist"), nullptr);
  EXPECT_EQ(ParticleSystemQuad::createWithFile(writeFile("broken.plist", "<plist><dict><key>")), nullptr);
  // Wrong types, absurd sizes and a picture that is not base64 still give a usable system.
  ParticleSystemQuad* system = ParticleSystemQuad::createWithFile(writeFile(
      "odd.plist",
      plist("<key>maxParticles</key><integer>99999999</integer><key>particleLifespan</key><string>abc</string>"
            "<key>speed</key><array/><key>textureImageData</key><string>***</string>")));
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->getTotalParticles(), ParticleSystemQuad::kMaxParticles);
  EXPECT_EQ(system->getSpeed(), 0.0f);
  EXPECT_EQ(system->getTexture(), nullptr);
  scene_->addChild(system);
  // Stepping the system shows that it also runs without a texture.
  frames(3);
  EXPECT_LE(system->getParticleCount(), ParticleSystemQuad::kMaxParticles);
}

}  // namespace
