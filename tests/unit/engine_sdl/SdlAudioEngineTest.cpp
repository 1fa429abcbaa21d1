// The SDL2_mixer sound device on SDL's dummy audio driver: ids, stopping, music state, volumes,
// and a missing file that plays nothing and is reported once.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/sdl/SdlAudioEngine.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "resources/FileUtils.h"

using namespace engine;

namespace {

// A short 8-bit mono WAV of a square wave.
void writeWav(const std::string& path, int samples) {
  std::vector<unsigned char> data(static_cast<size_t>(samples));
  // The level flips every 20 samples between 56 and 200, both 72 away from 8-bit silence at 128. A
  // full wave takes 40 samples, about 551 Hz at 22050 samples a second.
  for (int i = 0; i < samples; ++i) data[static_cast<size_t>(i)] = (i / 20) % 2 ? 200 : 56;
  // WAV numbers are little-endian, so the lowest byte goes out first whatever the machine's own
  // order.
  auto u32 = [](FILE* f, uint32_t v) {
    for (int i = 0; i < 4; ++i) fputc((v >> (8 * i)) & 255, f);
  };
  auto u16 = [](FILE* f, uint16_t v) {
    fputc(v & 255, f);
    fputc(v >> 8, f);
  };
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size counts what follows this field: 36 more header bytes and one byte a sample, so
  // 22086 for 22050 samples.
  u32(f, 36 + static_cast<uint32_t>(samples));
  std::fwrite("WAVEfmt ", 1, 8, f);
  // A 16-byte format chunk: PCM, one channel, 22050 samples a second, as many bytes a second
  // because a sample is one byte, then block size and bits.
  u32(f, 16);
  u16(f, 1);
  u16(f, 1);
  u32(f, 22050);
  u32(f, 22050);
  u16(f, 1);
  u16(f, 8);
  std::fwrite("data", 1, 4, f);
  u32(f, static_cast<uint32_t>(samples));
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
}

// Gives each test a fresh device, a temporary resource directory with a beep of one second and a
// tune of two, and the log lines collected in lines_.
class SdlAudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this when its audio starts, so it has to be set before the device is made.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/fizz-audio-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    writeWav(dir_ + "/beep.wav", 22050);
    writeWav(dir_ + "/tune.wav", 44100);
    FileUtils::shared().setResourceRoot(dir_);
    FileUtils::shared().setSearchPaths({});
    previousSink_ = setLogSink([this](LogLevel, const std::string& line) { lines_.push_back(line); });
    audio_ = std::make_unique<SdlAudioEngine>();
    // GoogleTest runs TearDown after a skip too, so the files and the log sink are still put
    // right.
    if (!audio_->isOpen()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
  }
  void TearDown() override {
    // The device goes first, while the sink that collects its messages is still in place.
    audio_.reset();
    setLogSink(previousSink_);
    for (const char* f : {"/beep.wav", "/tune.wav"}) std::remove((dir_ + f).c_str());
    // A directory can be removed only when it is empty, so this comes after the files.
    std::remove(dir_.c_str());
  }
  size_t linesMentioning(const std::string& text) const {
    size_t n = 0;
    // Adds 0 or 1 for each line, however often the text occurs in it.
    for (const auto& l : lines_) n += l.find(text) != std::string::npos;
    return n;
  }

  std::string dir_;
  std::unique_ptr<SdlAudioEngine> audio_;
  std::vector<std::string> lines_;
  LogSink previousSink_;
};

