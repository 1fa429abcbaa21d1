// The desktop sound device on SDL2_mixer, loaded when the device opens.
#include "backends/sdl/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <memory>

#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "resources/FileUtils.h"

namespace engine {

namespace {
// Plays music and effects through SDL2_mixer, whose device is opened on a separate thread so that
// the caller does not wait. opening_ carries the hand-over: beginOpening sets Running, openDevice
// records its result and sets Done, and settle joins the thread, sets Settled and turns open_ on
// if there was no error. Most public calls go through ready(), which settles a finished opening
// but does not wait for a running one. Until then the latest music request is remembered and
// effects are dropped. Decoded sounds are cached by file name, and two per-channel tables link
// effect ids to mixer channels.
constexpr int kChannels = 16;

// SDL2_mixer through dlopen: its header gives the types at build time, and the library (with the decoders
// it pulls in, some forty more) loads on the opener thread, after the first frame, not at the start.
struct MixerApi {
  // decltype does not evaluate its operand, so naming the functions here creates no link-time need
  // for the library. Each pointer is null until lookUp fills it.
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&Mix_GetChunk) GetChunk = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&Mix_Init) Init = nullptr;
  decltype(&Mix_LoadMUS) LoadMUS = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_PauseMusic) PauseMusic = nullptr;
  decltype(&Mix_PausedMusic) PausedMusic = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
  decltype(&Mix_Quit) Quit = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
  decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
};

std::unique_ptr<MixerApi>& mixerApi() {
  static std::unique_ptr<MixerApi> api;
  return api;
}

// Every call but the loading's runs once the device is open, so the table is there.
const MixerApi& mixer() {
  return *mixerApi();
}

template <typename F>
bool lookUp(void* library, const char* name, F* out) {
  *out = reinterpret_cast<F>(dlsym(library, name));
  return *out != nullptr;
}

// On the opener thread; empty when the mixer is usable, else why not. The library stays loaded.
std::string loadMixer() {
  // The table outlives any one device, so a later device reuses it without loading again.
  if (mixerApi()) return "";
  // RTLD_NOW makes unresolved symbols fail here, where the failure can be reported, and not at a
  // first call later.
  void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* reason = dlerror();
    return std::string("cannot load SDL2_mixer (") + (reason ? reason : "unknown") + ")";
  }
  auto api = std::make_unique<MixerApi>();
  const bool complete =
      lookUp(library, "Mix_AllocateChannels", &api->AllocateChannels) &&
      lookUp(library, "Mix_CloseAudio", &api->CloseAudio) && lookUp(library, "Mix_FreeChunk", &api->FreeChunk) &&
      lookUp(library, "Mix_FreeMusic", &api->FreeMusic) && lookUp(library, "Mix_GetChunk", &api->GetChunk) &&
      lookUp(library, "Mix_HaltChannel", &api->HaltChannel) && lookUp(library, "Mix_HaltMusic", &api->HaltMusic) &&
      lookUp(library, "Mix_Init", &api->Init) && lookUp(library, "Mix_LoadMUS", &api->LoadMUS) &&
      lookUp(library, "Mix_LoadWAV_RW", &api->LoadWAV_RW) && lookUp(library, "Mix_OpenAudio", &api->OpenAudio) &&
      lookUp(library, "Mix_Pause", &api->Pause) && lookUp(library, "Mix_PauseMusic", &api->PauseMusic) &&
      lookUp(library, "Mix_PausedMusic", &api->PausedMusic) &&
      lookUp(library, "Mix_PlayChannelTimed", &api->PlayChannelTimed) &&
      lookUp(library, "Mix_PlayMusic", &api->PlayMusic) && lookUp(library, "Mix_Playing", &api->Playing) &&
      lookUp(library, "Mix_PlayingMusic", &api->PlayingMusic) && lookUp(library, "Mix_Quit", &api->Quit) &&
      lookUp(library, "Mix_Resume", &api->Resume) && lookUp(library, "Mix_ResumeMusic", &api->ResumeMusic) &&
      lookUp(library, "Mix_Volume", &api->Volume) && lookUp(library, "Mix_VolumeMusic", &api->VolumeMusic);
  if (!complete) {
    dlclose(library);
    return "SDL2_mixer lacks a function it should have";
  }
  // Published only when complete, so mixer() cannot hand out a table with null entries.
  mixerApi() = std::move(api);
  return "";
}

