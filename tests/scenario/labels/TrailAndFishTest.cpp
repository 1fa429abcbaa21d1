// Stage-clear trails (copies, their look and fading, nodes without a parent) and the magic-fish counter.
#include <string>
#include <vector>

#include "DataSource.h"
#include "GameUser.h"
#include "LabelSpriteFrame.h"
#include "LabelsFixture.h"
#include "MagicFishLabel.h"
#include "StageClearMove.h"
#include "StageClearScale.h"
#include "actions/IntervalActions.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "nodes/Sprite.h"
#include "resources/TextureCache.h"

using namespace engine;

namespace labels_test {
namespace {

class TrailTest : public LabelsFixture {
 protected:
  void SetUp() override {
    LabelsFixture::SetUp();
    banner = Sprite::createWithSpriteFrameName("Game/StageClear_En.png");
    banner->setAnchorPoint(Point(0.5f, 0.4f));
    parent = Node::create();
    parent->addChild(banner, 5);
    harness.runWithNode(parent);
  }

  // Copies added to the parent since the last call (marked by tag: freed copies' addresses come back).
  std::vector<Sprite*> newCopies() {
    std::vector<Sprite*> out;
    for (Node* child : parent->getChildren()) {
      if (child == banner || child->getTag() == kSeen) continue;
      child->setTag(kSeen);
      out.push_back(dynamic_cast<Sprite*>(child));
    }
    return out;
  }

  void expectCopyOfBanner(Sprite* copy) {
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isFrameDisplayed(SpriteFrameCache::shared().spriteFrameByName("Game/StageClear_En.png")));
    EXPECT_EQ(copy->getZOrder(), 0);
    EXPECT_EQ(copy->getAnchorPoint(), banner->getAnchorPoint());
    EXPECT_EQ(copy->getPosition(), banner->getPosition());
    EXPECT_FLOAT_EQ(copy->getScaleX(), banner->getScaleX());
    EXPECT_FLOAT_EQ(copy->getScaleY(), banner->getScaleY());
    EXPECT_EQ(copy->getOpacity(), banner->getOpacity());
  }

