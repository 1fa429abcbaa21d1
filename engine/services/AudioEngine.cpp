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

float AudioEngine::clampVolume(float volume) {
  if (!(volume > 0.0f)) return 0.0f;  // NaN too
  return volume < 1.0f ? volume : 1.0f;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
  musicVolume_ = clampVolume(volume);
  backgroundMusicVolumeSet(volume);
}

void AudioEngine::setEffectsVolume(float volume) {
  effectsVolume_ = clampVolume(volume);
  effectsVolumeSet(volume);
}

}  // namespace engine