// The mixer's volume for one the engine keeps (already within 0..1).
int mixerVolume(float v) {
  // Adding 0.5 rounds to the nearest step. With MIX_MAX_VOLUME at 128, 0.7 gives 89.6 + 0.5, cut
  // to 90, and 1 gives 128.
  return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

// Started in the body: every member is initialised before the opener writes to them.
SdlAudioEngine::SdlAudioEngine(bool openNow) {
  if (openNow) beginOpening();
}

void SdlAudioEngine::beginOpening() {
  if (opening_ != Opening::NotStarted) return;
  // Set before the thread exists; set afterwards, it could overwrite the Done of a fast opener.
  opening_ = Opening::Running;
  opener_ = SDL_CreateThread(
      [](void* self) {
        static_cast<SdlAudioEngine*>(self)->openDevice();
        return 0;
      },
      "audio-open", this);
  if (!opener_) {
    openError_ = std::string("cannot start the audio opener (") + SDL_GetError() + ")";
    // A thread that could not start counts as a finished, failed opening, so settle reports it
    // like the other failures.
    opening_ = Opening::Done;
  }
}

void SdlAudioEngine::joinOpener() {
  // Clearing the handle lets settle, isOpen and the destructor all call this: a thread may be
  // waited for only once.
  if (!opener_) return;
  SDL_WaitThread(opener_, nullptr);
  opener_ = nullptr;
}

// On the opener thread: only SDL and the mixer, no logging (a host's log sink may be bound to its thread).
void SdlAudioEngine::openDevice() {
  const std::string mixerProblem = loadMixer();
  if (!mixerProblem.empty()) {
    openError_ = mixerProblem;
  } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    // SDL keeps its error text per thread, so it must be copied here; the main thread could not
    // read it later.
    openError_ = std::string("no audio device (") + SDL_GetError() + ")";
  } else {
    mixer().Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (mixer().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      // Mix_GetError is a macro for SDL_GetError, so it needs no entry in the table. The text is
      // taken before the clean-up calls can replace it.
      openError_ = std::string("cannot open the mixer (") + Mix_GetError() + ")";
      mixer().Quit();
      // Shutting a failed device down can wait on the sound system's threads: here, not on the frame.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
      // The mixer starts with 8 channels; the count must match the size of the per-channel tables
      // made in settle.
      mixer().AllocateChannels(kChannels);
    }
  }
  // Must come after openError_ is written, since the main thread takes Done as the sign that the
  // result can be read.
  opening_ = Opening::Done;
  // Looks up the shared engine when it runs instead of capturing this, because the device may be
  // destroyed before the queue gets to it. If another engine is installed, the next ready()
  // settles this device instead.
  MainThreadQueue::shared().post([] {
    if (auto* device = dynamic_cast<SdlAudioEngine*>(&AudioEngine::shared())) device->settle();
  });
}

bool SdlAudioEngine::ready() {
  if (opening_ == Opening::Done) settle();
  return open_;
}

void SdlAudioEngine::settle() {
  // Both the posted call and ready() can arrive here; the first one after Done does the work and
  // later ones return.
  if (opening_ != Opening::Done) return;
  joinOpener();
  opening_ = Opening::Settled;
  if (!openError_.empty()) {
    logWarning("audio: %s; sounds are silent", openError_.c_str());
    return;
  }
  // opening_ and open_ must both be set before the pending music starts, because
  // playBackgroundMusic calls ready() again.
  open_ = true;
  // The tables are empty before this, so code that indexes them needs an open device. Id 0 marks a
  // channel without an effect.
  channelIds_.assign(kChannels, 0);
  channelChunks_.assign(kChannels, nullptr);
  // Volume changes made before the device opened were only stored, so they are applied here.
  mixer().VolumeMusic(mixerVolume(getBackgroundMusicVolume()));
  mixer().Volume(-1, mixerVolume(getEffectsVolume()));
  if (!pendingMusic_.empty()) {
    // playBackgroundMusic resets musicPaused_, so a pause requested while waiting is saved and
    // applied again after the start.
    const bool paused = musicPaused_;
    playBackgroundMusic(pendingMusic_, pendingLoop_);
    if (paused) pauseBackgroundMusic();
    pendingMusic_.clear();
  }
}

