// The desktop sound device on SDL2_mixer.
#include "backends/sdl/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "resources/FileUtils.h"

namespace engine {

namespace {
constexpr int kChannels = 16;

int mixerVolume(float v) {
  return static_cast<int>(AudioEngine::clampVolume(v) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

// Started in the body: every member is initialised before the opener writes to them.
SdlAudioEngine::SdlAudioEngine(bool openNow) {
  if (openNow) beginOpening();
}

void SdlAudioEngine::beginOpening() {
  if (opening_ != Opening::NotStarted) return;
  opening_ = Opening::Running;
  opener_ = SDL_CreateThread(
      [](void* self) {
        static_cast<SdlAudioEngine*>(self)->openDevice();
        return 0;
      },
      "audio-open", this);
  if (!opener_) {
    openError_ = std::string("cannot start the audio opener (") + SDL_GetError() + ")";
    opening_ = Opening::Done;
  }
}

void SdlAudioEngine::joinOpener() {
  if (!opener_) return;
  SDL_WaitThread(opener_, nullptr);
  opener_ = nullptr;
}

// On the opener thread: only SDL and the mixer, no logging (a host's log sink may be bound to its thread).
void SdlAudioEngine::openDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    openError_ = std::string("no audio device (") + SDL_GetError() + ")";
  } else {
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      openError_ = std::string("cannot open the mixer (") + Mix_GetError() + ")";
      Mix_Quit();
      // Shutting a failed device down can wait on the sound system's threads: here, not on the frame.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
      Mix_AllocateChannels(kChannels);
    }
  }
  opening_ = Opening::Done;
  MainThreadQueue::shared().post([] {
    if (auto* device = dynamic_cast<SdlAudioEngine*>(&AudioEngine::shared())) device->settle();
  });
}

bool SdlAudioEngine::ready() {
  if (opening_ == Opening::Done) settle();
  return open_;
}

void SdlAudioEngine::settle() {
  if (opening_ != Opening::Done) return;
  joinOpener();
  opening_ = Opening::Settled;
  if (!openError_.empty()) {
    logWarning("audio: %s; sounds are silent", openError_.c_str());
    return;
  }
  open_ = true;
  channelIds_.assign(kChannels, 0);
  channelChunks_.assign(kChannels, nullptr);
  Mix_VolumeMusic(mixerVolume(musicVolume_));
  Mix_Volume(-1, mixerVolume(effectsVolume_));
  if (!pendingMusic_.empty()) {
    const bool paused = musicPaused_;
    playBackgroundMusic(pendingMusic_, pendingLoop_);
    if (paused) pauseBackgroundMusic();
    pendingMusic_.clear();
  }
}

bool SdlAudioEngine::isOpen() {
  beginOpening();
  joinOpener();
  return ready();
}

SdlAudioEngine::~SdlAudioEngine() {
  // Whoever installed it (install() or the host environment), the engine must not keep a dead device.
  if (&AudioEngine::shared() == this) AudioEngine::setShared(nullptr);
  joinOpener();
  if (opening_ == Opening::Done && openError_.empty()) open_ = true;
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& m : music_) Mix_FreeMusic(m.second);
  for (auto& c : chunks_) Mix_FreeChunk(c.second);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioEngine::install() {
  AudioEngine::setShared(this);
}

std::string SdlAudioEngine::resolve(const std::string& file) {
  std::string path = file.empty() ? std::string() : FileUtils::shared().fullPathForFilename(file);
  if (path.empty() && reported_.insert(file).second) logWarning("audio: no sound file '%s'", file.c_str());
  return path;
}

Mix_Chunk* SdlAudioEngine::chunkFor(const std::string& file) {
  auto it = chunks_.find(file);
  if (it != chunks_.end()) return it->second;
  const std::string path = resolve(file);
  if (path.empty()) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    if (reported_.insert(file).second) logWarning("audio: cannot decode '%s': %s", file.c_str(), Mix_GetError());
    return nullptr;
  }
  chunks_[file] = chunk;
  return chunk;
}

Mix_Music* SdlAudioEngine::musicFor(const std::string& file) {
  auto it = music_.find(file);
  if (it != music_.end()) return it->second;
  const std::string path = resolve(file);
  if (path.empty()) return nullptr;
  Mix_Music* music = Mix_LoadMUS(path.c_str());
  if (!music) {
    if (reported_.insert(file).second) logWarning("audio: cannot decode '%s': %s", file.c_str(), Mix_GetError());
    return nullptr;
  }
  music_[file] = music;
  return music;
}

