// Boots the real game on an offscreen window's context for the render tests and the benchmarks: a data
// folder of its own, the built content under Resources/, a recording audio device, the frame size and
// the launch, as a host would give them.
#pragma once
#include <string>

namespace engine {
class RecordingAudioEngine;
}

namespace offscreen {

struct GameBoot {
  int width = 480;
  int height = 800;
  // The writable folder (ending in '/'), made when missing; the settings file lives in it.
  std::string dataDir;
  // Removes the settings file first, so that the game starts as on a fresh install.
  bool freshSettings = false;
  // Draws through GLES2 from the first frame; false leaves the director's renderer as it is, for a
  // test that lets play run undrawn and hands a renderer in later.
  bool drawNow = true;
  // Frames run at 1/60 s after the launch.
  int frames = 0;
};

// Sets the game's world up and launches it; the application lives for the process, as on a device,
// so a second boot in the same process reuses it. False when the launch fails.
bool bootGame(const GameBoot& boot);

// The audio device the booted game plays through.
engine::RecordingAudioEngine& audio();

}  // namespace offscreen
