// Offscreen pictures of a game in progress at 480x800 and 720x1280, in English and Chinese: the board
// cells show cats of their kinds, the score, stage and target digits are drawn, the buttons sit
// where the profile puts them. Pictures go to pictures/ under the build folder.
//
// The screen profile is chosen once per process, so every picture is taken in a child process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DataSource.h"
#include "GameData.h"
#include "GameLayer.h"
#include "GameUser.h"
#include "LabelSpriteFrame.h"
#include "MagicFishLabel.h"
#include "MagicStarLayer.h"
#include "ResolutionHelper.h"
#include "ScoreLabel.h"
#include "StarData.h"
#include "StarLayer.h"
#include "backends/sdl/SdlWindow.h"
#include "base/RefString.h"
#include "core/Application.h"
#include "core/Director.h"
#include "nodes/Label.h"
#include "nodes/Menu.h"
#include "nodes/MenuItemToggle.h"
#include "nodes/Scene.h"
#include "nodes/Sprite.h"
#include "render/gles/Gles2Renderer.h"
#include "resources/Image.h"
#include "support/ChildCheck.h"
#include "support/OffscreenGame.h"
#include "support/OffscreenWindow.h"

using namespace engine;

namespace {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

double distance(const Rgb& a, const Rgb& b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

class Picture {
 public:
  explicit Picture(Image* image) : image_(image) { image_->retain(); }
  ~Picture() { image_->release(); }
  Rgb at(int x, int y) const {
    const int w = image_->getWidth(), h = image_->getHeight();
    x = std::max(0, std::min(w - 1, x));
    y = std::max(0, std::min(h - 1, y));
    const uint8_t* p = &image_->getPixels()[(static_cast<size_t>(y) * w + x) * 4];
    return {static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])};
  }
  // Design point (y up) to picture row (top first); the design area fills the frame at scale 1.
  Rgb design(float x, float y) const { return at(static_cast<int>(x), image_->getHeight() - 1 - static_cast<int>(y)); }
  Rgb mean(const Rect& r) const {
    Rgb sum;
    int n = 0;
    for (float y = r.origin.y; y < r.origin.y + r.size.height; y += 1) {
      for (float x = r.origin.x; x < r.origin.x + r.size.width; x += 1) {
        Rgb p = design(x, y);
        sum.r += p.r, sum.g += p.g, sum.b += p.b;
        ++n;
      }
    }
    if (n) sum.r /= n, sum.g /= n, sum.b /= n;
    return sum;
  }
  // Share of the pixels in a rectangle farther than limit from a colour.
  double shareAway(const Rect& r, const Rgb& from, double limit) const {
    int away = 0, n = 0;
    for (float y = r.origin.y; y < r.origin.y + r.size.height; y += 1) {
      for (float x = r.origin.x; x < r.origin.x + r.size.width; x += 1) {
        away += distance(design(x, y), from) > limit;
        ++n;
      }
    }
    return n ? static_cast<double>(away) / n : 0;
  }
  bool save(const std::string& path) const { return image_->saveToPNG(path); }

 private:
  Image* image_;
};

