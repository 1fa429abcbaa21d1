// The dialog's and the fish counter's sizes on the 720 x 1280 profile.
#include "DataSource.h"
#include "GameUser.h"
#include "LabelSpriteFrame.h"
#include "MagicFishLabel.h"
#include "ResolutionHelper.h"
#include "ZVAlertLayer.h"
#include "core/Application.h"
#include "core/Director.h"
#include "nodes/Label.h"
#include "nodes/LayerColor.h"
#include "nodes/MenuItemSprite.h"
#include "nodes/Scene.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrameCache.h"
#include "support/ScenarioHarness.h"

using namespace engine;

namespace {

// Checks the sizes that the dialog and the fish counter take on the large screen profile. The
// harness is built at 720 x 1280, and SetUp stops a test at once if the resolution helper has
// chosen another profile, since the expected numbers hold for this one alone. Each test then
// builds one object and compares its parts with sizes derived from its own pictures.
class LargeProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::setCurrentLanguage(kLanguageEnglish);
    SpriteFrameCache::shared().addSpriteFramesWithFile("Normal/ScoreNumber.plist", "Normal/ScoreNumber.png");
    SpriteFrameCache::shared().addSpriteFramesWithFile("MainMenu/MainMenu.plist");
    ASSERT_EQ(ResolutionHelper::sharedResolutionHelper()->getCurrentResolutionType(), kResolution720x1280);
  }
  void TearDown() override { Application::clearCurrentLanguage(); }

  ScenarioHarness harness{720, 1280, "labels720"};
  Application app;
};

TEST_F(LargeProfileTest, DialogUsesTheLargeSizes) {
  ZVAlertLayer* alert = ZVAlertLayer::create("Quit?");
  ASSERT_NE(alert, nullptr);
  harness.runWithNode(alert);
  const Size bs = alert->getBackground()->getContentSize();
  ASSERT_GT(bs.width, 0);
  Label* message = alert->getMessageLabel();
  EXPECT_FLOAT_EQ(message->getFontSize(), 32);
  const float buttonsTop = 100 + alert->getCancelItem()->getContentSize().height / 2;
  // The text box fills what is left between a top margin of 56 and a gap of 15 above the buttons.
  // With a background 400 high and buttons 60 high, buttonsTop is 130 and the box is 400 - 56 -
  // 130 - 15 = 199 high.
  EXPECT_EQ(message->getDimensions(), Size(405, bs.height - 56 - buttonsTop - 15));
  EXPECT_EQ(message->getPosition(), Point(bs.width / 2, bs.height - 56));
  EXPECT_EQ(alert->getCancelItem()->getPosition(), Point(bs.width / 2 - 120, 100));
  EXPECT_EQ(alert->getDoneItem()->getPosition(), Point(bs.width / 2 + 120, 100));
  EXPECT_EQ(alert->getShadow()->getContentSize(), Director::shared().getWinSize());
}

TEST_F(LargeProfileTest, FishCounterUsesTheLargeScales) {
  DataSource::sharedDataSource()->getGameUser()->setMagicStarNumber(42);
  MagicFishLabel* fish = MagicFishLabel::create();
  ASSERT_NE(fish, nullptr);
  EXPECT_FLOAT_EQ(fish->getPicture()->getScale(), 1.0f);
  EXPECT_FLOAT_EQ(fish->getNumber()->getScale(), 0.44f);
  const Size ps = fish->getPicture()->getContentSize();
  // 42 is below 100, so the picture leads; at scale 1.0 its width enters the sum unscaled,
  // followed by the gap of 2.
  EXPECT_EQ(fish->getNumber()->getPosition(), Point(ps.width + 2, ps.height / 2));
}

}  // namespace
