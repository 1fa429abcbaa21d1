// The sound manager on the recording device: the music fade per frame, the sound setting read at
// every call, the burst sounds' cap and the track that is not restarted.
#include <gtest/gtest.h>

#include "AppSetting.h"
#include "DataSource.h"
#include "GameSound.h"
#include "support/ScenarioHarness.h"

// Drives the shared GameSound frame by frame and checks it through what the audio device recorded:
// the calls made, the file names and the music volume. The sound manager and the app setting are
// shared between tests, so the fixture turns sound on, stops the music and only then clears the
// log, which keeps the stop itself out of the counts. Teardown turns sound on again because two
// tests switch it off midway. The last test needs no fixture, since it only maps enum values to
// file names.
class GameSoundScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    setSound(true);
    sound->stopBackground();
    harness.audio().clear();
  }
  void TearDown() override { setSound(true); }
  static void setSound(bool on) { DataSource::sharedDataSource()->getAppSetting()->setIsSoundOn(on); }
  int plays(const std::string& op) { return harness.audio().count(op); }

  ScenarioHarness harness{480, 800, "sound"};
  GameSound* sound = GameSound::sharedGameSound();
};

// The fade moves 1.0 per second, so 0.9 takes 54 frames of 1/60 s. Rounding in the repeated float
// subtraction can leave a sliver for a 55th, hence the two bounds at the end.
TEST_F(GameSoundScenario, EnteringTheGameFadesTheMusicFrom1To0_1In0_9Seconds) {
  sound->playBackground(kGameSoundBackgroundGame);
  sound->setBackgroundVolume(1.0f);
  sound->fadeToBackground(kGameSoundBackgroundGame, 0.1f);
  engine::RecordingAudioEngine& audio = harness.audio();
  int frames = 0;
  float previous = 1.0f;
  // The exact comparison works only because the fade lands on the target itself instead of
  // stepping past it. The 120-frame cap ends the loop if it never does.
  while (audio.getBackgroundMusicVolume() != 0.1f && frames < 120) {
    harness.frame();
    ++frames;
    float step = previous - audio.getBackgroundMusicVolume();
    // dt per frame; only the last step may be shorter, where it stops on the target.
    if (audio.getBackgroundMusicVolume() != 0.1f) {
      EXPECT_NEAR(step, 1.0f / 60, 1e-4) << "frame " << frames;
    }
    EXPECT_GT(step, 0.0f);
    EXPECT_LE(step, 1.0f / 60 + 1e-4f);
    previous = audio.getBackgroundMusicVolume();
  }
  EXPECT_GE(frames, 54);
  EXPECT_LE(frames, 55);
  EXPECT_FALSE(sound->isFading()) << "the update stops with the fade";
  // Ten more frames show that nothing keeps lowering the volume once the fade has ended.
  harness.frames(10);
  EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.1f);
  EXPECT_EQ(plays("playBackgroundMusic"), 1) << "the track playing already is not restarted";
  EXPECT_EQ(audio.currentMusic(), "GameBG.mp3");
}

TEST_F(GameSoundScenario, AFadeToAnotherTrackGoesThroughSilenceAndWaitsForSoundToBeOn) {
  sound->setBackgroundVolume(0.5f);
  setSound(false);
  sound->fadeToBackground(kGameSoundBackgroundGame, 1.0f);
  // At 1.0 per second, the volume of 0.5 needs exactly this half second to reach zero.
  harness.advance(0.5f);
  EXPECT_FLOAT_EQ(harness.audio().getBackgroundMusicVolume(), 0.0f) << "down to silence first";
  harness.advance(0.5f);
  EXPECT_EQ(plays("playBackgroundMusic"), 0) << "sound is off: the track waits";
  EXPECT_TRUE(sound->isFading());

  setSound(true);
  // One frame is enough, because the waiting fade looks at the setting again on its next update.
  harness.frame();
  EXPECT_EQ(plays("playBackgroundMusic"), 1);
  EXPECT_EQ(sound->getCurrentBackground(), kGameSoundBackgroundGame);
  // Climbing from 0 to 1 takes one second; the extra 0.1 s absorbs the frame rounding.
  harness.advance(1.1f);
  EXPECT_FLOAT_EQ(harness.audio().getBackgroundMusicVolume(), 1.0f);
  EXPECT_FALSE(sound->isFading());

  // Turning sound off in the game: the music stops and a running fade ends.
  sound->fadeToBackground(kGameSoundBackgroundGame, 0.1f);
  sound->stopBackground();
  EXPECT_FALSE(sound->isFading());
  EXPECT_EQ(harness.audio().currentMusic(), "");
}

