// A test suite that draws in one offscreen window of 540x960 pixels (the 480x800 design shown whole at
// 1.125, 30 rows above and below): opened before the suite's first test, closed after its last, made
// current for each test; a test is skipped where no GLES2 context can be made. A picture of the window
// is kept for reading pixel by pixel.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "backends/sdl/SdlWindow.h"
#include "resources/Image.h"
#include "support/OffscreenWindow.h"

namespace render_test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

class OffscreenSuite : public ::testing::Test {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  static void SetUpTestSuite() { window_ = offscreen::openWindow(kWidth, kHeight).release(); }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }

  // Suites that set up more call this first and stop when IsSkipped().
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no GLES2 context can be created on this machine";
    window_->makeCurrent();
  }

  // Keeps a picture of the whole window for pixel().
  void keep(engine::Image* picture) {
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->getWidth(), kWidth);
    ASSERT_EQ(picture->getHeight(), kHeight);
    pixels_ = picture->getPixels();
  }
  // A pixel of the kept picture, counted from the top left.
  Rgb pixel(int x, int y) const {
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kWidth + x) * 4];
    return {p[0], p[1], p[2]};
  }

  static engine::SdlWindow* window_;
  std::vector<uint8_t> pixels_;
};

inline engine::SdlWindow* OffscreenSuite::window_ = nullptr;

}  // namespace render_test
