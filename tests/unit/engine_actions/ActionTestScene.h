// Fixture for action and particle tests: a running scene on the real director, stepped at 1/60 s.
#pragma once
#include <gtest/gtest.h>

#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "core/Director.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "support/FixedStep.h"

class ActionTestScene : public ::testing::Test, public FixedStep {
 public:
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
  engine::ActionManager* actionManager() { return engine::Director::shared().getActionManager(); }

  engine::Scene* scene_ = nullptr;
};
