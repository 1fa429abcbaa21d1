// The "host" sound device: every audio-engine call handed to the host's table (fizzlet_audio_callbacks).
#pragma once
#include "fizzlet/fizzlet.h"
#include "services/AudioEngine.h"

class HostAudioEngine : public engine::AudioEngine {
 public:
  explicit HostAudioEngine(const fizzlet_audio_callbacks& table) : table_(table) {}

  void preloadBackgroundMusic(const std::string& file) override;
  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override { return musicPlaying_; }

  void preloadEffect(const std::string& file) override;
  void unloadEffect(const std::string& file) override;
  unsigned int playEffect(const std::string& file, bool loop = false) override;
  void stopEffect(unsigned int id) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void stopAllEffects() override;

 protected:
  void backgroundMusicVolumeSet(float asked) override;
  void effectsVolumeSet(float asked) override;

 private:
  fizzlet_audio_callbacks table_;
  bool musicPlaying_ = false;
};
