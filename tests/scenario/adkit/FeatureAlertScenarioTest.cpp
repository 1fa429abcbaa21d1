// The feature alert in the real frame loop with the game's content: texts, animations, buttons,
// and the icon taken from the kit's folder or downloaded from a local server and cached there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "FeatureAlertLayer.h"
#include "GameConfig.h"
#include "LabelSpriteFrame.h"
#include "ResolutionHelper.h"
#include "ZVAdKitHelper.h"
#include "ZVAdUnit.h"
#include "base/AutoreleasePool.h"
#include "base/RefDictionary.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "nodes/Label.h"
#include "nodes/LayerColor.h"
#include "nodes/Menu.h"
#include "nodes/MenuItem.h"
#include "nodes/MenuItemSprite.h"
#include "nodes/Scene.h"
#include "nodes/Sprite.h"
#include "resources/FileUtils.h"
#include "resources/Image.h"
#include "resources/PvrCcz.h"
#include "services/SettingsStore.h"
#include "support/FileTestSupport.h"
#include "support/FixedStep.h"
#include "support/HostInput.h"
#include "support/KitTestSupport.h"
#include "support/LocalHttpServer.h"

using namespace engine;
using namespace zorviks;

namespace {

// Writes a one-colour picture (all bytes 200, alpha included) to a temporary PNG and hands back
// the encoded bytes for the local server to serve. The process id in the name keeps test processes
// running side by side apart. Calls within one process reuse the file, which is fine because the
// bytes are read before returning.
std::string pngOf(int w, int h) {
  std::vector<uint8_t> rgba(size_t(w) * h * 4, 200);
  Image* image = Image::createWithStraightRGBA(w, h, rgba);
  std::string path = testing::TempDir() + "adkit-icon-src-" + std::to_string(getpid()) + ".png";
  image->saveToPNG(path);
  return testing_support::readBytes(path);
}

// Gives every test a fresh director, a 480 x 800 frame, the game's resources and an empty writable
// folder, so no icon file or setting carries over from one test to the next. Time moves only when
// a test calls frame() or advance(), or one of the pumping helpers for real network waits.
class FeatureAlert : public testing::Test, public FixedStep {
 protected:
  void SetUp() override {
    Director& director = Director::shared();
    director.reset();
    GLView* view = GLView::shared();
    view->setFrameSize(480, 800);
    ResolutionHelper* profile = ResolutionHelper::sharedResolutionHelper();
    Size design = profile->getDesignResolution();
    view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::ShowAll);
    director.setView(view);
    director.setContentScaleFactor(profile->getContentScale());
    FileUtils::shared().setResourceRoot("Resources");
    FileUtils::shared().setSearchPaths({profile->getSearchDirectory()->getString(), "Sound"});
    GameConfig::shared().restoreBuiltIn();
    if (GameConfig::shared().getTexturesEnciphered()) PvrCcz::setKey(GameConfig::shared().getTextureKey());
    std::string root = freshFolder("adkit-alert");
    FileUtils::shared().setWritablePath(root + "/");
    SettingsStore::shared().setFilePath(root + "/Settings.xml");
    // The kit's folder lies inside the fresh root, so the icon tests can predict cached file paths
    // and count what was left there.
    host.folder = root + "/kit";
    host.rate = "1";
    host.install();
    scene = Scene::create();
    director.runWithScene(scene);
    // One frame passes before the test body, so the alert joins a scene the director has already
    // started to run.
    frame();
  }
  // The language is static state on Application, so it is cleared here or a test that switches to
  // Chinese would change the texts of the next one. The pool is drained after the reset, once the
  // director has let go of its scene.
  void TearDown() override {
    Application::clearCurrentLanguage();
    Director::shared().reset();
    AutoreleasePool::current().drain();
  }