bool SdlAudioEngine::isOpen() {
  // Unlike ready(), this blocks until the opening has finished, starting it first if necessary.
  beginOpening();
  joinOpener();
  return ready();
}

SdlAudioEngine::~SdlAudioEngine() {
  // Whoever installed it (install() or the host environment), the engine must not keep a dead device.
  if (&AudioEngine::shared() == this) AudioEngine::setShared(nullptr);
  joinOpener();
  // The opener may have succeeded without settle ever running; the device still has to be closed.
  // After a failed opening there is nothing left to undo, as openDevice has already cleaned up.
  if (opening_ == Opening::Done && openError_.empty()) open_ = true;
  if (!open_) return;
  // Playback stops before the sounds are freed, and they are freed before the mixer that made them
  // closes.
  mixer().HaltChannel(-1);
  mixer().HaltMusic();
  for (auto& m : music_) mixer().FreeMusic(m.second);
  for (auto& c : chunks_) mixer().FreeChunk(c.second);
  mixer().CloseAudio();
  mixer().Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioEngine::install() {
  AudioEngine::setShared(this);
}

std::string SdlAudioEngine::resolve(const std::string& file) {
  std::string path = file.empty() ? std::string() : FileUtils::shared().fullPathForFilename(file);
  // insert reports true only for a new name, so a missing file is logged once and not on every
  // play.
  if (path.empty() && reported_.insert(file).second) logWarning("audio: no sound file '%s'", file.c_str());
  return path;
}

template <typename Sound, typename Load>
Sound* SdlAudioEngine::decoded(std::unordered_map<std::string, Sound*>& cache, const std::string& file, Load load) {
  // The key is the name as requested, not the resolved path, so a hit skips the file lookup. The
  // cache owns the sound; failures are not stored, so a later call tries again.
  auto it = cache.find(file);
  if (it != cache.end()) return it->second;
  const std::string path = resolve(file);
  if (path.empty()) return nullptr;
  Sound* sound = load(path);
  if (!sound) {
    if (reported_.insert(file).second) logWarning("audio: cannot decode '%s': %s", file.c_str(), Mix_GetError());
    return nullptr;
  }
  cache[file] = sound;
  return sound;
}

// The last argument, 1, makes the mixer close the opened file itself.
Mix_Chunk* SdlAudioEngine::chunkFor(const std::string& file) {
  return decoded(chunks_, file,
                 [](const std::string& path) { return mixer().LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1); });
}

Mix_Music* SdlAudioEngine::musicFor(const std::string& file) {
  return decoded(music_, file, [](const std::string& path) { return mixer().LoadMUS(path.c_str()); });
}

void SdlAudioEngine::preloadBackgroundMusic(const std::string& file) {
  if (ready()) musicFor(file);
}

void SdlAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  if (!ready()) {
    // Settled without being open means that the opening failed, so the request is dropped.
    // Otherwise it replaces any earlier waiting request.
    if (opening_ == Opening::Settled) return;
    pendingMusic_ = file;
    pendingLoop_ = loop;
    musicPaused_ = false;
    return;
  }
  // Loaded before the halt, so a missing or undecodable file leaves the current music playing.
  Mix_Music* music = musicFor(file);
  if (!music) return;
  mixer().HaltMusic();
  mixer().VolumeMusic(mixerVolume(getBackgroundMusicVolume()));
  // Here the count is the number of plays, so 1 plays once; for effects it is the number of extra
  // repeats, so playEffect passes 0. In both, -1 loops for ever.
  if (mixer().PlayMusic(music, loop ? -1 : 1) != 0) {
    logWarning("audio: cannot play '%s': %s", file.c_str(), Mix_GetError());
    return;
  }
  currentMusic_ = file;
  musicPaused_ = false;
}

