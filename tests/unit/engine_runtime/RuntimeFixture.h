// Shared test fixture: a fresh director with a 480x800 view and a renderer that records every quad.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/AutoreleasePool.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "nodes/Scene.h"
#include "render/Renderer.h"
#include "support/FixedStep.h"

namespace runtime_test {

// Keeps the quads of the last frame, in the order they arrived.
class RecordingRenderer : public engine::Renderer {
 public:
  struct Entry {
    engine::Texture2D* texture;
    engine::Quad quad;
    engine::BlendFunc blend;
  };
  const char* name() const override { return "recording"; }
  void beginFrame(const engine::FrameInfo& frame) override {
    frame_ = frame;
    entries.clear();
    quads_ = drawCalls_ = 0;
  }
  void drawQuads(engine::Texture2D* texture, const engine::Quad* quads, size_t count,
                 const engine::BlendFunc& blend) override {
    for (size_t i = 0; i < count; ++i) entries.push_back(Entry{texture, quads[i], blend});
    quads_ += count;
    ++drawCalls_;
  }
  void endFrame() override {}
  const engine::FrameInfo& frame() const { return frame_; }

  std::vector<Entry> entries;

 private:
  engine::FrameInfo frame_;
};

class RuntimeTest : public ::testing::Test, public FixedStep {
 public:
  void SetUp() override {
    engine::Director& director = engine::Director::shared();
    director.reset();
    view()->setFrameSize(480, 800);
    view()->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::ShowAll);
    auto recording = std::make_unique<RecordingRenderer>();
    renderer_ = recording.get();
    director.setRenderer(std::move(recording));
  }
  void TearDown() override {
    engine::Director::shared().reset();
    engine::Director::shared().setRenderer(nullptr);
    engine::AutoreleasePool::current().drain();
  }

  static engine::GLView* view() { return engine::GLView::shared(); }
  engine::Scene* runScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::Director::shared().runWithScene(scene);
    return scene;
  }
  // Touch helpers in view pixels (origin top-left).
  void touchDown(int id, float x, float y) { view()->handleTouchesBegin(1, &id, &x, &y); }
  void touchMove(int id, float x, float y) { view()->handleTouchesMove(1, &id, &x, &y); }
  void touchUp(int id, float x, float y) { view()->handleTouchesEnd(1, &id, &x, &y); }
  // A tap at a design point with the 480x800 view (pixels equal points, y flipped).
  void tap(float x, float y) {
    touchDown(1, x, 800 - y);
    frame();
    touchUp(1, x, 800 - y);
    frame();
  }

  RecordingRenderer* renderer_ = nullptr;
};

}  // namespace runtime_test
