// Web Audio: one AudioContext made at the first click or key; decoded buffers cached by path.
#include "backends/web/WebAudioEngine.h"

#include <emscripten.h>

#include <algorithm>

#include "resources/FileUtils.h"

// clang-format off
EM_JS(void, fizz_audio_install, (void), {
  if (Module.fizzletAudio) return;
  var a = Module.fizzletAudio = {
    ctx: null, buffers: {}, music: null, musicGain: null, effectsGain: null, effects: {},
    wantedMusic: null, musicVolume: 1, effectsVolume: 1, effectsPaused: false, sounds: 0,
    decode: function(path) {
      // The cache holds promises, not buffers, so a second request during decoding shares the
      // first one's work. A file that fails to decode stays cached as a promise of null and is not
      // tried again until it is unloaded; a missing file is not cached, so the next request reads
      // it anew. Callers must have checked that ctx exists.
      if (a.buffers[path]) return a.buffers[path];
      var bytes;
      try { bytes = FS.readFile(path); } catch (e) { console.warn('fizzlet: no sound file ' + path); return null; }
      // decodeAudioData detaches the buffer it is given, and the bytes may be a view into a larger
      // one; the slice hands over a copy of exactly this file.
      a.buffers[path] = a.ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length))
        .catch(function(e) { console.warn('fizzlet: cannot decode ' + path); return null; });
      return a.buffers[path];
    },
    start: function() {
      // Runs at every gesture, but only the first makes a context.
      if (a.ctx) return;
      var C = window.AudioContext || window.webkitAudioContext;
      if (!C) return;
      a.ctx = new C();
      // The volumes may have been set before there was a context; the new gains take them over
      // here.
      a.musicGain = a.ctx.createGain(); a.musicGain.gain.value = a.musicVolume; a.musicGain.connect(a.ctx.destination);
      a.effectsGain = a.ctx.createGain(); a.effectsGain.gain.value = a.effectsVolume; a.effectsGain.connect(a.ctx.destination);
      // Music asked for before the first gesture was only noted in wantedMusic; it starts now.
      if (a.wantedMusic) a.playMusic(a.wantedMusic.path, a.wantedMusic.loop, 0);
    },
    playMusic: function(path, loop, offset) {
      a.stopMusic();
      // The record is also the request's identity: each call makes a new one, which the decode
      // callback compares against.
      a.wantedMusic = { path: path, loop: loop, offset: offset, startedAt: 0 };
      if (!a.ctx) return;
      var wanted = a.wantedMusic, p = a.decode(path);
      if (!p) return;
      p.then(function(buffer) {
        // Decoding ends later, and meanwhile the music may have been stopped, paused or replaced.
        // Comparing the record and not the path also drops an older request for the same file.
        if (!buffer || a.wantedMusic !== wanted || wanted.paused) return;
        var s = a.ctx.createBufferSource();
        s.buffer = buffer; s.loop = !!loop; s.connect(a.musicGain);
        // startedAt is the context time at which position zero would have played. With a 60 s
        // buffer, offset 75 and the clock at 100, playback begins at 15 and startedAt is 85; a
        // pause at 110 then gives offset 25.
        wanted.startedAt = a.ctx.currentTime - (wanted.offset % buffer.duration);
        s.start(0, wanted.offset % buffer.duration);
        wanted.source = s;
      });
    },
    stopMusic: function() {
      // Clearing wantedMusic also cancels a start that is still waiting for its decode.
      var w = a.wantedMusic;
      if (w && w.source) { try { w.source.stop(); } catch (e) {} w.source = null; }
      a.wantedMusic = null;
    },
    pauseMusic: function() {
      // A source node can be started only once, so pausing stops it and keeps the position for a
      // new one. If the decode is still running, the flag alone keeps it from starting.
      var w = a.wantedMusic;
      if (!w) return;
      w.paused = true;
      if (w.source && a.ctx) { w.offset = a.ctx.currentTime - w.startedAt; try { w.source.stop(); } catch (e) {} w.source = null; }
    },
    resumeMusic: function() {
      // playMusic makes a fresh record without the paused flag and continues from the saved
      // offset.
      var w = a.wantedMusic;
      if (w && w.paused) a.playMusic(w.path, w.loop, w.offset || 0);
    },
    playEffect: function(path, id, loop) {
      // Effects asked for without a context or during a pause are dropped, not queued, so no late
      // burst follows.
      if (!a.ctx || a.effectsPaused) return;
      var p = a.decode(path);
      if (!p) return;
      p.then(function(buffer) {
        if (!buffer) return;
        var s = a.ctx.createBufferSource();
        s.buffer = buffer; s.loop = !!loop; s.connect(a.effectsGain);
        // An effect that runs out removes itself, so the table does not grow with each sound.
        s.onended = function() { delete a.effects[id]; };
        a.effects[id] = s; a.sounds++;
        s.start();
      });
    },
    stopEffects: function() {
      for (var id in a.effects) { try { a.effects[id].stop(); } catch (e) {} }
      a.effects = {};
    }
  };
  // Browsers let a page sound only after a gesture: the first one starts the context.
  var gesture = function() {
    // The listeners stay for the life of the page, so a later gesture also revives a context that
    // is suspended. They listen in the capture phase, ahead of handlers on the page's elements
    // that might stop the event.
    a.start();
    if (a.ctx && a.ctx.state === 'suspended') a.ctx.resume();
  };
  ['pointerdown', 'keydown', 'touchend'].forEach(function(type) { window.addEventListener(type, gesture, true); });
  // A hidden tab is silent and costs nothing: the context is suspended until the tab shows again.
  document.addEventListener('visibilitychange', function() {
    if (!a.ctx) return;
    if (document.hidden) a.ctx.suspend(); else a.ctx.resume();
  });
});

