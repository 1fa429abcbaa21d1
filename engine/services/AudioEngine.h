// Sound output: one looping background-music channel with a volume, and one-shot effects.
// Back ends: the SDL2_mixer device on the desktop, the page's Web Audio device, the host's callbacks
// ("host"), and the recording null device in tests. The two volumes are kept here, within 0..1 (0 for
// what is not a number); a device is told of each change through its hook.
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

  // File names are resolved through FileUtils' search paths.
  virtual void preloadBackgroundMusic(const std::string& file) = 0;
  virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
  virtual void stopBackgroundMusic() = 0;
  virtual void pauseBackgroundMusic() = 0;
  virtual void resumeBackgroundMusic() = 0;
  virtual bool isBackgroundMusicPlaying() const = 0;
  // 0..1, clamped.
  float getBackgroundMusicVolume() const { return musicVolume_; }
  void setBackgroundMusicVolume(float volume);

  float getEffectsVolume() const { return effectsVolume_; }
  void setEffectsVolume(float volume);
  virtual void preloadEffect(const std::string& file) = 0;
  virtual void unloadEffect(const std::string& file) = 0;
  // Returns an effect id (0 when nothing could be played).
  virtual unsigned int playEffect(const std::string& file, bool loop = false) = 0;
  virtual void stopEffect(unsigned int id) = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
  virtual void stopAllEffects() = 0;

 protected:
  // A volume was just set and kept (the getter gives it, clamped); `asked` is the value as the caller
  // gave it.
  virtual void backgroundMusicVolumeSet(float asked) = 0;
  virtual void effectsVolumeSet(float asked) = 0;

 private:
  static float clampVolume(float volume);

  float musicVolume_ = 1;
  float effectsVolume_ = 1;
};

}  // namespace engine
