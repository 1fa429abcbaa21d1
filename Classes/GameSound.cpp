// Sound manager on the engine's audio device; the sound setting is read at every call, never cached.
#include "GameSound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "AppSetting.h"
#include "DataSource.h"
#include "core/Director.h"
#include "core/Scheduler.h"
#include "services/AudioEngine.h"

using namespace engine;

namespace {
// A running fade is one scheduler entry under this key and the sound object. Starting, ending and
// isFading() must all use the same pair, so at most one fade can be found and removed.
const char* const kFadeKey = "GameSound.fade";
}

GameSound* GameSound::sharedGameSound() {
  static GameSound* sound = new GameSound();
  return sound;
}

// The scheduled callback holds a plain this pointer, so the entry has to go before the object
// does.
GameSound::~GameSound() {
  unscheduleFade();
}

bool GameSound::isSoundOn() {
  DataSource* data = DataSource::sharedDataSource();
  AppSetting* setting = data ? data->getAppSetting() : nullptr;
  // Without a data source or a setting object, sound counts as off.
  return setting && setting->getIsSoundOn();
}

std::string GameSound::effectFile(GameSoundEffect effect) {
  switch (effect) {
    case kGameSoundEffectButton:
      return "EffectButton.wav";
    case kGameSoundEffectFall:
      return "EffectFall.wav";
    case kGameSoundEffectSelectStar:
      return "EffectSelectStar.wav";
    case kGameSoundEffectLevelCleared:
      return "EffectLevelCleared.wav";
    case kGameSoundEffectGood:
      return "EffectGood.wav";
    case kGameSoundEffectGameOver:
      return "EffectGameOver.wav";
    case kGameSoundEffectReplace:
      return "EffectReplace.wav";
  }
  // Reached only by a value outside the enum; callers take the empty name as nothing to play or
  // load.
  return "";
}

std::string GameSound::backgroundFile(GameSoundBackground background) {
  return background == kGameSoundBackgroundGame ? "GameBG.mp3" : "";
}

void GameSound::playBackground(GameSoundBackground background) {
  if (!isSoundOn()) return;
  if (background == kGameSoundBackgroundNone || background == currentBackground_) return;
  std::string file = backgroundFile(background);
  if (file.empty()) return;
  // update() compares this with the fade's track to choose between fading out and moving to the
  // target volume.
  currentBackground_ = background;
  AudioEngine::shared().playBackgroundMusic(file, true);
}

void GameSound::stopBackground() {
  // Forgetting the track lets playBackground() start the same one again instead of taking it as
  // already playing.
  currentBackground_ = kGameSoundBackgroundNone;
  unscheduleFade();
  AudioEngine::shared().stopBackgroundMusic();
}

void GameSound::setBackgroundVolume(float volume) {
  AudioEngine::shared().setBackgroundMusicVolume(volume);
}

void GameSound::fadeToBackground(GameSoundBackground background, float volume) {
  fadeBackground_ = background;
  // The device holds volumes in 0..1; a target outside it could never be reached and the fade
  // would run for ever.
  fadeVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  unscheduleFade();
  scheduleFade();
}

void GameSound::update(float dt) {
  AudioEngine& audio = AudioEngine::shared();
  // Read back from the device at each step, so a fade goes on from whatever setBackgroundVolume()
  // last set.
  float u = audio.getBackgroundMusicVolume();
  if (fadeBackground_ == currentBackground_) {
    if (u < fadeVolume_) u = std::min(u + dt, fadeVolume_);
    if (u > fadeVolume_) u = std::max(u - dt, fadeVolume_);
    // The exact comparison works because min and max return the target itself once a step would
    // pass it: from 0.5 to 1 with dt 0.25 gives 0.75, then 1.
    if (u == fadeVolume_) unscheduleFade();
    audio.setBackgroundMusicVolume(u);
    return;
  }
  // The old track must be silent before the change: from 0.5 with dt 0.25 two steps reach 0, the
  // third starts the new track, and later steps raise it.
  if (u <= 0) {
    playBackground(fadeBackground_);
    return;
  }
  audio.setBackgroundMusicVolume(std::max(u - dt, 0.0f));
}

bool GameSound::isFading() const {
  return Director::shared().getScheduler()->isScheduled(this, kFadeKey);
}

void GameSound::scheduleFade() {
  Director::shared().getScheduler()->schedule([this](float dt) { update(dt); }, this, kFadeKey, 0, false);
}

void GameSound::unscheduleFade() {
  Director::shared().getScheduler()->unschedule(this, kFadeKey);
}

void GameSound::playEffect(GameSoundEffect effect) {
  if (!isSoundOn()) return;
  std::string file = effectFile(effect);
  if (!file.empty()) AudioEngine::shared().playEffect(file, false);
}

void GameSound::playEliminateEffect(int n) {
  if (!isSoundOn() || n <= 0) return;
  n = std::min(n, kEliminateEffectCount);
  // The longest name, for 14, takes 22 bytes with its terminator.
  char file[32];
  std::snprintf(file, sizeof file, "EliminateEffect%d.wav", n);
  AudioEngine::shared().playEffect(file, false);
}

// Does not look at the sound setting, so effects can be loaded while sound is off.
void GameSound::preloadEffect(GameSoundEffect effect) {
  std::string file = effectFile(effect);
  if (!file.empty()) AudioEngine::shared().preloadEffect(file);
}

void GameSound::unloadEffect(GameSoundEffect effect) {
  std::string file = effectFile(effect);
  if (!file.empty()) AudioEngine::shared().unloadEffect(file);
}

void GameSound::stopAllEffects() {
  AudioEngine::shared().stopAllEffects();
}
