// A test fixture for offscreen pictures of real scenes: the suite's offscreen window, the shared view
// at its size with the 480x800 design, the director drawing through the GLES2 renderer.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/AutoreleasePool.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "nodes/Scene.h"
#include "render/gles/Gles2Renderer.h"
#include "resources/Image.h"
#include "support/OffscreenSuite.h"

namespace render_test {

class RenderScene : public OffscreenSuite {
 protected:
  void SetUp() override {
    OffscreenSuite::SetUp();
    if (IsSkipped()) return;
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
  void capture() { keep(engine::Director::shared().getRenderer()->readFramebuffer()); }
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
};

inline void expectNear(Rgb actual, Rgb expected, const std::string& where, int tolerance = 4) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

}  // namespace render_test
