// A test fixture for offscreen pictures of real scenes: an offscreen SDL window with a GLES2 context, the shared view
// at its size with the 480x800 design, the director drawing through the GLES2 renderer.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "backends/sdl/SdlWindow.h"
#include "base/AutoreleasePool.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "nodes/Scene.h"
#include "render/gles/Gles2Renderer.h"
#include "resources/Image.h"
#include "support/OffscreenWindow.h"

namespace render_test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

class RenderScene : public ::testing::Test {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  static void SetUpTestSuite() { window_ = offscreen::openWindow(kWidth, kHeight).release(); }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }

  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no GLES2 context can be created on this machine";
    window_->makeCurrent();
    engine::GLView* view = engine::GLView::shared();
    view->setFrameSize(kWidth, kHeight);
    view->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::ShowAll);
    engine::Director::shared().setView(view);
    engine::Director::shared().setRenderer(engine::Gles2Renderer::createForCurrentContext());
    ASSERT_STREQ(engine::Director::shared().getRenderer()->name(), "gles2");
  }
  void TearDown() override {
    if (!window_) return;
    engine::Director::shared().reset();
    engine::Director::shared().setRenderer(nullptr);
    engine::AutoreleasePool::current().drain();
  }

  // Runs the scene for some frames at 1/60 s and keeps the last picture.
  void show(engine::Scene* scene, int frames = 2) {
    engine::Director::shared().runWithScene(scene);
    for (int i = 0; i < frames; ++i) engine::Director::shared().mainLoop(1.0f / 60.0f);
    capture();
  }
  void capture() {
    engine::Image* image = engine::Director::shared().getRenderer()->readFramebuffer();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), kWidth);
    pixels_ = image->getPixels();
  }
  Rgb pixel(int x, int y) const {
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kWidth + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // The pixel showing design point (x, y): the design area is 540x900 at 1.125, 30 rows from the top.
  Rgb at(float x, float y) const {
    return pixel(static_cast<int>(x * 1.125f), static_cast<int>(kHeight - 30 - y * 1.125f));
  }
  // Share of the pixels in a design rectangle that are close to a colour.
  double shareNear(float x0, float y0, float x1, float y1, Rgb c, int tolerance = 16) const {
    int near = 0, total = 0;
    for (float y = y0; y < y1; y += 2) {
      for (float x = x0; x < x1; x += 2) {
        const Rgb p = at(x, y);
        ++total;
        near +=
            std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
      }
    }
    return total ? static_cast<double>(near) / total : 0;
  }

  static engine::SdlWindow* window_;
  std::vector<uint8_t> pixels_;
};

inline engine::SdlWindow* RenderScene::window_ = nullptr;

inline void expectNear(Rgb actual, Rgb expected, const std::string& where, int tolerance = 4) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

}  // namespace render_test