  // Frames (with a short real pause, for the HTTP worker) until done() holds; false after 10 s.
  bool framesUntil(const std::function<bool()>& done) {
    // The frame runs before the check, so done() sees whatever that frame delivered, such as a
    // finished download.
    return pumpUntil([&] {
      frame();
      return done();
    });
  }
  // Presses and releases at the item's centre, taken in its own space and converted to world
  // space, so a moved or scaled parent does not matter. The frame afterwards lets the resulting
  // actions begin.
  void tap(Node* item) {
    Point p = item->convertToWorldSpace(Point(item->getContentSize().width / 2, item->getContentSize().height / 2));
    host_input::touchDown(p);
    host_input::touchUp(p);
    frame();
  }
  // A unit without an icon address or app address; tests that need either one set it themselves.
  ZVAdUnit* unit(const std::string& id, float points) {
    ZVAdUnit* u = ZVAdUnit::create();
    u->setAppID(RefString::create(id));
    u->setAppNameEn(RefString::create("Seven Seas"));
    u->setAppNameZh(RefString::create("七海"));
    u->setPoints(points);
    return u;
  }
  // The animation and the content are set before showInNode, which starts the display. No frame
  // has run on return, so callers see the alert at time zero.
  FeatureAlertLayer* shown(ZVAdUnit* u, int animation = 2) {
    FeatureAlertLayer* alert = FeatureAlertLayer::create();
    EXPECT_NE(nullptr, alert);
    alert->setDisplayAnimation(animation);
    alert->reload(u);
    alert->showInNode(scene);
    return alert;
  }
  // Finds the close button by elimination: the first menu child that is not the install item, or
  // null if there is none.
  static MenuItem* closeItem(FeatureAlertLayer* alert) {
    for (Node* child : alert->getMenu()->getChildren())
      if (child != alert->getInstallItem()) return static_cast<MenuItem*>(child);
    return nullptr;
  }

  // Collects the store ids and links the kit asks to open; a test that checks several cases must
  // clear the lists between them.
  RecordingKitHost host;
  Scene* scene = nullptr;
};

TEST_F(FeatureAlert, DescriptionAndButtonShowTheReward) {
  FeatureAlertLayer* alert = shown(unit("seven", 7));
  auto* label = dynamic_cast<Label*>(alert->getDescription());
  ASSERT_NE(nullptr, label);
  EXPECT_EQ("Install and play Seven Seas to get 7 Magic Fish!", label->getString());
  // The alert adds itself to the scene under this tag, and other tests look it up the same way to
  // see that it has gone.
  EXPECT_EQ(alert, scene->getChildByTag(2433));
  // The install button's row: the "Get" picture, the digits, the fish picture, in both its pictures.
  auto* install = dynamic_cast<MenuItemSprite*>(alert->getInstallItem());
  ASSERT_NE(nullptr, install);
  for (Node* picture : {install->getNormalImage(), install->getSelectedImage()}) {
    ASSERT_EQ(1u, picture->getChildrenCount());
    Node* row = picture->getChildren()[0];
    ASSERT_EQ(3u, row->getChildrenCount());
    auto* digits = dynamic_cast<LabelSpriteFrame*>(row->getChildren()[1]);
    ASSERT_NE(nullptr, digits);
    EXPECT_EQ("7", digits->getString());
    // The text alone could be right with no digit pictures behind it, so the width shows that
    // something is laid out.
    EXPECT_GT(digits->getContentSize().width, 0);
  }
  EXPECT_EQ(FeatureAlertLayer::kTag, alert->alertTag());

  Application app;
  Application::setCurrentLanguage(kLanguageChinese);
  FeatureAlertLayer* zh = FeatureAlertLayer::create();
  // Fractions of the reward are dropped, not rounded: 7.9 reads as 7.
  zh->reload(unit("seven", 7.9f));
  EXPECT_EQ("安装并打开 七海 获得 7 魔法鱼!", zh->descriptionText());
  // An alert never given a unit still builds its text, with an empty name (hence the two spaces)
  // and a reward of 0.
  FeatureAlertLayer* none = FeatureAlertLayer::create();
  EXPECT_EQ("安装并打开  获得 0 魔法鱼!", none->descriptionText());
}

