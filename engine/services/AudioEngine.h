// Sound output: one looping background-music channel with a volume, and one-shot effects.
// Back ends: the SDL2_mixer device on the desktop, the recording null device in tests.
#pragma once
#include <string>

namespace engine {

class AudioEngine {
 public:
  virtual ~AudioEngine() = default;

  // The device in use; a recording null device until a back end installs itself.
  static AudioEngine& shared();
  // Installs a device (ownership stays with the caller, who must outlive its use); null restores the default.
  static void setShared(AudioEngine* device);
  // A volume as every device keeps it: within 0..1, and 0 for what is not a number.
  static float clampVolume(float volume);

  // File names are resolved through FileUtils' search paths.
  virtual void preloadBackgroundMusic(const std::string& file) = 0;
  virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
  virtual void stopBackgroundMusic() = 0;
  virtual void pauseBackgroundMusic() = 0;
  virtual void resumeBackgroundMusic() = 0;
  virtual bool isBackgroundMusicPlaying() const = 0;
  // 0..1, clamped.
  virtual float getBackgroundMusicVolume() const = 0;
  virtual void setBackgroundMusicVolume(float volume) = 0;

  virtual float getEffectsVolume() const = 0;
  virtual void setEffectsVolume(float volume) = 0;
  virtual void preloadEffect(const std::string& file) = 0;
  virtual void unloadEffect(const std::string& file) = 0;
  // Returns an effect id (0 when nothing could be played).
  virtual unsigned int playEffect(const std::string& file, bool loop = false) = 0;
  virtual void stopEffect(unsigned int id) = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
  virtual void stopAllEffects() = 0;
};

}  // namespace engine