// UTF8ToString copies the path into a JS string, which the decode callback can use after the C++
// string is gone.
EM_JS(void, fizz_audio_play_music, (const char* path, int loop), {
  Module.fizzletAudio.playMusic(UTF8ToString(path), loop, 0);
});
EM_JS(void, fizz_audio_stop_music, (void), { Module.fizzletAudio.stopMusic(); });
EM_JS(void, fizz_audio_pause_music, (void), { Module.fizzletAudio.pauseMusic(); });
EM_JS(void, fizz_audio_resume_music, (void), { Module.fizzletAudio.resumeMusic(); });
// Both values are stored even when the gains do not exist yet; start() applies them.
EM_JS(void, fizz_audio_set_volumes, (float music, float effects), {
  var a = Module.fizzletAudio;
  a.musicVolume = music; a.effectsVolume = effects;
  if (a.musicGain) a.musicGain.gain.value = music;
  if (a.effectsGain) a.effectsGain.gain.value = effects;
});
// Before the first gesture there is no context to decode with, so this does nothing and the file
// is decoded when first played.
EM_JS(void, fizz_audio_preload, (const char* path), {
  var a = Module.fizzletAudio;
  if (a.ctx) a.decode(UTF8ToString(path));
});
// Drops only the cached buffer; a source already playing keeps its own reference and plays on.
EM_JS(void, fizz_audio_unload, (const char* path), { delete Module.fizzletAudio.buffers[UTF8ToString(path)]; });
EM_JS(void, fizz_audio_play_effect, (const char* path, unsigned id, int loop), {
  Module.fizzletAudio.playEffect(UTF8ToString(path), id, loop);
});
// An id that has finished or never sounded has no entry, and nothing happens.
EM_JS(void, fizz_audio_stop_effect, (unsigned id), {
  var s = Module.fizzletAudio.effects[id];
  if (s) { try { s.stop(); } catch (e) {} delete Module.fizzletAudio.effects[id]; }
});
// Pausing ends the running effects for good; resuming only lets new ones start.
EM_JS(void, fizz_audio_pause_effects, (int paused), {
  var a = Module.fizzletAudio;
  a.effectsPaused = !!paused;
  if (paused) a.stopEffects();
});
EM_JS(void, fizz_audio_stop_effects, (void), { Module.fizzletAudio.stopEffects(); });
// clang-format on

namespace engine {

namespace {

// Callers take an empty path to mean that the file is not there.
std::string pathOf(const std::string& file) {
  return FileUtils::shared().fullPathForFilename(file);
}

// The engine that the exported function below reaches; the constructor sets it, and the last one
// made wins.
WebAudioEngine* gEngine = nullptr;

}  // namespace
}  // namespace engine

extern "C" {

// EMSCRIPTEN_KEEPALIVE exports the function to the page's scripts and stops the linker from
// dropping it. Before an engine exists the call does nothing.
EMSCRIPTEN_KEEPALIVE void fizz_audio_sounds_arrived() {
  if (engine::gEngine) engine::gEngine->soundsArrived();
}

}  // extern "C"