// A 200,000-character name from the list reaches the alert cut short, and the description it makes
// still fits the alert's box in full lines.
TEST_F(FeatureAlert, AHugeNameIsCutBeforeTheAlertLaysItOut) {
  ZVAdUnit* u = unit("huge", 9);
  u->setAppNameEn(RefString::create(std::string(200000, 'W')));
  FeatureAlertLayer* alert = shown(u, 0);
  auto* label = dynamic_cast<Label*>(alert->getDescription());
  ASSERT_NE(nullptr, label);
  // The three dots come on top of the length limit and are not counted in it.
  const std::string cut = std::string(ZVPointWallUnit::kMaxShownTextLength, 'W') + "...";
  EXPECT_EQ("Install and play " + cut + " to get 9 Magic Fish!", label->getString());
  EXPECT_LT(label->getFontSize(), 26) << "the long name gets a smaller font";
  // Lays out the same text at the same size and width with the height left open, which gives the
  // height it really needs; that must fit the fixed box of the alert's label.
  Label* fitted = Label::create(label->getString(), "Normal/x.ttf", label->getFontSize(),
                                Size(label->getDimensions().width, 0), TextHAlignment::Center);
  EXPECT_LE(fitted->getContentSize().height, label->getDimensions().height);
  advance(0.5f);
  EXPECT_EQ(alert, scene->getChildByTag(FeatureAlertLayer::kTag));
}

TEST_F(FeatureAlert, ShowsOnceDuringItsAnimationThenTakesTouches) {
  FeatureAlertLayer* alert = shown(unit("a", 4));
  EXPECT_TRUE(alert->isShowing());
  advance(0.25f);
  float scale = alert->getBackground()->getScale();
  EXPECT_GT(scale, 0.5f);
  // A second show in the middle of the animation must not restart it, so the scale stays where it
  // was after 0.25 s.
  alert->showInNode(scene);
  EXPECT_FLOAT_EQ(scale, alert->getBackground()->getScale());
  advance(0.3f);
  EXPECT_FALSE(alert->isShowing());
  EXPECT_FLOAT_EQ(1.0f, alert->getBackground()->getScale());
  EXPECT_EQ(178, alert->getShadow()->getOpacity());
}

TEST_F(FeatureAlert, CloseThenInstallDuringTheDismissLeavesAsClosed) {
  FeatureAlertLayer* alert = shown(unit("a", 4));
  // Leaving the scene drops the parent's reference, so the test holds its own to read the alert
  // afterwards.
  alert->retain();
  advance(0.6f);
  tap(closeItem(alert));
  EXPECT_TRUE(alert->isDismissing());
  advance(0.1f);
  // The install tap lands 0.1 s into the dismissal. The first choice stands: the alert leaves as
  // closed, and neither the store nor a link opens.
  tap(alert->getInstallItem());
  advance(0.4f);
  EXPECT_EQ(nullptr, alert->getParent());
  EXPECT_EQ(0, alert->getInstallChosen());
  EXPECT_TRUE(host.stores.empty());
  EXPECT_TRUE(host.urls.empty());
  alert->release();
}

TEST_F(FeatureAlert, InstallRecordsTheClickAndOpensTheStoreOrTheLink) {
  struct Case {
    const char* appUrl;  // null: absent
    std::vector<std::string> stores, urls;
  } cases[] = {{"", {"noUrl"}, {}}, {nullptr, {"noUrl"}, {}}, {"http://example/game", {}, {"http://example/game"}}};
  for (const Case& c : cases) {
    host.stores.clear();
    host.urls.clear();
    ZVAdUnit* u = unit("noUrl", 6);
    if (c.appUrl) u->setAppUrl(RefString::create(c.appUrl));
    FeatureAlertLayer* alert = shown(u);
    advance(0.6f);
    tap(alert->getInstallItem());
    advance(0.4f);
    EXPECT_EQ(nullptr, scene->getChildByTag(2433));
    EXPECT_EQ(c.stores, host.stores);
    EXPECT_EQ(c.urls, host.urls);
    EXPECT_NE(nullptr, ZVAdKitHelper::sharedAdKitHelper()->getClickedUnits()->objectForKey("noUrl"));
  }
}

TEST_F(FeatureAlert, WithoutAnimationItShowsAndLeavesAtOnce) {
  // 0 and 9 both lie outside the animations 1 to 7 and mean no animation. Showing and closing then
  // finish inside the call, with no frame in between, which is why nothing is advanced or retained
  // here.
  for (int animation : {0, 9}) {
    FeatureAlertLayer* alert = shown(unit("a", 4), animation);
    EXPECT_FALSE(alert->isShowing());
    EXPECT_EQ(178, alert->getShadow()->getOpacity());
    EXPECT_EQ(255, alert->getBackground()->getOpacity());
    alert->closeAction(nullptr);
    EXPECT_EQ(nullptr, alert->getParent());
  }
}

