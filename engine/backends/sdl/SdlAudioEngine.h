// The desktop sound device: AudioEngine on SDL2_mixer (one music channel, one-shot effects with ids).
#pragma once
#include <atomic>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "services/AudioEngine.h"

struct SDL_Thread;

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudioEngine : public AudioEngine {
 public:
  // Opens the audio device on a thread of its own, so that neither a slow device nor a missing one holds
  // up the first frame: at once, or (openNow false) when beginOpening() is called, so that its loading
  // of sound libraries does not compete with the first frame either. Until it is open, sounds are
  // silent; the music asked for meanwhile starts once it is. Without a device every call is accepted
  // and nothing plays.
  explicit SdlAudioEngine(bool openNow = true);
  // Starts the opening if it has not started (the desktop player calls it once its first frame is up).
  void beginOpening();
  ~SdlAudioEngine() override;
  SdlAudioEngine(const SdlAudioEngine&) = delete;
  SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

  // Waits for the opening to end; whether the device is open.
  bool isOpen();
  // On the main thread: takes the outcome of the opening (logs a failure, starts the music asked for
  // meanwhile). Every call does it first; the opening also posts it to the main-thread queue.
  void settle();
  // Installs this device as AudioEngine::shared() (and removes it again on destruction).
  void install();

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
  std::string resolve(const std::string& file);
  Mix_Chunk* chunkFor(const std::string& file);
  Mix_Music* musicFor(const std::string& file);
  // The sound of `file` from the cache, or decoded into it by `load(path)`; a file that will not decode is
  // told once.
  template <typename Sound, typename Load>
  Sound* decoded(std::unordered_map<std::string, Sound*>& cache, const std::string& file, Load load);

  enum class Opening { NotStarted, Running, Done, Settled };
  void openDevice();
  // Settles when the opening is done; whether the device may be used now.
  bool ready();

  // Waits for the opener thread, once.
  void joinOpener();

  // An SDL thread rather than a std::thread: SDL frees what it keeps per thread only for its own.
  SDL_Thread* opener_ = nullptr;
  std::atomic<Opening> opening_{Opening::NotStarted};
  std::string openError_;  // written by the opener before Done
  bool open_ = false;
  // Asked for while the device was opening.
  std::string pendingMusic_;
  bool pendingLoop_ = false;
  bool musicPaused_ = false;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  std::unordered_map<std::string, Mix_Music*> music_;
  std::string currentMusic_;
  // Which effect id each mixer channel is playing (0: none), so an old id never stops a newer sound.
  std::vector<unsigned int> channelIds_;
  std::vector<Mix_Chunk*> channelChunks_;
  unsigned int nextId_ = 1;
  std::unordered_set<std::string> reported_;
};

}  // namespace engine