namespace engine {

// The JS state must exist before any other fizz_audio call; installing again keeps the state
// already there.
WebAudioEngine::WebAudioEngine() {
  fizz_audio_install();
  gEngine = this;
}

void WebAudioEngine::soundsArrived() {
  if (pendingMusic_.empty() || !musicOn_) return;
  // Copied because playBackgroundMusic() clears pendingMusic_ and musicPaused_, and would empty
  // its own argument if handed the member. If the file is still not found, it becomes pending
  // again.
  const std::string file = pendingMusic_;
  const bool paused = musicPaused_;
  pendingMusic_.clear();
  playBackgroundMusic(file, pendingLoop_);
  // A decode promise answers only after the running code returns, so no sound slips out between
  // the play and the pause.
  if (paused) pauseBackgroundMusic();
}

void WebAudioEngine::preloadBackgroundMusic(const std::string& file) {
  const std::string path = pathOf(file);
  if (!path.empty()) fizz_audio_preload(path.c_str());
}

void WebAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  const std::string path = pathOf(file);
  pendingMusic_.clear();
  if (path.empty()) {
    // Not in yet (or missing): tried again when the page's sounds arrive.
    pendingMusic_ = file;
    // The music counts as on while it waits, so that pausing, resuming and stopping work on it as
    // on music that plays.
    pendingLoop_ = loop;
    musicOn_ = true;
    musicPaused_ = false;
    return;
  }
  fizz_audio_play_music(path.c_str(), loop ? 1 : 0);
  musicOn_ = true;
  musicPaused_ = false;
}

void WebAudioEngine::stopBackgroundMusic() {
  pendingMusic_.clear();
  fizz_audio_stop_music();
  musicOn_ = false;
  musicPaused_ = false;
}

// For music still waiting for its file only the flag matters; soundsArrived() reads it.
void WebAudioEngine::pauseBackgroundMusic() {
  if (!musicOn_) return;
  fizz_audio_pause_music();
  musicPaused_ = true;
}

void WebAudioEngine::resumeBackgroundMusic() {
  if (!musicOn_ || !musicPaused_) return;
  fizz_audio_resume_music();
  musicPaused_ = false;
}

// Tells what was asked for, not what is heard: it is true as well while the music waits for its
// file or the first gesture.
bool WebAudioEngine::isBackgroundMusicPlaying() const {
  return musicOn_ && !musicPaused_;
}

// The JS call takes both volumes, so both are read back from the getters and the argument is
// unused.
void WebAudioEngine::backgroundMusicVolumeSet(float) {
  fizz_audio_set_volumes(getBackgroundMusicVolume(), getEffectsVolume());
}

void WebAudioEngine::effectsVolumeSet(float) {
  fizz_audio_set_volumes(getBackgroundMusicVolume(), getEffectsVolume());
}

// Music and effects share one cache by path, so preloading is the same for both.
void WebAudioEngine::preloadEffect(const std::string& file) {
  preloadBackgroundMusic(file);
}

// With the shared cache this also forgets the buffer of music played from the same file.
void WebAudioEngine::unloadEffect(const std::string& file) {
  const std::string path = pathOf(file);
  if (!path.empty()) fizz_audio_unload(path.c_str());
}

// Returns 0 when the file is not found. An id is given even if the JS side drops the effect;
// stopping it later is harmless.
unsigned int WebAudioEngine::playEffect(const std::string& file, bool loop) {
  const std::string path = pathOf(file);
  if (path.empty()) return 0;
  const unsigned int id = nextEffect_++;
  // After 4294967295 the counter wraps to 0, which means no effect, so it is skipped.
  if (nextEffect_ == 0) nextEffect_ = 1;
  fizz_audio_play_effect(path.c_str(), id, loop ? 1 : 0);
  return id;
}

void WebAudioEngine::stopEffect(unsigned int id) {
  fizz_audio_stop_effect(id);
}
void WebAudioEngine::pauseAllEffects() {
  fizz_audio_pause_effects(1);
}
void WebAudioEngine::resumeAllEffects() {
  fizz_audio_pause_effects(0);
}
// Leaves the pause flag alone, so unless effects are paused new ones may start at once.
void WebAudioEngine::stopAllEffects() {
  fizz_audio_stop_effects();
}

}  // namespace engine
