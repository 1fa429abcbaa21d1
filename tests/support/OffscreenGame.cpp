// The offscreen game boot.
#include "support/OffscreenGame.h"

#include <sys/stat.h>

#include <cstdio>

#include "GameApp.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "render/gles/Gles2Renderer.h"
#include "resources/FileUtils.h"
#include "services/AudioEngine.h"
#include "services/RecordingAudioEngine.h"
#include "services/SettingsStore.h"

namespace offscreen {

// Points the engine's shared services at one data folder, launches the game and steps it by a
// fixed 1/60 s. The audio device is a function static, so every boot and every caller gets the
// same recorder.
engine::RecordingAudioEngine& audio() {
  static engine::RecordingAudioEngine device;
  return device;
}

bool bootGame(const GameBoot& boot) {
  mkdir(boot.dataDir.c_str(), 0700);
  const std::string settings = boot.dataDir + "Settings.xml";
  if (boot.freshSettings) std::remove(settings.c_str());
  engine::FileUtils::shared().setWritablePath(boot.dataDir);
  engine::SettingsStore::shared().setFilePath(settings);
  engine::FileUtils::shared().setResourceRoot("Resources");
  engine::AudioEngine::setShared(&audio());
  engine::GLView::shared()->setFrameSize(static_cast<float>(boot.width), static_cast<float>(boot.height));
  // The renderer needs a current GL context; without one the boot fails here, before the game is
  // launched.
  if (boot.drawNow) {
    std::unique_ptr<engine::Renderer> renderer = engine::Gles2Renderer::createForCurrentContext();
    if (!renderer) return false;
    engine::Director::shared().setRenderer(std::move(renderer));
  }
  // A later boot skips only the launch; its paths, frame size, renderer and frames still take
  // effect.
  if (!engine::Application::shared()) {
    GameApp* app = new GameApp();  // lives for the process, as on a device
    if (!app->run()) return false;
  }
  for (int i = 0; i < boot.frames; ++i) engine::Director::shared().mainLoop(1.0f / 60.0f);
  return true;
}

}  // namespace offscreen