TEST_F(FeatureAlert, EverySlideAndFadeEndsOnTheScreenAndLeaves) {
  Size win = Director::shared().getWinSize();
  for (int animation = 1; animation <= 7; ++animation) {
    SCOPED_TRACE(animation);
    FeatureAlertLayer* alert = shown(unit("a", 4), animation);
    alert->retain();
    // Showing is over within 0.55 s and the dismissal within 0.45 s, whichever animation is used.
    advance(0.55f);
    EXPECT_FALSE(alert->isShowing());
    EXPECT_NEAR(win.width / 2, alert->getBackground()->getPositionX(), 0.5f);
    EXPECT_NEAR(win.height / 2, alert->getBackground()->getPositionY(), 0.5f);
    EXPECT_EQ(255, alert->getBackground()->getOpacity());
    alert->closeAction(nullptr);
    advance(0.45f);
    EXPECT_EQ(nullptr, alert->getParent());
    alert->release();
  }
}

TEST_F(FeatureAlert, OnlyTheFadeInFadesThePanelAndWhatItHolds) {
  for (int animation = 1; animation <= 7; ++animation) {
    SCOPED_TRACE(animation);
    FeatureAlertLayer* alert = shown(unit("a", 4), animation);
    alert->retain();
    std::vector<int> panel, parts;
    // Samples at 0, 0.1, 0.2 and 0.3 s, all before the animation ends. Displayed opacity includes
    // what a child inherits from the panel, and the minimum over the children means that 255
    // proves every one of them is fully opaque.
    for (int step = 0; step < 4; ++step) {
      panel.push_back(alert->getBackground()->getDisplayedOpacity());
      int faintest = 255;
      for (Node* child : alert->getBackground()->getChildren())
        faintest = std::min<int>(faintest, child->getDisplayedOpacity());
      parts.push_back(faintest);
      advance(0.1f);
    }
    // The shadow fades in with every animation.
    EXPECT_LT(alert->getShadow()->getOpacity(), 178);
    if (animation == 1) {
      EXPECT_EQ(0, panel[0]);
      // The fade runs from 0 to 255 in 0.5 s, so 0.1 s gives 255 / 5 = 51 and 0.2 s gives 102; the
      // tolerance covers frame steps.
      EXPECT_NEAR(51, panel[1], 3);
      EXPECT_NEAR(102, panel[2], 3);
      EXPECT_LE(parts[1], panel[1]);  // the title, icon and buttons fade with the panel
    } else {
      EXPECT_EQ((std::vector<int>{255, 255, 255, 255}), panel);
      EXPECT_EQ((std::vector<int>{255, 255, 255, 255}), parts);
    }
    advance(0.5f);
    alert->closeAction(nullptr);
    advance(0.5f);
    alert->release();
  }
}

TEST_F(FeatureAlert, IconFromTheKitFolderOrDownloadedOnceAndCached) {
  LocalHttpServer server;
  server.set("/icon.png", pngOf(57, 57));
  ZVAdUnit* u = unit("cached", 4);
  u->setIconUrl(RefString::create(server.url("/icon.png")));
  u->setIconVersion(3);
  // The cached name is the unit's id, an underscore and the icon version, so a new version gets a
  // new file and is fetched again.
  std::string file = host.folder + "/cached_3.png";
  EXPECT_EQ(file, u->getIconFile()->getString());

  FeatureAlertLayer* alert = shown(u);
  EXPECT_NE(nullptr, alert->getLoadingIcon());
  ASSERT_TRUE(framesUntil([&] { return alert->getIcon() != nullptr; }));
  EXPECT_EQ(nullptr, alert->getLoadingIcon());
  EXPECT_EQ(1, server.hits("/icon.png"));
  // The 57-pixel picture is scaled to a fixed width of 90, a factor of about 1.58.
  EXPECT_NEAR(90.0f, alert->getIcon()->getContentSize().width * alert->getIcon()->getScaleX(), 0.01f);
  Image* saved = Image::createWithFile(file);
  ASSERT_NE(nullptr, saved);
  EXPECT_EQ(57, saved->getWidth());

  FeatureAlertLayer* again = FeatureAlertLayer::create();
  again->reload(u);
  // With the file in place the icon is there as soon as reload returns, with no loading picture.
  // The wait that follows gives a stray second request time to show up in the hit count.
  ASSERT_NE(nullptr, again->getIcon());
  EXPECT_EQ(nullptr, again->getLoadingIcon());
  advance(0.2f);
  EXPECT_EQ(1, server.hits("/icon.png"));

  // Once the file is gone the icon must be fetched again and saved again, so the file on disk is
  // what decides.
  ASSERT_TRUE(FileUtils::shared().removeFile(file));
  FeatureAlertLayer* third = FeatureAlertLayer::create();
  // This alert is never added to the scene, so only this reference keeps it alive while frames run
  // and the download finishes.
  third->retain();
  third->reload(u);
  EXPECT_EQ(nullptr, third->getIcon());
  ASSERT_TRUE(framesUntil([&] { return third->getIcon() != nullptr; }));
  EXPECT_EQ(2, server.hits("/icon.png"));
  EXPECT_TRUE(FileUtils::shared().isFileExist(file));
  third->release();
}

