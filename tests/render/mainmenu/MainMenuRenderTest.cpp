// Offscreen pictures of the main menu in English and Chinese on both selectable profiles: every key
// element inks its own box, and the language changes the words on the buttons. The pictures are
// written to pictures/ in the build folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "MainMenuLayer.h"
#include "ResolutionHelper.h"
#include "backends/sdl/SdlWindow.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "nodes/Label.h"
#include "nodes/Menu.h"
#include "nodes/MenuItemSprite.h"
#include "nodes/MenuItemToggle.h"
#include "nodes/Scene.h"
#include "nodes/Sprite.h"
#include "render/gles/Gles2Renderer.h"
#include "resources/Image.h"
#include "services/AudioEngine.h"
#include "support/FixedStep.h"
#include "support/OffscreenGame.h"
#include "support/OffscreenWindow.h"

using namespace engine;

namespace {

// Boots the game at one profile's size, draws its main menu in two languages and judges it by
// pixel differences. run() drives it: boot() once, then for each language it waits for the
// animations, saves the picture and calls checkElements(), which hides one element at a time and
// measures how much of its box changes. At the end the two languages' pictures are compared inside
// the new-game button. A design point is one pixel here, so boxOf() needs no scaling. The language
// and the shared audio engine outlive a test object and are reset after each test.
class MainMenuRender : public ::testing::Test, public FixedStep {
 protected:
  // Starts the game at a frame of exactly the profile's size, so a design point is a pixel.
  void boot(int width, int height, ResolutionType expected) {
    struct stat info;
    ASSERT_EQ(stat("Resources/480800/MainMenu/MainMenu.plist", &info), 0)
        << "the content is built into Resources/ (run from the build folder)";
    // An Application left by an earlier test in this process has fixed the profile already, so a
    // test for the other size skips instead of failing the check further down.
    if (Application::shared()) {
      if (ResolutionHelper::sharedResolutionHelper()->getCurrentResolutionType() != expected) {
        GTEST_SKIP() << "the profile is chosen once per process; ctest runs each profile alone";
      }
    }
    window_ = offscreen::openWindow(width, height);
    if (!window_) GTEST_SKIP() << "no GLES2 context can be created on this machine";
    width_ = width;
    height_ = height;
    offscreen::GameBoot boot;
    boot.width = width;
    boot.height = height;
    boot.dataDir = testing::TempDir() + "fizz_mainmenu_render_" + std::to_string(width) + "/";
    boot.freshSettings = true;
    ASSERT_TRUE(offscreen::bootGame(boot));
    ASSERT_EQ(ResolutionHelper::sharedResolutionHelper()->getCurrentResolutionType(), expected);
    ASSERT_EQ(Director::shared().getWinSize(), Size(static_cast<float>(width), static_cast<float>(height)));
  }
  void TearDown() override {
    Application::clearCurrentLanguage();
    AudioEngine::setShared(nullptr);
  }

  MainMenuLayer* runningMenu() const {
    Scene* scene = Director::shared().getRunningScene();
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<MainMenuLayer*>(scene->getChildren()[0]);
  }
  std::vector<uint8_t> grab() const {
    Image* shot = Director::shared().getRenderer()->readFramebuffer();
    return shot ? shot->getPixels() : std::vector<uint8_t>();
  }
  void save(const std::string& name) const {
    mkdir("pictures", 0755);
    Image* shot = Director::shared().getRenderer()->readFramebuffer();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->saveToPNG("pictures/" + name));
  }
  // The node's box on the screen, in pixels with rows from the top.
  struct Box {
    int x0, y0, x1, y1;
  };
  // Two opposite corners are enough, with min and max ordering them should the node be mirrored. y
  // is flipped to rows from the top: on an 800 high screen, a node from y = 700 to 760 takes rows
  // 40 to 100. x1 and y1 are exclusive, and a node wholly off the screen clamps to an empty box.
  Box boxOf(Node* node) const {
    const Rect local(0, 0, node->getContentSize().width, node->getContentSize().height);
    const Point a = node->convertToWorldSpace(Point(local.getMinX(), local.getMinY()));
    const Point b = node->convertToWorldSpace(Point(local.getMaxX(), local.getMaxY()));
    auto clampX = [&](float v) { return std::max(0, std::min(width_, static_cast<int>(v))); };
    auto clampY = [&](float v) { return std::max(0, std::min(height_, static_cast<int>(v))); };
    return {clampX(std::min(a.x, b.x)), clampY(height_ - std::max(a.y, b.y)), clampX(std::max(a.x, b.x)),
            clampY(height_ - std::min(a.y, b.y))};
  }
  // Share of the box's pixels that differ clearly between two pictures.
  double changedShare(const std::vector<uint8_t>& p, const std::vector<uint8_t>& q, const Box& box) const {
    int changed = 0, total = 0;
    for (int y = box.y0; y < box.y1; ++y) {
      for (int x = box.x0; x < box.x1; ++x) {
        const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
        // Alpha is left out, and the threshold applies to the sum over three channels: a change of
        // 8 in each gives 24 and does not count, while 25 does.
        const int d = std::abs(p[i] - q[i]) + std::abs(p[i + 1] - q[i + 1]) + std::abs(p[i + 2] - q[i + 2]);
        changed += d > 24;
        ++total;
      }
    }
    // An empty box gives 0 rather than a division by zero, so it cannot pass a minimum share.
    return total ? static_cast<double>(changed) / total : 0;
  }

