// The library started headless through its native entry points: profile, splash, main menu, lifecycle.
#include <gtest/gtest.h>
#include <jni.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "GameApp.h"
#include "GameConfig.h"
#include "HostCallbacks.h"
#include "MainMenuLayer.h"
#include "NotificationNames.h"
#include "ResolutionHelper.h"
#include "SplashLayer.h"
#include "base/RefObject.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/InputStream.h"
#include "core/InputTranslator.h"
#include "core/KeypadDispatcher.h"
#include "core/TouchDispatcher.h"
#include "nodes/Scene.h"
#include "nodes/Sprite.h"
#include "resources/FileUtils.h"
#include "resources/PvrCcz.h"
#include "services/AudioEngine.h"
#include "services/NotificationCenter.h"
#include "services/RecordingAudioEngine.h"
#include "services/SettingsStore.h"
#include "support/FixedStep.h"
#include "support/InputEventText.h"
#include "support/LibraryStart.h"

using namespace engine;

namespace {

// The one layer of the running scene, if it is of kind T.
template <typename T>
T* runningLayer() {
  Scene* scene = Director::shared().getRunningScene();
  if (!scene || scene->getChildrenCount() != 1) return nullptr;
  return dynamic_cast<T*>(scene->getChildren()[0]);
}

class Observer : public RefObject {};

// One process, one application: the whole start-up runs as one story.
TEST(Startup, SplashThenMainMenuThenLifecycle) {
  std::string data = testing::TempDir() + "spine_startup/";
  mkdir(data.c_str(), 0700);
  std::remove((data + "Settings.xml").c_str());
  std::remove((data + "Settings.xml.last").c_str());
  FileUtils::shared().setWritablePath(data);
  SettingsStore::shared().setFilePath(data + "Settings.xml");
  struct stat info;
  if (stat("Resources", &info) == 0) FileUtils::shared().setResourceRoot("Resources");
  RecordingAudioEngine audio;
  AudioEngine::setShared(&audio);

  Observer observer;
  int foregroundPosts = 0;
  NotificationCenter::shared().addObserver(
      &observer, [&](RefObject*) { ++foregroundPosts; }, kNotificationComeToForeground);

  EXPECT_EQ(JNI_OnLoad(nullptr, nullptr), 0x10004);
  test_support::startLibraryAsSetUp(480, 800);

  auto* app = dynamic_cast<GameApp*>(Application::shared());
  ASSERT_NE(app, nullptr);
  EXPECT_TRUE(app->isLaunched());
  EXPECT_EQ(ResolutionHelper::sharedResolutionHelper()->getCurrentResolutionType(), kResolution480x800);
  EXPECT_EQ(GLView::shared()->getDesignResolutionSize(), Size(480, 800));
  EXPECT_EQ(Director::shared().getWinSize(), Size(480, 800));
  EXPECT_EQ(Director::shared().getView(), GLView::shared());
  EXPECT_FALSE(Director::shared().isDisplayStats());
  EXPECT_DOUBLE_EQ(Director::shared().getAnimationInterval(), 1.0 / 60.0);
  EXPECT_EQ(FileUtils::shared().getSearchPaths(), (std::vector<std::string>{"480800", "Sound"}));
  // The splash's price request names the catalogue's products: launch installed the store's host handlers.
  EXPECT_FALSE(HostCallbacks::productIds().empty());
  SplashLayer* splash = runningLayer<SplashLayer>();
  ASSERT_NE(splash, nullptr);
  ASSERT_EQ(splash->getChildrenCount(), 1u);
  auto* picture = dynamic_cast<Sprite*>(splash->getChildren()[0]);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getPosition(), Point(240, 400));
  EXPECT_EQ(picture->getAnchorPoint(), Point(0.5f, 0.5f));
  EXPECT_EQ(picture->getScale(), 1.0f);