void SdlAudioEngine::stopBackgroundMusic() {
  // Cleared even before the device is open, or the waiting music would start once it opens.
  pendingMusic_.clear();
  if (!ready()) return;
  mixer().HaltMusic();
  musicPaused_ = false;
  currentMusic_.clear();
}

void SdlAudioEngine::pauseBackgroundMusic() {
  if (!ready()) {
    // Only a waiting request can be paused this early; settle starts it and pauses it at once.
    if (!pendingMusic_.empty()) musicPaused_ = true;
    return;
  }
  if (!mixer().PlayingMusic()) return;
  mixer().PauseMusic();
  musicPaused_ = true;
}

void SdlAudioEngine::resumeBackgroundMusic() {
  if (!ready()) {
    musicPaused_ = false;
    return;
  }
  if (!musicPaused_) return;
  mixer().ResumeMusic();
  musicPaused_ = false;
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
  // Music waiting for the device counts as playing unless paused, so callers see the state they
  // asked for. Being const, this does not settle a finished opening.
  if (!open_) return opening_ != Opening::Settled && !pendingMusic_.empty() && !musicPaused_;
  // PlayingMusic also reports true for paused music, hence the second test.
  return mixer().PlayingMusic() && !mixer().PausedMusic();
}

void SdlAudioEngine::backgroundMusicVolumeSet(float) {
  // The argument is unused because the base already keeps the volume; before the device opens,
  // settle takes care of it.
  if (ready()) mixer().VolumeMusic(mixerVolume(getBackgroundMusicVolume()));
}

void SdlAudioEngine::effectsVolumeSet(float) {
  if (ready()) mixer().Volume(-1, mixerVolume(getEffectsVolume()));
}

void SdlAudioEngine::preloadEffect(const std::string& file) {
  if (ready()) chunkFor(file);
}

void SdlAudioEngine::unloadEffect(const std::string& file) {
  auto it = chunks_.find(file);
  if (it == chunks_.end()) return;
  // Channels using the chunk are halted before it is freed. Their entries are cleared too, since a
  // later chunk could get the same address and match a stale pointer.
  for (int ch = 0; ch < kChannels; ++ch) {
    if (channelChunks_[ch] == it->second) {
      mixer().HaltChannel(ch);
      channelChunks_[ch] = nullptr;
      channelIds_[ch] = 0;
    }
  }
  mixer().FreeChunk(it->second);
  chunks_.erase(it);
}

unsigned int SdlAudioEngine::playEffect(const std::string& file, bool loop) {
  // An effect requested before the device is open is dropped, not kept for later like music. The 0
  // returned here is never a valid id.
  if (!ready()) return 0;
  Mix_Chunk* chunk = chunkFor(file);
  if (!chunk) return 0;
  // The first -1 picks any free channel and the last sets no time limit.
  const int channel = mixer().PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
  if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: the effect is dropped
  mixer().Volume(channel, mixerVolume(getEffectsVolume()));
  const unsigned int id = nextId_++;
  // When the counter wraps, 0 is skipped because it means "no effect".
  if (nextId_ == 0) nextId_ = 1;
  // Overwriting the entry retires the id of the effect that used this channel before, so stopping
  // that old id cannot cut off the new one.
  channelIds_[channel] = id;
  channelChunks_[channel] = chunk;
  return id;
}

void SdlAudioEngine::stopEffect(unsigned int id) {
  if (!ready() || id == 0) return;
  for (int ch = 0; ch < kChannels; ++ch) {
    if (channelIds_[ch] == id) {
      // Entries are not cleared when an effect ends by itself, so the channel is halted only if it
      // is still playing the recorded chunk.
      if (mixer().Playing(ch) && mixer().GetChunk(ch) == channelChunks_[ch]) mixer().HaltChannel(ch);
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
  mixer().Pause(-1);
}

void SdlAudioEngine::resumeAllEffects() {
  if (ready()) mixer().Resume(-1);
}

void SdlAudioEngine::stopAllEffects() {
  if (!ready()) return;
  mixer().HaltChannel(-1);
  // Old ids must match nothing after this, so a late stopEffect finds no channel.
  std::fill(channelIds_.begin(), channelIds_.end(), 0u);
  std::fill(channelChunks_.begin(), channelChunks_.end(), nullptr);
}

}  // namespace engine
