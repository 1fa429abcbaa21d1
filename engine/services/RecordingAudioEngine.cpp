// A sound device that plays nothing and records every call in order, with a real device's state, for tests.
#include "services/RecordingAudioEngine.h"

#include <algorithm>
#include <cmath>

namespace engine {

int RecordingAudioEngine::count(const std::string& op) const {
  return int(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.op == op; }));
}

void RecordingAudioEngine::record(const char* op, const std::string& file, float value, bool loop) {
  calls_.push_back(Call{op, file, value, loop});
}

void RecordingAudioEngine::preloadBackgroundMusic(const std::string& file) {
  record("preloadBackgroundMusic", file);
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  record("playBackgroundMusic", file, 0, loop);
  // An empty name is recorded but starts nothing, and music already playing goes on.
  if (file.empty()) return;
  music_ = file;
  musicPlaying_ = true;
  musicPaused_ = false;
}

void RecordingAudioEngine::stopBackgroundMusic() {
  record("stopBackgroundMusic");
  music_.clear();
  musicPlaying_ = false;
  musicPaused_ = false;
}

void RecordingAudioEngine::pauseBackgroundMusic() {
  record("pauseBackgroundMusic");
  if (musicPlaying_) musicPaused_ = true;
}

void RecordingAudioEngine::resumeBackgroundMusic() {
  record("resumeBackgroundMusic");
  musicPaused_ = false;
}

bool RecordingAudioEngine::isBackgroundMusicPlaying() const {
  return musicPlaying_ && !musicPaused_;
}

void RecordingAudioEngine::backgroundMusicVolumeSet(float asked) {
  record("setBackgroundMusicVolume", std::string(), asked);
}

void RecordingAudioEngine::effectsVolumeSet(float asked) {
  record("setEffectsVolume", std::string(), asked);
}

void RecordingAudioEngine::preloadEffect(const std::string& file) {
  record("preloadEffect", file);
}

void RecordingAudioEngine::unloadEffect(const std::string& file) {
  record("unloadEffect", file);
}

unsigned int RecordingAudioEngine::playEffect(const std::string& file, bool loop) {
  record("playEffect", file, 0, loop);
  // Ids count up from 1, so 0 can mean that nothing was started; an empty name uses up no id.
  return file.empty() ? 0 : nextEffectId_++;
}

void RecordingAudioEngine::stopEffect(unsigned int id) {
  // The id travels in the float field, which is exact up to 16777216.
  record("stopEffect", std::string(), float(id));
}

void RecordingAudioEngine::pauseAllEffects() {
  record("pauseAllEffects");
}

void RecordingAudioEngine::resumeAllEffects() {
  record("resumeAllEffects");
}

void RecordingAudioEngine::stopAllEffects() {
  record("stopAllEffects");
}

}  // namespace engine
