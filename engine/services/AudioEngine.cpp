// The process's sound device: whatever a back end installed, else a recording null device.
#include "services/AudioEngine.h"

#include "services/RecordingAudioEngine.h"

namespace engine {

namespace {

AudioEngine* gInstalled = nullptr;

AudioEngine& fallback() {
  static RecordingAudioEngine device;
  return device;
}

}  // namespace

AudioEngine& AudioEngine::shared() {
  return gInstalled ? *gInstalled : fallback();
}

void AudioEngine::setShared(AudioEngine* device) {
  gInstalled = device;
}

}  // namespace engine
