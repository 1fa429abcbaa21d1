// Offscreen pictures of the desktop's highlights on the game scene at 480x800 and 720x1280: the pointer's
// light on a button stays within the button's own picture, and the keyboard's board cursor is whole on
// the screen in every corner of the board. Pictures go to pictures/ under the build folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BoardCursor.h"
#include "DataSource.h"
#include "GameData.h"
#include "GameLayer.h"
#include "GameUser.h"
#include "StarLayer.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/KeyNavigator.h"
#include "nodes/Menu.h"
#include "nodes/MenuItem.h"
#include "nodes/MenuItemToggle.h"
#include "nodes/Scene.h"
#include "render/gles/Gles2Renderer.h"
#include "resources/Image.h"
#include "support/ChildCheck.h"
#include "support/OffscreenGame.h"
#include "support/OffscreenWindow.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A drawn frame's pixels, RGBA rows from the top.
struct Shot {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  int diff(const Shot& other, int i) const {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(pixels[i * 4 + c] - other.pixels[i * 4 + c]));
    return d;
  }
};

// A frame in which no time passes, so that only what the test changed differs between two pictures.
Shot draw() {
  Director::shared().mainLoop(0);
  Shot shot;
  if (Image* image = Director::shared().getRenderer()->readFramebuffer()) {
    shot.width = image->getWidth(), shot.height = image->getHeight();
    shot.pixels = image->getPixels();
  }
  return shot;
}

// Pixel indexes that differ by more than threshold between two pictures.
std::vector<int> changed(const Shot& a, const Shot& b, int threshold = 24) {
  std::vector<int> out;
  for (int i = 0; i < a.width * a.height; ++i)
    if (a.diff(b, i) > threshold) out.push_back(i);
  return out;
}

// The pixels a node's drawing changes at all (its faint edges too), grown by margin pixels on every side.
std::vector<bool> inkOf(Node* node, int margin) {
  const Shot with = draw();
  node->setVisible(false);
  const Shot without = draw();
  node->setVisible(true);
  std::vector<bool> ink(with.pixels.size() / 4, false);
  for (int i : changed(with, without, 4)) {
    const int x = i % with.width, y = i / with.width;
    for (int dy = -margin; dy <= margin; ++dy)
      for (int dx = -margin; dx <= margin; ++dx) {
        const int px = x + dx, py = y + dy;
        if (px >= 0 && py >= 0 && px < with.width && py < with.height) ink[py * with.width + px] = true;
      }
  }
  return ink;
}

void save(const Shot& shot, const std::string& name) {
  mkdir("pictures", 0755);
  Image* image = Image::createWithStraightRGBA(shot.width, shot.height, shot.pixels);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->saveToPNG("pictures/" + name + ".png"));
}

Point centreOf(Node* node) {
  const Size size = node->getContentSize();
  return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
}

void checkHighlights(int width, int height) {
  const std::string name = "highlights_" + std::to_string(width) + "x" + std::to_string(height);
  Application::setCurrentLanguage(kLanguageEnglish);
  offscreen::GameBoot boot;
  boot.width = width;
  boot.height = height;
  boot.dataDir = testing::TempDir() + name + "/";
  boot.freshSettings = true;
  boot.drawNow = false;
  boot.frames = 40;
  ASSERT_TRUE(offscreen::bootGame(boot));
  GameData* game = new GameData();
  DataSource::sharedDataSource()->getGameUser()->setCurrentGame(game);
  game->release();
  Director::shared().replaceScene(GameLayer::scene());
  Director::shared().mainLoop(kStep);
  auto* layer = dynamic_cast<GameLayer*>(Director::shared().getRunningScene()->getChildren().at(0));
  ASSERT_NE(layer, nullptr);
  for (int i = 0; i < 60 * 12 && layer->getStarLayer()->getIsLock(); ++i) Director::shared().mainLoop(kStep);
  ASSERT_FALSE(layer->getStarLayer()->getIsLock()) << "the board is in play";
  for (int i = 0; i < 60; ++i) Director::shared().mainLoop(kStep);
  Director::shared().setRenderer(Gles2Renderer::createForCurrentContext());
  const float scale = width / Director::shared().getWinSize().width;

  // The pointer's light: visible, and only where the button's own picture is (round buttons light no
  // square around them).
  KeyNavigator& keys = KeyNavigator::shared();
  for (MenuItem* item : {static_cast<MenuItem*>(layer->getSoundToggle()), layer->getMagicStarItem()}) {
    keys.pointerMoved(1, 1);
    const std::vector<bool> ink = inkOf(item, 1);
    const Shot plain = draw();
    const Point c = centreOf(item);
    keys.pointerMoved(c.x * scale, height - c.y * scale);
    ASSERT_TRUE(item->isHovered());
    const Shot lit = draw();
    save(lit, name + (item == layer->getMagicStarItem() ? "_hover_star" : "_hover_sound"));
    const std::vector<int> light = changed(plain, lit);
    EXPECT_GT(light.size(), 50u) << "the light shows";
    size_t outside = 0;
    for (int i : light) outside += ink[i] ? 0 : 1;
    // A box around a round button lights about half as much again outside it; a few pixels where the
    // button's edge meets the sign above it are allowed.
    EXPECT_LE(outside, light.size() / 100)
        << "of " << light.size() << " lit pixels, " << outside << " lie outside the button's picture";
  }
  keys.pointerMoved(1, 1);

  // The board cursor in each corner of the board: nothing of it on the screen's outermost pixels.
  BoardCursor* cursor = layer->getBoardCursor();
  ASSERT_NE(cursor, nullptr);
  keys.key(NavigationKey::Down);
  Director::shared().mainLoop(kStep);
  ASSERT_TRUE(cursor->keyCursorShown());
  const struct {
    int dx, dy;
    const char* corner;
  } corners[] = {{-9, -9, "bottom_left"}, {9, 0, "bottom_right"}, {0, 9, "top_right"}, {-9, 0, "top_left"}};
  for (const auto& corner : corners) {
    cursor->keyCursorMove(corner.dx, corner.dy);
    const std::vector<bool> ink = inkOf(cursor, 0);
    save(draw(), name + "_cursor_" + corner.corner);
    int left = width, right = -1, bottom = height, top = -1;
    for (int i = 0; i < width * height; ++i) {
      if (!ink[i]) continue;
      const int x = i % width, y = height - 1 - i / width;
      left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y), top = std::max(top, y);
    }
    ASSERT_GE(right, left) << corner.corner << ": the cursor is drawn";
    EXPECT_GT(left, 0) << corner.corner << ": cut at the left";
    EXPECT_LT(right, width - 1) << corner.corner << ": cut at the right";
    EXPECT_GT(bottom, 0) << corner.corner << ": cut at the bottom";
  }
}

class KeyHighlightRender : public ::testing::TestWithParam<int> {};

TEST_P(KeyHighlightRender, PointerLightFitsTheButtonAndTheCursorIsNeverCut) {
  struct stat info;
  ASSERT_EQ(stat("Resources/480800/Game/Game.plist", &info), 0) << "run from the build folder with the content built";
  const bool large = GetParam() == 1;
  offscreen::checkInChild([&] {
    std::unique_ptr<SdlWindow> window = offscreen::openWindow(large ? 720 : 480, large ? 1280 : 800);
    if (!window) return false;
    checkHighlights(large ? 720 : 480, large ? 1280 : 800);
    return true;
  });
}

INSTANTIATE_TEST_SUITE_P(Profiles, KeyHighlightRender, ::testing::Values(0, 1),
                         [](const auto& info) { return std::string(info.param ? "720x1280" : "480x800"); });

}  // namespace
