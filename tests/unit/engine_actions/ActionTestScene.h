// Fixture for action and particle tests: a running scene on the real director, stepped at 1/60 s.
#pragma once
#include <gtest/gtest.h>

#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "core/Director.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"

class ActionTestScene : public ::testing::Test {
 public:
  static constexpr float kStep = 1.0f / 60.0f;

  void SetUp() override {
    engine::Director::shared().reset();
    scene_ = engine::Scene::create();
    engine::Director::shared().runWithScene(scene_);
    frame();  // the scene is entered and running before any test action starts
  }
  void TearDown() override {
    engine::Director::shared().reset();
    engine::AutoreleasePool::current().drain();
  }

 public:
  engine::Node* addNode() {
    engine::Node* node = engine::Node::create();
    scene_->addChild(node);
    return node;
  }
  void frame() { engine::Director::shared().mainLoop(kStep); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }
  engine::ActionManager* actionManager() { return engine::Director::shared().getActionManager(); }

  engine::Scene* scene_ = nullptr;
};
