// Each entry of the table is the device's own call of the same name.
#include "EngineAudioCallbacks.h"

#include "services/AudioEngine.h"

namespace {

engine::AudioEngine* device(void* user) {
  return static_cast<engine::AudioEngine*>(user);
}

}  // namespace

fizzlet_audio_callbacks engineAudioCallbacks(engine::AudioEngine* audio) {
  fizzlet_audio_callbacks t{};
  t.user = audio;
  t.preload_effect = [](void* u, const char* f) { device(u)->preloadEffect(f); };
  t.unload_effect = [](void* u, const char* f) { device(u)->unloadEffect(f); };
  t.play_effect = [](void* u, const char* f, int loop) { return device(u)->playEffect(f, loop != 0); };
  t.stop_effect = [](void* u, unsigned id) { device(u)->stopEffect(id); };
  t.pause_all_effects = [](void* u) { device(u)->pauseAllEffects(); };
  t.resume_all_effects = [](void* u) { device(u)->resumeAllEffects(); };
  t.stop_all_effects = [](void* u) { device(u)->stopAllEffects(); };
  t.preload_music = [](void* u, const char* f) { device(u)->preloadBackgroundMusic(f); };
  t.play_music = [](void* u, const char* f, int loop) { device(u)->playBackgroundMusic(f, loop != 0); };
  t.stop_music = [](void* u) { device(u)->stopBackgroundMusic(); };
  t.pause_music = [](void* u) { device(u)->pauseBackgroundMusic(); };
  t.resume_music = [](void* u) { device(u)->resumeBackgroundMusic(); };
  t.set_music_volume = [](void* u, float v) { device(u)->setBackgroundMusicVolume(v); };
  t.set_effects_volume = [](void* u, float v) { device(u)->setEffectsVolume(v); };
  return t;
}
