// Each entry of the table is the device's own call of the same name.
#include "EngineAudioCallbacks.h"

#include "CallbackTables.h"
#include "services/AudioEngine.h"

namespace {

engine::AudioEngine* device(void* user) {
  return static_cast<engine::AudioEngine*>(user);
}

// The table's calls, by the names audioCallbackTable fills it from.
struct DeviceCalls {
  static void preloadEffect(void* u, const char* f) { device(u)->preloadEffect(f); }
  static void unloadEffect(void* u, const char* f) { device(u)->unloadEffect(f); }
  static unsigned playEffect(void* u, const char* f, int loop) { return device(u)->playEffect(f, loop != 0); }
  static void stopEffect(void* u, unsigned id) { device(u)->stopEffect(id); }
  static void pauseAllEffects(void* u) { device(u)->pauseAllEffects(); }
  static void resumeAllEffects(void* u) { device(u)->resumeAllEffects(); }
  static void stopAllEffects(void* u) { device(u)->stopAllEffects(); }
  static void preloadMusic(void* u, const char* f) { device(u)->preloadBackgroundMusic(f); }
  static void playMusic(void* u, const char* f, int loop) { device(u)->playBackgroundMusic(f, loop != 0); }
  static void stopMusic(void* u) { device(u)->stopBackgroundMusic(); }
  static void pauseMusic(void* u) { device(u)->pauseBackgroundMusic(); }
  static void resumeMusic(void* u) { device(u)->resumeBackgroundMusic(); }
  static void setMusicVolume(void* u, float v) { device(u)->setBackgroundMusicVolume(v); }
  static void setEffectsVolume(void* u, float v) { device(u)->setEffectsVolume(v); }
};

}  // namespace

fizzlet_audio_callbacks engineAudioCallbacks(engine::AudioEngine* audio) {
  return audioCallbackTable<DeviceCalls>(audio);
}