TEST_F(GameSoundScenario, FadeTargetsOutsideTheDeviceRangeStillEnd) {
  sound->playBackground(kGameSoundBackgroundGame);
  sound->setBackgroundVolume(0.5f);
  sound->fadeToBackground(kGameSoundBackgroundGame, 3.0f);
  // The device tops out at 1.0, half a second away from 0.5. A fade aiming for a literal 3.0 would
  // need 2.5 s and still be running here.
  harness.advance(1.0f);
  EXPECT_FALSE(sound->isFading());
  EXPECT_FLOAT_EQ(harness.audio().getBackgroundMusicVolume(), 1.0f);
}

TEST_F(GameSoundScenario, EffectsFollowTheSettingAndTheBurstSoundsStopAt14) {
  struct Case {
    int n;
    const char* file;  // null: nothing
  };
  const Case cases[] = {{1, "EliminateEffect1.wav"},
                        {14, "EliminateEffect14.wav"},
                        {15, "EliminateEffect14.wav"},
                        {1000, "EliminateEffect14.wav"},
                        {0, nullptr},
                        {-3, nullptr}};
  for (const Case& c : cases) {
    // Cleared for each case, so the count below is 0 or 1 and the last call belongs to this case.
    harness.audio().clear();
    sound->playEliminateEffect(c.n);
    ASSERT_EQ(plays("playEffect"), c.file ? 1 : 0) << c.n;
    if (c.file) {
      EXPECT_EQ(harness.audio().calls().back().file, c.file);
    }
  }

  harness.audio().clear();
  sound->playEffect(kGameSoundEffectReplace);
  // The effects run from 0 to 6, so 7 is the first value without a file and must add no call to
  // the one above.
  sound->playEffect(static_cast<GameSoundEffect>(7));
  ASSERT_EQ(plays("playEffect"), 1);
  EXPECT_EQ(harness.audio().calls().back().file, "EffectReplace.wav");

  // The setting is read at every call.
  setSound(false);
  sound->playEffect(kGameSoundEffectButton);
  sound->playEliminateEffect(3);
  sound->playBackground(kGameSoundBackgroundGame);
  sound->preloadEffect(kGameSoundEffectFall);
  // Still the single call from before the setting changed, as the log has not been cleared since.
  EXPECT_EQ(plays("playEffect"), 1);
  EXPECT_EQ(plays("playBackgroundMusic"), 0);
  EXPECT_EQ(plays("preloadEffect"), 1) << "preloading ignores the setting";
  setSound(true);
  sound->playEffect(kGameSoundEffectButton);
  EXPECT_EQ(plays("playEffect"), 2);
}

TEST(GameSoundFiles, NamesOfEveryValue) {
  const char* effects[] = {"EffectButton.wav", "EffectFall.wav",     "EffectSelectStar.wav", "EffectLevelCleared.wav",
                           "EffectGood.wav",   "EffectGameOver.wav", "EffectReplace.wav"};
  // The casts tie the array to the enum's numeric order, so a reordered or inserted effect has to
  // change here too.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(GameSound::effectFile(static_cast<GameSoundEffect>(i)), effects[i]);
  EXPECT_EQ(GameSound::effectFile(static_cast<GameSoundEffect>(-1)), "");
  EXPECT_EQ(GameSound::effectFile(static_cast<GameSoundEffect>(7)), "");
  EXPECT_EQ(GameSound::backgroundFile(kGameSoundBackgroundNone), "");
  EXPECT_EQ(GameSound::backgroundFile(kGameSoundBackgroundGame), "GameBG.mp3");
  EXPECT_EQ(GameSound::backgroundFile(static_cast<GameSoundBackground>(2)), "");
}