// Id 0 means that no sound was started. Playing twice and preloading once share a single report
// for the same name, and music keeps to the same rule.
TEST_F(SdlAudioEngineTest, MissingFilesPlayNothingAndAreReportedOnce) {
  EXPECT_EQ(audio_->playEffect("nope.wav"), 0u);
  EXPECT_EQ(audio_->playEffect("nope.wav"), 0u);
  audio_->preloadEffect("nope.wav");
  audio_->playBackgroundMusic("gone.mp3", true);
  audio_->playBackgroundMusic("gone.mp3", true);
  EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
  EXPECT_EQ(linesMentioning("nope.wav"), 1u);
  EXPECT_EQ(linesMentioning("gone.mp3"), 1u);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioEngineTest, EffectIdsStopOnlyTheirOwnSound) {
  // Looped, so that the sound cannot run out by itself before the checks. An id names one playing
  // of a sound, not its channel or file.
  const unsigned int first = audio_->playEffect("beep.wav", true);
  ASSERT_NE(first, 0u);
  audio_->stopEffect(first);
  EXPECT_EQ(Mix_Playing(-1), 0);
  const unsigned int second = audio_->playEffect("beep.wav", true);
  ASSERT_NE(second, 0u);
  EXPECT_NE(second, first);
  audio_->stopEffect(first);  // an old id must not stop the newer sound on the same channel
  EXPECT_EQ(Mix_Playing(-1), 1);
  audio_->pauseAllEffects();
  EXPECT_EQ(Mix_Paused(-1), 1);
  audio_->resumeAllEffects();
  EXPECT_EQ(Mix_Paused(-1), 0);
  audio_->unloadEffect("beep.wav");  // unloading stops what plays it
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_NE(audio_->playEffect("beep.wav"), 0u) << "an unloaded effect loads again";
  audio_->stopAllEffects();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

// Paused music counts as not playing, and resuming takes up only what was paused.
TEST_F(SdlAudioEngineTest, MusicPausesResumesAndStops) {
  audio_->playBackgroundMusic("tune.wav", true);
  EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
  audio_->pauseBackgroundMusic();
  EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
  audio_->resumeBackgroundMusic();
  EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
  audio_->stopBackgroundMusic();
  EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
  audio_->resumeBackgroundMusic();  // nothing was paused: stays stopped
  EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
}

TEST_F(SdlAudioEngineTest, VolumesAreClampedAndReachTheMixer) {
  // The mixer counts from 0 to 128, so 0.25 becomes 32. Values outside 0 to 1 go to the nearer
  // limit, and NaN, which compares false with both, has to come out as 0.
  struct Case {
    float set, expected;
    int mixer;
  } cases[] = {{0.5f, 0.5f, 64}, {1.7f, 1.0f, 128}, {-0.3f, 0.0f, 0}, {0.25f, 0.25f, 32}, {std::nanf(""), 0.0f, 0}};
  for (const Case& c : cases) {
    audio_->setBackgroundMusicVolume(c.set);
    EXPECT_FLOAT_EQ(audio_->getBackgroundMusicVolume(), c.expected);
    // Passing -1 reads the volume without changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer) << c.set;
    audio_->setEffectsVolume(c.set);
    EXPECT_FLOAT_EQ(audio_->getEffectsVolume(), c.expected);
  }
  audio_->setEffectsVolume(0.5f);
  const unsigned int id = audio_->playEffect("beep.wav");
  ASSERT_NE(id, 0u);
  // Channel -1 gives the average over the mixer's channels, and volume -1 leaves them unchanged.
  EXPECT_EQ(Mix_Volume(-1, -1), 64) << "the effects volume reaches the mixer's channels";
}

TEST_F(SdlAudioEngineTest, InstallingMakesItTheSharedDevice) {
  audio_->install();
  // Kept for the check after the reset, when get() would give null. It is only compared, never
  // followed.
  const void* installed = audio_.get();
  EXPECT_EQ(static_cast<const void*>(&AudioEngine::shared()), installed);
  audio_.reset();
  EXPECT_NE(static_cast<const void*>(&AudioEngine::shared()), installed) << "a destroyed device is uninstalled";
}

}  // namespace

// The device opens on a thread of its own: what is asked for before it is open is kept, not lost.
TEST_F(SdlAudioEngineTest, MusicAskedForWhileTheDeviceOpensPlaysOnceItIsOpen) {
  // Destroyed before the next is made: assigning straight away would build the new device while
  // the old one still held the mixer, which is shared by the process.
  audio_.reset();
  audio_ = std::make_unique<SdlAudioEngine>();
  audio_->setBackgroundMusicVolume(0.5f);
  audio_->playBackgroundMusic("tune.wav", true);
  // The answer already covers music that is waiting for the device, before the mixer plays
  // anything.
  EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
  // Asked without polling, so the call has to give the outcome of the opening, even if it must
  // wait for the other thread.
  ASSERT_TRUE(audio_->isOpen());
  EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
  EXPECT_EQ(Mix_VolumeMusic(-1), 64);

  // Opened only when asked (after the player's first frame): what came before waits for it.
  audio_.reset();
  // With false nothing opens until beginOpening. Music asked for earlier is kept until then, while
  // an effect gets id 0.
  audio_ = std::make_unique<SdlAudioEngine>(false);
  audio_->playBackgroundMusic("tune.wav", true);
  EXPECT_EQ(audio_->playEffect("beep.wav"), 0u) << "silent until open";
  audio_->beginOpening();
  ASSERT_TRUE(audio_->isOpen());
  EXPECT_TRUE(audio_->isBackgroundMusicPlaying());

  // Paused while opening: it opens paused; stopped while opening: nothing plays.
  for (bool stop : {false, true}) {
    audio_.reset();
    audio_ = std::make_unique<SdlAudioEngine>();
    audio_->playBackgroundMusic("tune.wav", true);
    if (stop)
      audio_->stopBackgroundMusic();
    else
      audio_->pauseBackgroundMusic();
    ASSERT_TRUE(audio_->isOpen());
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying()) << (stop ? "stopped" : "paused");
    // Tells the two apart: a paused tune was kept and now plays, a stopped one was dropped.
    audio_->resumeBackgroundMusic();
    EXPECT_EQ(audio_->isBackgroundMusicPlaying(), !stop) << (stop ? "stopped" : "paused");
  }
}

TEST(SdlAudioEngineWithoutDevice, AFailedOpenIsToldOnceOnTheMainThreadAndEveryCallIsSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::vector<std::string> lines;
  LogSink previous = setLogSink([&lines](LogLevel, const std::string& line) { lines.push_back(line); });
  {
    // The inner block destroys the device before the sink is put back and the lines are counted.
    SdlAudioEngine audio;
    audio.playBackgroundMusic("tune.wav", true);
    EXPECT_EQ(audio.playEffect("beep.wav"), 0u);
    EXPECT_FALSE(audio.isOpen());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.stopAllEffects();
    audio.setEffectsVolume(0.3f);
  }
  setLogSink(previous);
  size_t silent = 0;
  for (const std::string& line : lines) silent += line.find("sounds are silent") != std::string::npos;
  EXPECT_EQ(silent, 1u);
  // The opener posted its settling; the device is gone, so it finds nothing to settle.
  MainThreadQueue::shared().runPending();
}
