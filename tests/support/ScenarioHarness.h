// Shared fixture for scenario tests: the engine booted headless at a screen profile, content from the
// build's Resources, settings in a temporary folder, the recording audio device, and a fixed 1/60 s clock.
//
// The screen profile is chosen once per process (the first harness's frame size wins), so a test
// binary runs one profile.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "GameConfig.h"
#include "ResolutionHelper.h"
#include "base/AutoreleasePool.h"
#include "base/RefString.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "resources/FileUtils.h"
#include "resources/PvrCcz.h"
#include "services/AudioEngine.h"
#include "services/RecordingAudioEngine.h"
#include "services/SettingsStore.h"
#include "support/FixedStep.h"
#include "support/HostInput.h"

class ScenarioHarness {
 public:
  static constexpr float kStep = FixedStep::kStep;

  // An audio call and the scenario time of the frame in which it was made.
  struct TimedCall {
    float time;
    engine::RecordingAudioEngine::Call call;
  };

  // frameWidth x frameHeight view pixels; name keeps the settings folder apart from other tests'.
  explicit ScenarioHarness(float frameWidth = 480, float frameHeight = 800, const std::string& name = "scenario") {
    using namespace engine;
    Director& director = Director::shared();
    director.reset();
    GLView* view = GLView::shared();
    view->setFrameSize(frameWidth, frameHeight);
    ResolutionHelper* profile = ResolutionHelper::sharedResolutionHelper();
    Size design = profile->getDesignResolution();
    view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::ShowAll);
    director.setView(view);
    director.setContentScaleFactor(profile->getContentScale());
    director.setAnimationInterval(1.0 / 60.0);

    struct stat info;
    if (stat("Resources", &info) == 0) FileUtils::shared().setResourceRoot("Resources");
    FileUtils::shared().setSearchPaths({profile->getSearchDirectory()->getString(), "Sound"});
    GameConfig::shared().restoreBuiltIn();
    if (GameConfig::shared().getTexturesEnciphered()) PvrCcz::setKey(GameConfig::shared().getTextureKey());

    std::string folder = testing::TempDir() + name + "/";
    mkdir(folder.c_str(), 0700);
    FileUtils::shared().setWritablePath(folder);
    SettingsStore::shared().setFilePath(folder + "Settings.xml");

    AudioEngine::setShared(&audio_);
  }

  ~ScenarioHarness() {
    engine::Director::shared().reset();
    engine::AutoreleasePool::current().drain();
    engine::AudioEngine::setShared(nullptr);
  }

  ScenarioHarness(const ScenarioHarness&) = delete;
  ScenarioHarness& operator=(const ScenarioHarness&) = delete;

  // A new scene holding node, running from the next frame on.
  engine::Scene* runWithNode(engine::Node* node, int zOrder = 0) {
    engine::Scene* scene = engine::Scene::create();
    if (node) scene->addChild(node, zOrder);
    engine::Director::shared().runWithScene(scene);
    frame();
    return scene;
  }

  // One frame of the real loop at the fixed step; during it, now() is already the frame's time.
  // Calls made between frames (a direct call from the test) carry the time of the previous frame.
  void frame() {
    stampAudio();
    ++frames_;
    engine::Director::shared().mainLoop(kStep);
    stampAudio();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Whole frames until at least seconds have passed (within the engine's time tolerance).
  void advance(float seconds) { frames(FixedStep::framesIn(seconds)); }
  // Frames until done() holds, at most maxSeconds; false when it never held.
  template <typename Done>
  bool advanceUntil(Done done, float maxSeconds) {
    int limit = static_cast<int>(maxSeconds / kStep) + 1;
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }

  // Scenario time: frames run times the step.
  float now() const { return static_cast<float>(frames_ * static_cast<double>(kStep)); }

  // A finger down and up at a design point, sent in view pixels and dispatched in the next frame.
  void touch(const engine::Point& design) {
    host_input::touchDown(design);
    host_input::touchUp(design);
    frame();
  }

  engine::RecordingAudioEngine& audio() { return audio_; }
  const std::vector<TimedCall>& timedCalls() const { return timedCalls_; }
  // Effects played (file names) at or after a scenario time.
  std::vector<TimedCall> effectsSince(float time) const {
    std::vector<TimedCall> out;
    for (const TimedCall& c : timedCalls_)
      if (c.call.op == "playEffect" && c.time + 1e-4f >= time) out.push_back(c);
    return out;
  }

 private:
  void stampAudio() {
    const auto& calls = audio_.calls();
    for (; seenCalls_ < calls.size(); ++seenCalls_) timedCalls_.push_back({now(), calls[seenCalls_]});
  }

  engine::RecordingAudioEngine audio_;
  uint64_t frames_ = 0;
  size_t seenCalls_ = 0;
  std::vector<TimedCall> timedCalls_;
};
