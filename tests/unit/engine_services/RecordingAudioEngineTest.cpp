// The recording sound device: calls in order, and the state a real device would report.
#include <gtest/gtest.h>

#include "services/AudioEngine.h"
#include "services/RecordingAudioEngine.h"

using namespace engine;

// Drives the recording device through volumes, music and effects, checking the state after each
// step and then the list of calls it kept. The second test swaps the shared device for a local one
// and back again.
TEST(RecordingAudioEngine, RecordsCallsAndKeepsDeviceState) {
  RecordingAudioEngine audio;
  audio.setBackgroundMusicVolume(1.5f);
  // Volumes are held to the range 0 to 1 in the state, while the recorded call keeps the 1.5 that
  // was passed.
  EXPECT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
  audio.setEffectsVolume(-0.5f);
  EXPECT_EQ(audio.getEffectsVolume(), 0.0f);
  audio.setEffectsVolume(0.25f);
  EXPECT_EQ(audio.getEffectsVolume(), 0.25f);
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.playBackgroundMusic("bg.mp3", true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.pauseBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.resumeBackgroundMusic();
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.stopBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.resumeBackgroundMusic();  // nothing to resume after a stop
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  unsigned first = audio.playEffect("pop.wav");
  unsigned second = audio.playEffect("pop.wav", true);
  EXPECT_NE(first, 0u);
  // Playing the same file twice must give two ids, or stopEffect could not tell the sounds apart.
  EXPECT_NE(first, second);
  audio.stopEffect(second);

  // Getters are not recorded, so the setters, music calls and effects make 11. This must be an
  // ASSERT because the indexing below relies on it.
  ASSERT_EQ(audio.calls().size(), 11u);
  const auto& c = audio.calls();
  EXPECT_EQ(c[0].op, "setBackgroundMusicVolume");
  EXPECT_EQ(c[0].value, 1.5f);
  EXPECT_EQ(c[3].op, "playBackgroundMusic");
  EXPECT_EQ(c[3].file, "bg.mp3");
  EXPECT_TRUE(c[3].loop);
  EXPECT_EQ(c[9].op, "playEffect");
  EXPECT_TRUE(c[9].loop);
  EXPECT_EQ(c[10].op, "stopEffect");
  EXPECT_EQ(c[10].value, float(second));
  EXPECT_EQ(audio.count("playEffect"), 2);
  // The resume after the stop changed nothing but is still recorded.
  EXPECT_EQ(audio.count("resumeBackgroundMusic"), 2);
  audio.clear();
  EXPECT_TRUE(audio.calls().empty());
}

TEST(RecordingAudioEngine, SharedDeviceCanBeReplacedAndRestored) {
  AudioEngine& fallback = AudioEngine::shared();
  EXPECT_NE(dynamic_cast<RecordingAudioEngine*>(&fallback), nullptr);
  RecordingAudioEngine mine;
  AudioEngine::setShared(&mine);
  AudioEngine::shared().playEffect("x.wav");
  EXPECT_EQ(mine.count("playEffect"), 1);
  // Null brings back the fallback device, and must be set before mine goes out of scope.
  AudioEngine::setShared(nullptr);
  EXPECT_EQ(&AudioEngine::shared(), &fallback);
}
