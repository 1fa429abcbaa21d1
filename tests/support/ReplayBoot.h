// Starts the real game headless as a recorded session began (an empty data folder given the recording's
// files, lrand48 at the recorded state, the recorded size and language), and plays recordings in it:
// shared by the replay scenario tests and the replay benchmark. One game per process, as on a device.
#pragma once
#include <filesystem>
#include <string>

#include "GameApp.h"
#include "base/AutoreleasePool.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/HostEnvironment.h"
#include "core/InputReplayer.h"
#include "resources/FileUtils.h"
#include "services/RecordingAudioEngine.h"
#include "services/SettingsStore.h"

namespace replay_support {

// The committed recordings (tests/support/recordings).
inline std::string recordingsFolder() {
  return FIZZ_RECORDINGS_DIR;
}

// Boots the game in folder (emptied first) at width x height; with a replayer, from its set-up. False
// with *error when the folder cannot be prepared or the launch fails.
inline bool bootGame(const std::string& folder, int width, int height, const std::string& language,
                     const engine::InputReplayer* replayer, std::string* error) {
  using namespace engine;
  if (Application::shared()) {
    *error = "a game ran already in this process; run each replay in a process of its own";
    return false;
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder, ignored);
  if (replayer && !replayer->prepareDataFolder(folder, error)) return false;
  static RecordingAudioEngine audio;
  HostEnvironment& host = HostEnvironment::shared();
  if (std::filesystem::is_directory("Resources")) host.setContentFolder("Resources");
  host.setWritableFolder(folder + "/");
  host.setLanguage(language);
  host.setAudioEngine(&audio, "recording");
  SettingsStore::shared().setFilePath(folder + "/Settings.xml");
  host.settle();
  if (replayer) replayer->restoreRandomState();
  GLView::shared()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
  GameApp* app = new GameApp();  // lives for the process, as the library's does
  if (!app->run()) {
    *error = "the game did not launch";
    return false;
  }
  return true;
}

inline bool bootForReplay(const std::string& folder, engine::InputReplayer& replayer, std::string* error) {
  const engine::InputRecording& r = replayer.recording();
  if (!bootGame(folder, r.width, r.height, r.language, &replayer, error)) return false;
  replayer.fitTo(r.width, r.height);
  return true;
}

// One frame of the replay through the real loop; false once the recording is over.
inline bool replayFrame(engine::InputReplayer& replayer) {
  float dt = 0;
  if (!replayer.nextFrame(&dt)) {
    // The events after the last frame ran outside a frame (the exit's save): what they made goes now.
    engine::AutoreleasePool::current().drain();
    return false;
  }
  engine::Director::shared().mainLoop(dt);
  return true;
}

}  // namespace replay_support