TEST_F(FeatureAlert, BadIconsLeaveNoIconAndNoFile) {
  LocalHttpServer server;
  // A PNG holds its width in bytes 16 to 19 and its height in bytes 20 to 23, high byte first;
  // 0x1388 is 19 * 256 + 136 = 5000.
  std::string hugeHeader = pngOf(4, 4);
  // The same picture claiming 5000 x 5000 pixels in its header.
  hugeHeader[16] = 0, hugeHeader[17] = 0, hugeHeader[18] = 0x13, hugeHeader[19] = 0x88;
  hugeHeader[20] = 0, hugeHeader[21] = 0, hugeHeader[22] = 0x13, hugeHeader[23] = 0x88;
  server.set("/text", "<html>no picture</html>");
  server.set("/huge", hugeHeader);
  LocalHttpServer::Route missing;
  missing.status = 404;
  server.set("/missing", missing);
  struct Case {
    std::string id, path;
  } cases[] = {{"text", "/text"}, {"huge", "/huge"}, {"missing", "/missing"}, {"../escape", "/text"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ZVAdUnit* u = unit(c.id, 4);
    u->setIconUrl(RefString::create(server.url(c.path)));
    FeatureAlertLayer* alert = FeatureAlertLayer::create();
    alert->retain();
    alert->reload(u);
    ASSERT_NE(nullptr, alert->getLoadingIcon());
    // The loading picture goes away on failure too, so its absence marks the end of the request
    // whatever the outcome.
    ASSERT_TRUE(framesUntil([&] { return alert->getLoadingIcon() == nullptr; }));
    EXPECT_EQ(nullptr, alert->getIcon());
    alert->release();
  }
  // The -A option counts hidden files as well, so a leftover partial download would show. If the
  // folder was never created, the error is dropped and the count is 0.
  std::string list = "ls -A '" + host.folder + "' 2>/dev/null | wc -l";
  FILE* p = popen(list.c_str(), "r");
  int count = -1;
  ASSERT_EQ(1, fscanf(p, "%d", &count));
  pclose(p);
  EXPECT_EQ(0, count);
}

TEST_F(FeatureAlert, AnIconAnswerForAnEarlierUnitIsIgnored) {
  LocalHttpServer server;
  LocalHttpServer::Route slow;
  slow.delayMs = 300;
  slow.body = pngOf(8, 8);
  server.set("/slow.png", slow);
  ZVAdUnit* first = unit("first", 4);
  first->setIconUrl(RefString::create(server.url("/slow.png")));
  FeatureAlertLayer* alert = FeatureAlertLayer::create();
  alert->retain();
  alert->reload(first);
  // The second unit has no icon address, so any icon that appears later could only come from the
  // first unit's answer, still held back by the server for 300 ms.
  alert->reload(unit("second", 4));
  ASSERT_TRUE(framesUntil([&] { return server.hits("/slow.png") == 1; }));
  // Waiting 500 ms outlasts the server's delay, and the frames after it give the late answer its
  // chance to be delivered. It must neither set an icon nor leave a file.
  pumpFor(500);
  advance(0.1f);
  EXPECT_EQ(nullptr, alert->getIcon());
  EXPECT_FALSE(FileUtils::shared().isFileExist(host.folder + "/first_1.png"));
  alert->release();
}

}  // namespace