void SdlAudioEngine::preloadBackgroundMusic(const std::string& file) {
  if (ready()) musicFor(file);
}

void SdlAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  if (!ready()) {
    if (opening_ == Opening::Settled) return;
    pendingMusic_ = file;
    pendingLoop_ = loop;
    musicPaused_ = false;
    return;
  }
  Mix_Music* music = musicFor(file);
  if (!music) return;
  Mix_HaltMusic();
  Mix_VolumeMusic(mixerVolume(musicVolume_));
  if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
    logWarning("audio: cannot play '%s': %s", file.c_str(), Mix_GetError());
    return;
  }
  currentMusic_ = file;
  musicPaused_ = false;
}

void SdlAudioEngine::stopBackgroundMusic() {
  pendingMusic_.clear();
  if (!ready()) return;
  Mix_HaltMusic();
  musicPaused_ = false;
  currentMusic_.clear();
}

void SdlAudioEngine::pauseBackgroundMusic() {
  if (!ready()) {
    if (!pendingMusic_.empty()) musicPaused_ = true;
    return;
  }
  if (!Mix_PlayingMusic()) return;
  Mix_PauseMusic();
  musicPaused_ = true;
}

void SdlAudioEngine::resumeBackgroundMusic() {
  if (!ready()) {
    musicPaused_ = false;
    return;
  }
  if (!musicPaused_) return;
  Mix_ResumeMusic();
  musicPaused_ = false;
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
  if (!open_) return opening_ != Opening::Settled && !pendingMusic_.empty() && !musicPaused_;
  return Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
  musicVolume_ = clampVolume(volume);
  if (ready()) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void SdlAudioEngine::setEffectsVolume(float volume) {
  effectsVolume_ = clampVolume(volume);
  if (ready()) Mix_Volume(-1, mixerVolume(effectsVolume_));
}

void SdlAudioEngine::preloadEffect(const std::string& file) {
  if (ready()) chunkFor(file);
}

void SdlAudioEngine::unloadEffect(const std::string& file) {
  auto it = chunks_.find(file);
  if (it == chunks_.end()) return;
  for (int ch = 0; ch < kChannels; ++ch) {
    if (channelChunks_[ch] == it->second) {
      Mix_HaltChannel(ch);
      channelChunks_[ch] = nullptr;
      channelIds_[ch] = 0;
    }
  }
  Mix_FreeChunk(it->second);
  chunks_.erase(it);
}

unsigned int SdlAudioEngine::playEffect(const std::string& file, bool loop) {
  if (!ready()) return 0;
  Mix_Chunk* chunk = chunkFor(file);
  if (!chunk) return 0;
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: the effect is dropped
  Mix_Volume(channel, mixerVolume(effectsVolume_));
  const unsigned int id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;
  channelIds_[channel] = id;
  channelChunks_[channel] = chunk;
  return id;
}

void SdlAudioEngine::stopEffect(unsigned int id) {
  if (!ready() || id == 0) return;
  for (int ch = 0; ch < kChannels; ++ch) {
    if (channelIds_[ch] == id) {
      if (Mix_Playing(ch) && Mix_GetChunk(ch) == channelChunks_[ch]) Mix_HaltChannel(ch);
      channelIds_[ch] = 0;
      channelChunks_[ch] = nullptr;
    }
  }
}

void SdlAudioEngine::pauseAllEffects() {
  if (!ready()) return;
  // The mixer marks a paused channel with the current tick count, and a mark of 0 means "not paused":
  // a pause within the first millisecond of SDL's clock (or at its wrap) would be silently ignored.
  for (int tries = 0; tries < 5 && SDL_GetTicks() == 0; ++tries) SDL_Delay(1);
  Mix_Pause(-1);
}

void SdlAudioEngine::resumeAllEffects() {
  if (ready()) Mix_Resume(-1);
}

void SdlAudioEngine::stopAllEffects() {
  if (!ready()) return;
  Mix_HaltChannel(-1);
  std::fill(channelIds_.begin(), channelIds_.end(), 0u);
  std::fill(channelChunks_.begin(), channelChunks_.end(), nullptr);
}

}  // namespace engine