  Sprite* banner = nullptr;
  Node* parent = nullptr;
  static constexpr int kSeen = 4242;
};

// The trail timer adds the progress, not the time: at 0.4 s a copy drops on every frame after the first few.
TEST_F(TrailTest, ScaleDropsACopyOnEveryFrameAfterTheFirstFew) {
  banner->setScale(3);
  banner->setPosition(Point(240, 400));
  banner->runAction(StageClearScale::create(0.4f, 1));
  for (int frame = 1; frame <= 24; ++frame) {
    SCOPED_TRACE(frame);
    harness.frame();
    std::vector<Sprite*> copies = newCopies();
    if (frame == 1) {
      EXPECT_TRUE(copies.empty());
    }
    if (frame >= 4) {
      ASSERT_EQ(copies.size(), 1u);
      expectCopyOfBanner(copies[0]);
    }
  }
  EXPECT_FLOAT_EQ(banner->getScale(), 1);
  EXPECT_EQ(banner->numberOfRunningActions(), 0u);
  // Each copy fades out in 0.2 s and removes itself.
  harness.advance(0.25f);
  EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(TrailTest, MoveCopiesKeepTheOpacityTheBannerHadWhenDropped) {
  banner->setPosition(Point(300, 400));
  // Another move at the same time adds up with the trail move (it steps first, so copies see both).
  banner->runAction(MoveBy::create(0.3f, Point(0, 50)));
  banner->runAction(StageClearMove::create(0.3f, Point(100, 200)));
  std::vector<uint8_t> dropped;
  for (int frame = 1; frame <= 18; ++frame) {
    banner->setOpacity(static_cast<uint8_t>(14 * frame));  // fading in while moving
    harness.frame();
    for (Sprite* copy : newCopies()) {
      SCOPED_TRACE(frame);
      expectCopyOfBanner(copy);
      dropped.push_back(copy->getOpacity());
    }
  }
  ASSERT_GE(dropped.size(), 10u);
  for (size_t i = 1; i < dropped.size(); ++i) EXPECT_GT(dropped[i], dropped[i - 1]);
  // Two moves add up step by step, so the end is exact only up to rounding (FMA contraction on some CPUs).
  EXPECT_NEAR(banner->getPositionX(), 100, 1e-3);
  EXPECT_NEAR(banner->getPositionY(), 250, 1e-3);

  // A copy fades from its own opacity to nothing.
  Sprite* last = nullptr;
  for (Node* child : parent->getChildren())
    if (child != banner) last = static_cast<Sprite*>(child);
  ASSERT_NE(last, nullptr);
  last->retain();
  harness.advance(0.1f);
  EXPECT_LT(last->getOpacity(), dropped.back());
  EXPECT_GT(last->getOpacity(), 0);
  harness.advance(0.15f);
  EXPECT_EQ(last->getParent(), nullptr);
  last->release();
}

TEST_F(TrailTest, NodeWithoutAParentStillScalesAndMovesButDropsNothing) {
  // Detached: stepped by hand, as the action manager pauses nodes that are not running.
  Sprite* loose = Sprite::createWithSpriteFrameName("Game/StageClear_En.png");
  StageClearScale* scale = StageClearScale::create(0.3f, 2);
  StageClearMove* move = StageClearMove::create(0.3f, Point(50, 60));
  scale->startWithTarget(loose);
  move->startWithTarget(loose);
  for (float t : {0.25f, 0.5f, 0.75f, 1.0f}) {
    scale->update(t);
    move->update(t);
  }
  EXPECT_FLOAT_EQ(loose->getScale(), 2);
  EXPECT_NEAR(loose->getPositionX(), 50, 1e-3);
  EXPECT_NEAR(loose->getPositionY(), 60, 1e-3);
  EXPECT_EQ(loose->getChildrenCount(), 0u);

  // The running scene has no parent either.
  Scene* scene = dynamic_cast<Scene*>(parent->getParent());
  ASSERT_NE(scene, nullptr);
  const size_t before = scene->getChildrenCount();
  scene->runAction(StageClearScale::create(0.3f, 0.5f));
  harness.advance(0.4f);
  EXPECT_FLOAT_EQ(scene->getScale(), 0.5f);
  EXPECT_EQ(scene->getChildrenCount(), before);

  // Never started: no node to work on.
  StageClearMove::create(0.3f, Point())->update(0.5f);
  StageClearScale::create(0.3f, 1)->update(0.5f);
  StageClearMove::removeSender(nullptr);
}

TEST_F(TrailTest, ChineseCopiesShowTheChinesePicture) {
  Application::setCurrentLanguage(kLanguageChinese);
  banner->runAction(StageClearMove::create(0.3f, Point(10, 10)));
  harness.advance(0.3f);
  std::vector<Sprite*> copies = newCopies();
  ASSERT_FALSE(copies.empty());
  EXPECT_TRUE(copies[0]->isFrameDisplayed(SpriteFrameCache::shared().spriteFrameByName("Game/StageClear_Zh.png")));
}

class MagicFishTest : public LabelsFixture {
 protected:
  GameUser* user() { return DataSource::sharedDataSource()->getGameUser(); }
};

// Below 100 the picture leads and the number follows it; from 100 on the number stands alone.
TEST_F(MagicFishTest, PictureShowsOnlyBelowAHundredFish) {
  const struct {
    int fish;
    bool picture;
  } cases[] = {{99, true}, {100, false}, {0, true}, {12345, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fish);
    user()->setMagicStarNumber(c.fish);
    MagicFishLabel* fish = MagicFishLabel::create();
    ASSERT_NE(fish, nullptr);
    Sprite* picture = fish->getPicture();
    LabelSpriteFrame* number = fish->getNumber();
    const Size ps = picture->getContentSize();
    ASSERT_GT(ps.width, 0);
    EXPECT_EQ(picture->isVisible(), c.picture);
    EXPECT_EQ(picture->getAnchorPoint(), Point(0, 0.5f));
    EXPECT_EQ(picture->getPosition(), Point(0, ps.height / 2));
    EXPECT_FLOAT_EQ(picture->getScale(), 1.1f);
    EXPECT_EQ(number->getString(), std::to_string(c.fish));
    EXPECT_EQ(number->getFramePrefix(), "TopNumber/");
    EXPECT_FLOAT_EQ(number->getScale(), 0.5f);
    EXPECT_EQ(number->getAnchorPoint(), Point(0, 0.5f));
    const float numberWidth = number->getContentSize().width * 0.5f;
    ASSERT_GT(numberWidth, 0);
    if (c.picture) {
      EXPECT_EQ(number->getPosition(), Point(ps.width * 1.1f + 2, ps.height / 2));
      EXPECT_EQ(fish->getContentSize(), Size(ps.width * 1.1f + 2 + numberWidth, ps.height));
    } else {
      EXPECT_EQ(number->getPosition(), Point(0, ps.height / 2));
      EXPECT_EQ(fish->getContentSize(), Size(numberWidth, ps.height));
    }
  }
}

TEST_F(MagicFishTest, ReloadFollowsTheCountAcrossAHundred) {
  user()->setMagicStarNumber(99);
  MagicFishLabel* fish = MagicFishLabel::create();
  const Size withPicture = fish->getContentSize();
  user()->setMagicStarNumber(100);
  fish->reloadData();
  EXPECT_FALSE(fish->getPicture()->isVisible());
  EXPECT_EQ(fish->getNumber()->getString(), "100");
  EXPECT_EQ(fish->getNumber()->getPositionX(), 0);
  EXPECT_LT(fish->getContentSize().width, withPicture.width);
  user()->setMagicStarNumber(7);
  fish->reloadData();
  EXPECT_TRUE(fish->getPicture()->isVisible());
  EXPECT_EQ(fish->getNumber()->getString(), "7");
  EXPECT_GT(fish->getNumber()->getPositionX(), fish->getPicture()->getContentSize().width);
}

TEST_F(MagicFishTest, PictureFollowsTheLanguage) {
  for (LanguageType language : {kLanguageEnglish, kLanguageChinese}) {
    Application::setCurrentLanguage(language);
    MagicFishLabel* fish = MagicFishLabel::create();
    const char* file = language == kLanguageChinese ? "Game/MagicFish_Zh.png" : "Game/MagicFish_En.png";
    EXPECT_EQ(fish->getPicture()->getTexture(), TextureCache::shared().addImage(file)) << file;
  }
}

}  // namespace
}  // namespace labels_test
