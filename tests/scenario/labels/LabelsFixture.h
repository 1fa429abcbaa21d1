// The engine booted headless at 480x800 with the digit, game and menu sheets loaded, English texts,
// and helpers that make digit frames of chosen widths on a label's own sheet.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/Application.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"
#include "resources/Texture2D.h"
#include "support/ScenarioHarness.h"

namespace labels_test {

class LabelsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::setCurrentLanguage(engine::kLanguageEnglish);
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    cache.addSpriteFramesWithFile("Normal/ScoreNumber.plist", "Normal/ScoreNumber.png");
    cache.addSpriteFramesWithFile("Game/Game.plist");
    cache.addSpriteFramesWithFile("MainMenu/MainMenu.plist");
    ASSERT_NE(cache.spriteFrameByName("ScoreNumber/1.png"), nullptr) << "content not built";
  }
  void TearDown() override { engine::Application::clearCurrentLanguage(); }

  // Registers "Test/<c>.png" as a w x h pixel frame of texture; returns its size in points.
  static engine::Size makeFrame(engine::Texture2D* texture, const std::string& c, float w, float h) {
    engine::SpriteFrame* frame =
        engine::SpriteFrame::create(texture, engine::Rect(0, 0, w, h), false, engine::Point(), engine::Size(w, h));
    engine::SpriteFrameCache::shared().addSpriteFrame(frame, "Test/" + c + ".png");
    return engine::Sprite::createWithSpriteFrame(frame)->getContentSize();
  }

  ScenarioHarness harness{480, 800, "labels"};
  engine::Application app;
};

}  // namespace labels_test