  // The texture key reached the decipherer before any texture loaded.
  if (GameConfig::shared().getTexturesEnciphered()) {
    std::vector<uint8_t> rgba(4 * 4, 200), decoded;
    std::vector<uint8_t> file = PvrCcz::encode(2, 2, rgba, GameConfig::shared().getTextureKey());
    int w = 0, h = 0;
    EXPECT_TRUE(PvrCcz::decode(file.data(), file.size(), &w, &h, &decoded));
    EXPECT_EQ(decoded, rgba);
  }

  // Background during the splash: no record exists yet, so nothing is written, but animation stops.
  FixedStep::frames(10);
  fizzlet_pause();
  EXPECT_FALSE(Director::shared().isAnimating());
  EXPECT_NE(stat((data + "Settings.xml").c_str(), &info), 0) << "nothing saved before the records exist";
  fizzlet_resume();
  EXPECT_TRUE(Director::shared().isAnimating());

  FixedStep::frames(19);
  EXPECT_NE(runningLayer<SplashLayer>(), nullptr) << "the splash stays for 0.5 s";
  FixedStep::frames(2);
  EXPECT_NE(runningLayer<MainMenuLayer>(), nullptr) << "then the main menu replaces it";
  Scene* menu = Director::shared().getRunningScene();
  EXPECT_EQ(ResolutionHelper::sharedResolutionHelper()->getAdHeight(), 0);  // no banner reported yet

  // The surface comes back: no second application, no new splash, one notification.
  test_support::startLibraryAsSetUp(480, 800);
  EXPECT_EQ(Application::shared(), app);
  EXPECT_EQ(foregroundPosts, 1);
  FixedStep::frames(40);
  EXPECT_EQ(Director::shared().getRunningScene(), menu);

  // Background once the records exist: they are saved first, then animation stops and audio pauses.
  audio.clear();
  fizzlet_pause();
  EXPECT_FALSE(Director::shared().isAnimating());
  EXPECT_EQ(stat((data + "Settings.xml").c_str(), &info), 0) << "the records were saved";
  EXPECT_EQ(audio.count("pauseBackgroundMusic"), 1);
  EXPECT_EQ(audio.count("pauseAllEffects"), 1);
  uint64_t before = Director::shared().getTotalFrames();
  fizzlet_frame();
  EXPECT_EQ(Director::shared().getTotalFrames(), before) << "no frame while stopped";

  fizzlet_resume();
  EXPECT_TRUE(Director::shared().isAnimating());
  EXPECT_EQ(audio.count("resumeBackgroundMusic"), 1);
  EXPECT_EQ(audio.count("resumeAllEffects"), 1);
  fizzlet_frame();
  EXPECT_EQ(Director::shared().getTotalFrames(), before + 1);
  EXPECT_LE(Director::shared().getDeltaTime(), 0.1f);

  EXPECT_TRUE(fizzlet_key(4));
  EXPECT_FALSE(fizzlet_key(82));
  FixedStep::frame();

  // Entries a host without Java calls directly: null environment and arrays are refused quietly.
  fizzlet_touches(FIZZLET_TOUCH_MOVE, 0, nullptr, nullptr, nullptr);
  fizzlet_touches(FIZZLET_TOUCH_CANCEL, 0, nullptr, nullptr, nullptr);
  fizzlet_touch(FIZZLET_TOUCH_BEGIN, 0, 240, 400);
  fizzlet_touch(FIZZLET_TOUCH_END, 0, 240, 400);
  FixedStep::frame();
  EXPECT_EQ(Director::shared().getRunningScene(), menu);

  NotificationCenter::shared().removeAllObservers(&observer);
  AudioEngine::setShared(nullptr);
}

}  // namespace

