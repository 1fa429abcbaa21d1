// The game's first picture: the splash at a 540x1000 frame fills the 720x1280 design area (shown at
// 540x960) with the splash art the right way up, between black bars above and below.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "SplashLayer.h"
#include "backends/sdl/SdlWindow.h"
#include "core/Director.h"
#include "nodes/Scene.h"
#include "render/gles/Gles2Renderer.h"
#include "resources/Image.h"
#include "services/AudioEngine.h"
#include "support/OffscreenGame.h"
#include "support/OffscreenWindow.h"

using namespace engine;

namespace {

// Boots the game into an offscreen window, runs it briefly and compares the framebuffer with the
// splash picture loaded from disk. The picture is loaded and checked first, then the window opens,
// then the game boots, and the framebuffer is read while the splash layer is still the scene's
// first child. One sample grid covers the bars and a second one the design area. The art keeps the
// frame's full width: 540 / 720 = 0.75 and 1280 x 0.75 = 960, so 40 rows are left over, kBorder =
// 20 on each side.
constexpr int kWidth = 540, kHeight = 1000, kBorder = 20;

TEST(SplashRender, TheSplashFillsTheDesignAreaBetweenBlackBars) {
  const std::string art = "Resources/7201280/Splash/Splash.jpg";
  struct stat info;
  ASSERT_EQ(stat(art.c_str(), &info), 0) << "the content is built into Resources/ (run from the build folder)";
  Image* expected = Image::createWithFile(art);
  ASSERT_NE(expected, nullptr);
  ASSERT_EQ(expected->getWidth(), 720);
  ASSERT_EQ(expected->getHeight(), 1280);
  // Keeps the picture alive across the boot and its frames; the release() at the end of the test
  // is its pair.
  expected->retain();

  std::unique_ptr<SdlWindow> window = offscreen::openWindow(kWidth, kHeight);
  if (!window) GTEST_SKIP() << "no GLES2 context can be created on this machine";
  offscreen::GameBoot boot;
  boot.width = kWidth;
  boot.height = kHeight;
  boot.dataDir = testing::TempDir() + "fizz_splash_render/";
  boot.frames = 3;
  ASSERT_TRUE(offscreen::bootGame(boot));
  ASSERT_NE(dynamic_cast<SplashLayer*>(Director::shared().getRunningScene()->getChildren().at(0)), nullptr)
      << "still on the splash";
  Image* shot = Director::shared().getRenderer()->readFramebuffer();
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->getHeight(), kHeight);

  // Rows follow each other with four bytes per pixel: in an image 540 wide, pixel (2, 1) starts at
  // byte (540 + 2) * 4 = 2168.
  auto px = [](const Image* image, int x, int y) {
    return &image->getPixels()[(static_cast<size_t>(y) * image->getWidth() + x) * 4];
  };
  int blackInBars = 0, barSamples = 0;
  // Rows 0, 10, 19, 980 and 999 include the inner edge of both bars, so a picture even one row too
  // tall shows up.
  for (int y : {0, kBorder / 2, kBorder - 1, kHeight - kBorder, kHeight - 1}) {
    for (int x = 0; x < kWidth; x += 9) {
      const uint8_t* p = px(shot, x, y);
      blackInBars += p[0] + p[1] + p[2] == 0;
      ++barSamples;
    }
  }
  EXPECT_EQ(blackInBars, barSamples) << "the bars above and below are black";

  // The design area shows the art at 0.75, sampled on a grid.
  double totalDifference = 0;
  int samples = 0, black = 0;
  for (int y = kBorder; y < kHeight - kBorder; y += 13) {
    for (int x = 0; x < kWidth; x += 11) {
      const uint8_t* seen = px(shot, x, y);
      // Maps the screen pixel back to the art: screen row 33 is (33 - 20) / 0.75 = 17.3, so row
      // 17. The last samples, x = 539 and y = 969, give 718 and 1265, still inside 720x1280.
      const uint8_t* want = px(expected, static_cast<int>(x / 0.75f), static_cast<int>((y - kBorder) / 0.75f));
      for (int c = 0; c < 3; ++c) totalDifference += std::abs(seen[c] - want[c]);
      black += seen[0] + seen[1] + seen[2] == 0;
      ++samples;
    }
  }
  EXPECT_EQ(black, 0) << "no hole in the design area";
  // This is the mean difference per colour channel, out of 255. The margin of 10 absorbs the
  // blending that scaling brings, which an exact comparison would not.
  EXPECT_LT(totalDifference / (samples * 3), 10.0) << "the design area shows the splash art, the right way up";
  expected->release();
  AudioEngine::setShared(nullptr);
}

}  // namespace