  // Each key element, hidden for one more drawing of the same moment, must change a good part of its box.
  void checkElements(MainMenuLayer* menu, const std::string& where) {
    const std::vector<uint8_t> full = grab();
    ASSERT_EQ(full.size(), static_cast<size_t>(width_) * height_ * 4);
    struct Element {
      const char* name;
      Node* node;
      double minShare;
    };
    const Element elements[] = {
        {"logo", menu->getLogo(), 0.3},
        {"high-score panel", menu->getHighScorePanel(), 0.5},
        {"new game", menu->getNewGameItem(), 0.5},
        {"continue", menu->getContinueItem(), 0.5},
        {"store", menu->getStoreItem(), 0.5},
        {"sound", menu->getSoundItem()->getSelectedItem(), 0.3},
        {"support", menu->getSupportItem(), 0.3},
        {"review", menu->getReviewItem(), 0.3},
        {"gift", menu->getGiftItem(), 0.3},
        {"moon", menu->getMoon(), 0.3},
        {"house", menu->getHouse(), 0.3},
    };
    for (const Element& e : elements) {
      ASSERT_NE(e.node, nullptr) << e.name;
      const Box box = boxOf(e.node);
      ASSERT_GT((box.x1 - box.x0) * (box.y1 - box.y0), 100) << e.name << " is on the screen: " << where;
      // drawScene() is called without stepping time through frames(), so the hidden element is the
      // one intended difference from full. It is made visible again before the next element, as
      // each is compared with the same picture.
      e.node->setVisible(false);
      Director::shared().drawScene();
      const std::vector<uint8_t> without = grab();
      e.node->setVisible(true);
      EXPECT_GT(changedShare(full, without, box), e.minShare) << e.name << " shows: " << where;
    }
    // The last drawing lacked the house. This one puts the complete menu back in the framebuffer,
    // which run() grabs right after.
    Director::shared().drawScene();
  }

  void run(int width, int height, ResolutionType type) {
    boot(width, height, type);
    // A skip or fatal failure inside boot() returns from boot() alone, so it has to be looked for
    // here.
    if (IsSkipped() || HasFatalFailure()) return;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::vector<uint8_t> newGame[2];
    Box newGameBox{};
    const LanguageType languages[] = {kLanguageEnglish, kLanguageChinese};
    for (int l = 0; l < 2; ++l) {
      Application::setCurrentLanguage(languages[l]);
      if (l == 0) {
        frames(40);  // the splash hands over to the main menu
      } else {
        Director::shared().replaceScene(MainMenuLayer::scene(true));
        frames(1);
      }
      MainMenuLayer* menu = runningMenu();
      ASSERT_NE(menu, nullptr) << size;
      frames(160);  // every fade and slide has ended
      const std::string where = std::string(l ? "zh " : "en ") + size;
      save(std::string("mainmenu_") + (l ? "zh_" : "en_") + size + ".png");
      checkElements(menu, where);
      newGame[l] = grab();
      newGameBox = boxOf(menu->getNewGameItem());
    }
    // The box is the one measured last, in the Chinese menu, and serves both pictures. The share
    // is low because words fill a small part of the button: in a box of 200 by 80, more than 480
    // of the 16000 pixels must differ.
    EXPECT_GT(changedShare(newGame[0], newGame[1], newGameBox), 0.03) << "the words change with the language: " << size;
  }

  std::unique_ptr<SdlWindow> window_;
  int width_ = 0, height_ = 0;
};

TEST_F(MainMenuRender, Profile480x800) {
  run(480, 800, kResolution480x800);
}

TEST_F(MainMenuRender, Profile720x1280) {
  run(720, 1280, kResolution720x1280);
}

}  // namespace
