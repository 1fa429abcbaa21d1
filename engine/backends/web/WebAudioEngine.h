// Sound in the browser through Web Audio: files decoded by the browser (WAV and MP3), one looping music
// channel with a gain, one-shot effects. Nothing sounds before the player's first click or key, as
// browsers demand; music asked for before then starts with it.
#pragma once
#include "services/AudioEngine.h"

namespace engine {

class WebAudioEngine : public AudioEngine {
 public:
  WebAudioEngine();

  void preloadBackgroundMusic(const std::string& file) override;
  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override;

  void preloadEffect(const std::string& file) override;
  void unloadEffect(const std::string& file) override;
  unsigned int playEffect(const std::string& file, bool loop = false) override;
  void stopEffect(unsigned int id) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void stopAllEffects() override;
  // The page's sounds are in: music asked for before then starts.
  void soundsArrived();

 protected:
  void backgroundMusicVolumeSet(float asked) override;
  void effectsVolumeSet(float asked) override;

 private:
  bool musicOn_ = false;
  bool musicPaused_ = false;
  unsigned int nextEffect_ = 1;
  // Music asked for before its file was in (the page loads the sounds after the start).
  std::string pendingMusic_;
  bool pendingLoop_ = false;
};

}  // namespace engine
