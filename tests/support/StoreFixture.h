// A plain test scene for the store prompt and the magic-star panel: the engine headless at 480x800
// with the build's content, settings in a temporary folder, the recording audio device, a fixed
// 1/60 s clock, and a host layer that plays the scene's part (back key, board, panel delegate).
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "DataSource.h"
#include "GameConfig.h"
#include "GameData.h"
#include "GameUser.h"
#include "MagicStarLayer.h"
#include "MagicStarLayerDelegate.h"
#include "ResolutionHelper.h"
#include "StarData.h"
#include "StarLayer.h"
#include "StoreAlertLayer.h"
#include "base/AutoreleasePool.h"
#include "base/RefString.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/KeypadDispatcher.h"
#include "nodes/Layer.h"
#include "nodes/Menu.h"
#include "nodes/MenuItem.h"
#include "nodes/Scene.h"
#include "resources/FileUtils.h"
#include "resources/PvrCcz.h"
#include "resources/SpriteFrameCache.h"
#include "services/AudioEngine.h"
#include "services/RecordingAudioEngine.h"
#include "services/SettingsStore.h"
#include "support/BoardRows.h"
#include "support/FixedStep.h"
#include "support/HostInput.h"

namespace store_test {

// The scene's side: the back key closes an open store prompt; a picked colour touching the board
// charges a fish and recolours the cat, anything else closes the panel without charge.
class HostLayer : public engine::Layer, public MagicStarLayerDelegate {
 public:
  static HostLayer* create() { return engine::createAutoreleased<HostLayer>(); }
  bool init() override {
    if (!Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
  }
  void keyBackClicked() override {
    ++backKeys;
    if (StoreAlertLayer::dismissInNode(this)) ++backKeysUsedByStore;
  }
  void magicStarLayerTouch(const engine::Point& location, StarValue value) override {
    ++panelTouches;
    if (MagicStarLayer::replaceStarWithTouch(board, location, value)) {
      if (panel) panel->dismiss();
    } else if (panel) {
      panel->dismiss();
      panel = nullptr;
    }
  }
  void magicStarLayerDidDismiss() override {
    ++panelDismissals;
    panel = nullptr;
  }

  StarLayer* board = nullptr;
  MagicStarLayer* panel = nullptr;
  int backKeys = 0;
  int backKeysUsedByStore = 0;
  int panelTouches = 0;
  int panelDismissals = 0;
};

class StoreFixture : public ::testing::Test, public FixedStep {
 protected:
  static void SetUpTestSuite() {
    using namespace engine;
    static Application app;
    Application::setCurrentLanguage(kLanguageEnglish);
    GLView* view = GLView::shared();
    view->setFrameSize(480, 800);
    ResolutionHelper* profile = ResolutionHelper::sharedResolutionHelper();
    const Size design = profile->getDesignResolution();
    view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::ShowAll);
    Director::shared().setView(view);
    Director::shared().setContentScaleFactor(profile->getContentScale());
    struct stat info;
    if (stat("Resources", &info) == 0) FileUtils::shared().setResourceRoot("Resources");
    FileUtils::shared().setSearchPaths({profile->getSearchDirectory()->getString(), "Sound"});
    GameConfig::shared().restoreBuiltIn();
    if (GameConfig::shared().getTexturesEnciphered()) PvrCcz::setKey(GameConfig::shared().getTextureKey());
    const std::string folder = testing::TempDir() + "store_" + std::to_string(getpid()) + "/";
    mkdir(folder.c_str(), 0700);
    FileUtils::shared().setWritablePath(folder);
    SettingsStore::shared().setFilePath(folder + "Settings.xml");
    AudioEngine::setShared(&audio());
  }

  void SetUp() override {
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("Game/Game.plist");
    user()->setMagicStarNumber(10);
    host = HostLayer::create();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(host);
    engine::Director::shared().runWithScene(scene);
    frames(1);
    audio().clear();
  }

  void TearDown() override {
    engine::Director::shared().reset();
    engine::AutoreleasePool::current().drain();
  }

  static engine::RecordingAudioEngine& audio() {
    static engine::RecordingAudioEngine device;
    return device;
  }
  static GameUser* user() { return DataSource::sharedDataSource()->getGameUser(); }

  // A finger down in one frame and up in the next, at a design point.
  static void tap(const engine::Point& design) { host_input::tap(design); }
  static engine::Point centreOf(const engine::Node* node) {
    const engine::Size& s = node->getContentSize();
    return node->convertToWorldSpace(engine::Point(s.width / 2, s.height / 2));
  }
  static void tapNode(const engine::Node* node) { tap(centreOf(node)); }
  static void backKey() { host_input::backKey(); }
  static int effectCount(const std::string& file) {
    int n = 0;
    for (const auto& call : audio().calls()) n += call.op == "playEffect" && call.file.find(file) != std::string::npos;
    return n;
  }

  // A store prompt opened in the host and past its opening animation.
  StoreAlertLayer* openStore(engine::RefArray* products = nullptr) {
    StoreAlertLayer* store = products ? StoreAlertLayer::createWithProducts(products) : StoreAlertLayer::create();
    if (!store) return nullptr;
    store->showInNode(host);
    advance(0.6f);
    return store;
  }
  static engine::MenuItem* storeItem(StoreAlertLayer* store, int tag) {
    return store ? dynamic_cast<engine::MenuItem*>(store->getMenu()->getChildByTag(tag)) : nullptr;
  }
  static int buyButtonCount(StoreAlertLayer* store) {
    int n = 0;
    while (storeItem(store, StoreAlertLayer::kTagFirstBuy + n)) ++n;
    return n;
  }

  // A panel shown as the game scene shows it, hanging from the top edge, at the start of its slide.
  MagicStarLayer* showPanel() {
    MagicStarLayer* panel = MagicStarLayer::create();
    if (!panel) return nullptr;
    panel->setDelegate(host);
    host->panel = panel;
    const float h = engine::Director::shared().getWinSize().height;
    panel->showInNode(host, engine::Point(0, h - panel->getContentSize().height));
    return panel;
  }
  // The same, past its slide.
  MagicStarLayer* openPanel() {
    MagicStarLayer* panel = showPanel();
    if (panel) advance(0.4f);
    return panel;
  }
  static engine::MenuItem* panelItem(MagicStarLayer* panel, int tag) {
    return panel ? dynamic_cast<engine::MenuItem*>(panel->getMenu()->getChildByTag(tag)) : nullptr;
  }

  HostLayer* host = nullptr;
};

}  // namespace store_test