// Android's key codes and touches, through the C API, reach the input stream as the page's DOM keys and
// fingers do.
TEST(Startup, AndroidKeysAndTouchesMakeTheEventsOfEveryHost) {
  struct Collect : InputListener {
    std::vector<std::string> events;
    void inputEvent(const InputEvent& e) override { events.push_back(testing_support::describe(e)); }
    void inputFrame(float) override {}
  } fromAndroid, fromPage;
  auto dispatch = [](Collect* into) {
    TouchDispatcher touches;
    KeypadDispatcher keys;
    InputStream::shared().setListener(into);
    InputStream::shared().dispatch(0, *GLView::shared(), touches, keys);
    InputStream::shared().setListener(nullptr);
    GLView::shared()->resetTouches();
  };
  const struct {
    int android;
    const char* dom;
  } keys[] = {{4, "BrowserBack"}, {111, "Escape"},     {67, "Backspace"},    {19, "ArrowUp"}, {20, "ArrowDown"},
              {21, "ArrowLeft"},  {22, "ArrowRight"},  {23, "Enter"},        {66, "Enter"},   {61, "Tab"},
              {62, "Space"},      {82, "ContextMenu"}, {24, "AudioVolumeUp"}};
  std::vector<bool> takenByAndroid, takenByPage;
  test_support::startLibraryAsSetUp();
  for (const auto& k : keys) takenByAndroid.push_back(fizzlet_key(k.android));
  // Two fingers down, one lifted, and the end of a finger never down.
  fizzlet_touch(FIZZLET_TOUCH_BEGIN, 0, 10, 20);
  fizzlet_touch(FIZZLET_TOUCH_BEGIN, 1, 30, 40);
  fizzlet_touch(FIZZLET_TOUCH_END, 0, 11, 21);
  fizzlet_touch(FIZZLET_TOUCH_END, 7, 0, 0);
  dispatch(&fromAndroid);

  InputTranslator page;
  for (const auto& k : keys) takenByPage.push_back(page.keyDown(k.dom, false, false));
  page.fingerDown(0, 10, 20);
  page.fingerDown(1, 30, 40);
  page.fingerUp(0, 11, 21);
  page.fingerUp(7, 0, 0);
  dispatch(&fromPage);

  EXPECT_EQ(takenByAndroid, takenByPage) << "a key the game takes is kept from the system";
  EXPECT_EQ(fromAndroid.events, fromPage.events);
  EXPECT_EQ(fromAndroid.events,
            (std::vector<std::string>{"back", "back", "back", "nav up", "nav down", "nav left", "nav right",
                                      "nav activate", "nav activate", "nav next", "nav activate", "began 1 10,20",
                                      "began 2 30,40", "ended 1 11,21"}))
      << "Android's pointer ids become the fingers' ids of every host (from 1; 0 is the mouse)";
}

// A phone host's UI thread sends touches while its drawing thread renders: nothing is lost, nothing
// tears (three Java threads here, thousands of touches and keys, frames all along).
TEST(Startup, TouchesAndKeysFromOtherThreadsWhileRenderingAreAllHandedOn) {
  struct Count : InputListener {
    std::atomic<int> events{0};
    void inputEvent(const InputEvent&) override { ++events; }
    void inputFrame(float) override {}
  } count;
  test_support::startLibraryAsSetUp();
  InputStream::shared().setListener(&count);
  const uint64_t droppedBefore = InputStream::shared().droppedCount();
  constexpr int kThreads = 3, kTaps = 1000;
  std::atomic<int> done{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &done] {
      for (int i = 0; i < kTaps; ++i) {
        fizzlet_touch(FIZZLET_TOUCH_BEGIN, t, 100, 100);
        fizzlet_touch(FIZZLET_TOUCH_END, t, 100, 100);
        if (i % 10 == 0) fizzlet_key(20);
      }
      ++done;
    });
  while (done < kThreads || InputStream::shared().hasPending()) fizzlet_frame();
  for (std::thread& t : threads) t.join();
  InputStream::shared().setListener(nullptr);
  const uint64_t dropped = InputStream::shared().droppedCount() - droppedBefore;
  EXPECT_EQ(count.events + dropped, static_cast<uint64_t>(kThreads * (2 * kTaps + kTaps / 10)));
}
