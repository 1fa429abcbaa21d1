// A sound device that plays nothing and records every call in order, with a real device's state, for tests.
#pragma once
#include <string>
#include <vector>

#include "services/AudioEngine.h"

namespace engine {

class RecordingAudioEngine : public AudioEngine {
 public:
  // op is the method name ("playEffect", "setBackgroundMusicVolume", …); value is the volume as
  // asked for, or the effect id for stopEffect; loop is the loop flag of the play calls.
  struct Call {
    std::string op;
    std::string file;
    float value = 0;
    bool loop = false;
  };

  const std::vector<Call>& calls() const { return calls_; }
  void clear() { calls_.clear(); }
  int count(const std::string& op) const;
  // The music file last started ("" after stop).
  const std::string& currentMusic() const { return music_; }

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

 protected:
  void backgroundMusicVolumeSet(float asked) override;
  void effectsVolumeSet(float asked) override;

 private:
  void record(const char* op, const std::string& file = std::string(), float value = 0, bool loop = false);

  std::vector<Call> calls_;
  std::string music_;
  bool musicPlaying_ = false;
  bool musicPaused_ = false;
  unsigned int nextEffectId_ = 1;
};

}  // namespace engine