Rect worldBox(Node* node) {
  const Size s = node->getContentSize();
  Point a = node->convertToWorldSpace(Point(0, 0));
  Point b = node->convertToWorldSpace(Point(s.width, s.height));
  return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

struct Profile {
  int width, height;
  ResolutionType type;
  // Expected button places in the menu: sound, quit, magic star.
  Point sound, quit, magic;
};

const Profile kProfiles[] = {
    {480, 800, kResolution480x800, Point(75, 0), Point(25, 0), Point(470, -20)},
    {720, 1280, kResolution720x1280, Point(130, 0), Point(50, 0), Point(680, -40)},
};

// Everything happens in this (child) process: boot, play to the board, take and check the picture.
void checkPicture(const Profile& profile, bool chinese) {
  const std::string name = std::string("gamescene_") + std::to_string(profile.width) + "x" +
                           std::to_string(profile.height) + (chinese ? "_zh" : "_en");
  Application::setCurrentLanguage(chinese ? kLanguageChinese : kLanguageEnglish);
  offscreen::GameBoot boot;
  boot.width = profile.width;
  boot.height = profile.height;
  boot.dataDir = testing::TempDir() + name + "/";
  boot.freshSettings = true;
  boot.drawNow = false;  // play runs undrawn; the last frames draw through GLES2
  boot.frames = 40;
  ASSERT_TRUE(offscreen::bootGame(boot));
  ASSERT_EQ(ResolutionHelper::sharedResolutionHelper()->getCurrentResolutionType(), profile.type);

  GameUser* user = DataSource::sharedDataSource()->getGameUser();
  user->setHighScore(98765);
  GameData* game = new GameData();
  game->setScore(4321);
  game->setStage(3);
  game->setIsStageCleared(true);  // the stage-clear picture rests in the score panel from the start
  user->setCurrentGame(game);
  game->release();
  Director::shared().replaceScene(GameLayer::scene());
  Director::shared().mainLoop(1.0f / 60.0f);
  GameLayer* layer = dynamic_cast<GameLayer*>(Director::shared().getRunningScene()->getChildren().at(0));
  ASSERT_NE(layer, nullptr);

  // The buttons where the profile puts them, on the score row.
  const float row = layer->getScoreBackground()->getPositionY();
  EXPECT_EQ(layer->getSoundToggle()->getPosition(), Point(profile.sound.x, row));
  EXPECT_EQ(layer->getMagicStarItem()->getPosition(), profile.magic);
  bool quitPlaced = false;
  for (Node* child : layer->getMenu()->getChildren()) quitPlaced |= child->getPosition() == Point(profile.quit.x, row);
  EXPECT_TRUE(quitPlaced);

  // Play time passes without drawing; the last frames draw through GLES2.
  for (int i = 0; i < 60 * 12 && layer->getStarLayer()->getIsLock(); ++i) Director::shared().mainLoop(1.0f / 60.0f);
  ASSERT_FALSE(layer->getStarLayer()->getIsLock()) << "the board is in play";
  for (int i = 0; i < 60; ++i) Director::shared().mainLoop(1.0f / 60.0f);
  std::unique_ptr<Renderer> renderer = Gles2Renderer::createForCurrentContext();
  ASSERT_NE(renderer, nullptr);
  Director::shared().setRenderer(std::move(renderer));
  for (int i = 0; i < 2; ++i) Director::shared().mainLoop(1.0f / 60.0f);
  Image* shot = Director::shared().getRenderer()->readFramebuffer();
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->getWidth(), profile.width);
  Picture picture(shot);
  mkdir("pictures", 0755);
  EXPECT_TRUE(picture.save("pictures/" + name + ".png"));

  // Cats: the middle of every cell, averaged per kind; each cell is nearest to its own kind's colour
  // and the kinds differ clearly.
  StarLayer* board = layer->getStarLayer();
  const float cell = game->getCellSize();
  std::array<Rgb, 6> sum{};
  std::array<int, 6> count{};
  std::vector<std::pair<int, Rgb>> cells;
  for (int x = 0; x < 10; ++x) {
    for (int y = 0; y < 10; ++y) {
      StarData* star = game->starDataWithPos(x, y);
      ASSERT_NE(star, nullptr);
      const Point c = board->convertToWorldSpace(board->positionWithPos(x, y));
      const Rgb m = picture.mean(Rect(c.x - cell * 0.2f, c.y - cell * 0.2f, cell * 0.4f, cell * 0.4f));
      const int kind = star->getStarValue();
      sum[kind].r += m.r, sum[kind].g += m.g, sum[kind].b += m.b;
      ++count[kind];
      cells.push_back({kind, m});
    }
  }
  std::array<Rgb, 6> mean{};
  for (int k = 1; k <= 5; ++k) {
    ASSERT_GT(count[k], 0) << "kind " << k;
    mean[k] = {sum[k].r / count[k], sum[k].g / count[k], sum[k].b / count[k]};
  }
  for (int a = 1; a <= 5; ++a)
    for (int b = a + 1; b <= 5; ++b) {
      EXPECT_GT(distance(mean[a], mean[b]), 25) << "kinds " << a << " and " << b;
    }
  int right = 0;
  for (const auto& [kind, colour] : cells) {
    int nearest = 1;
    for (int k = 2; k <= 5; ++k)
      if (distance(colour, mean[k]) < distance(colour, mean[nearest])) nearest = k;
    right += nearest == kind;
  }
  EXPECT_GE(right, 98) << "cells showing a cat of their own kind";

  // Digits: every character sprite of the score, stage, target and high-score labels has ink that
  // stands out from the panel colour just left of the label.
  struct Digits {
    LabelSpriteFrame* label;
    std::string text;
  } labels[] = {{layer->getScoreLabel(), "4321"},
                {layer->getStageLabel(), "3"},
                {layer->getTargetLabel(), std::to_string(GameData::targetScoreForStage(3))},
                {layer->getHighScoreLabel(), "98765"}};
  const Rect scorePanel = worldBox(layer->getScoreBackground());
  for (const Digits& d : labels) {
    ASSERT_NE(d.label, nullptr);
    EXPECT_EQ(std::string(d.label->getString()), d.text);
    const Rect box = worldBox(d.label);
    Rgb panel =
        d.label == layer->getScoreLabel()
            ? picture.mean(Rect(scorePanel.origin.x + 12, scorePanel.origin.y + scorePanel.size.height / 2 - 2, 8, 4))
            : picture.mean(Rect(box.origin.x - 1, box.origin.y + box.size.height / 2 - 2, 1, 4));
    for (size_t i = 0; i < d.text.size(); ++i) {
      Node* digit = d.label->getChildByTag(static_cast<int>(i));
      ASSERT_NE(digit, nullptr) << d.text << " character " << i;
      EXPECT_GT(picture.shareAway(worldBox(digit), panel, 60), 0.08) << d.text << " character " << i << " is drawn";
    }
  }

  // The resting stage-clear picture sits inside the score panel, right of the score's digits.
  ASSERT_NE(layer->getStageClearSprite(), nullptr);
  const Rect cleared = worldBox(layer->getStageClearSprite());
  EXPECT_FALSE(cleared.intersectsRect(worldBox(layer->getScoreLabel()))) << "stage-clear picture off the score";
  EXPECT_LT(cleared.origin.x + cleared.size.width, scorePanel.origin.x + scorePanel.size.width + 8)
      << "stage-clear picture ends at the score panel's right end";

  // The fish counter hangs in the visible part of its sign, clear of the magic-star button drawn over it.
  const Rect fish = worldBox(layer->getMagicFishLabel());
  EXPECT_LE(fish.origin.y + fish.size.height, profile.height + 0.5f) << "fish counter below the top edge";
  EXPECT_FALSE(worldBox(layer->getMagicFishLabel()->getNumber()).intersectsRect(worldBox(layer->getMagicStarItem())))
      << "fish number not under the magic-star button";

  // The picker: its counter on screen too, and its two white text lines stand out from the panel.
  MagicStarLayer* picker = MagicStarLayer::create();
  ASSERT_NE(picker, nullptr);
  picker->showInNode(layer, Point(0, profile.height - picker->getContentSize().height));
  for (int i = 0; i < 40; ++i) Director::shared().mainLoop(1.0f / 60.0f);
  Image* pickerShot = Director::shared().getRenderer()->readFramebuffer();
  ASSERT_NE(pickerShot, nullptr);
  Picture withPicker(pickerShot);
  EXPECT_TRUE(withPicker.save("pictures/" + name + "_picker.png"));
  const Rect pickerFish = worldBox(picker->getMagicFishLabel());
  EXPECT_LE(pickerFish.origin.y + pickerFish.size.height, profile.height + 0.5f) << "picker's fish counter on screen";
  const Rect panelBox = worldBox(picker);
  const Rgb panel = withPicker.mean(Rect(panelBox.origin.x + 30, panelBox.origin.y + 8, 8, 4));
  int lines = 0;
  for (Node* child : picker->getChildren()) {
    if (!dynamic_cast<Label*>(child)) continue;
    ++lines;
    EXPECT_GT(withPicker.shareAway(worldBox(child), panel, 100), 0.05) << "picker text line " << lines << " reads";
  }
  EXPECT_EQ(lines, 2);
}

// False when no GLES2 context can be made here.
bool takeAndCheckPicture(const Profile& profile, bool chinese) {
  std::unique_ptr<SdlWindow> window = offscreen::openWindow(profile.width, profile.height);
  if (!window) return false;
  checkPicture(profile, chinese);
  return true;
}

class GameSceneRender : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(GameSceneRender, BoardCatsAndDigitsAreOnThePicture) {
  struct stat info;
  ASSERT_EQ(stat("Resources/480800/Game/Game.plist", &info), 0) << "run from the build folder with the content built";
  const Profile& profile = kProfiles[std::get<0>(GetParam())];
  const bool chinese = std::get<1>(GetParam());
  offscreen::checkInChild([&] { return takeAndCheckPicture(profile, chinese); });
}

INSTANTIATE_TEST_SUITE_P(ProfilesAndLanguages, GameSceneRender,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Bool()), [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "720x1280" : "480x800") +
                                  (std::get<1>(info.param) ? "_Chinese" : "_English");
                         });

}  // namespace
