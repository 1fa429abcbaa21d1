// The one place the game plays sound through: named effects and music, the sound setting, music fades.
#pragma once
#include <string>

#include "base/RefObject.h"

enum GameSoundEffect : int {
  kGameSoundEffectButton = 0,
  kGameSoundEffectFall = 1,
  kGameSoundEffectSelectStar = 2,
  kGameSoundEffectLevelCleared = 3,
  kGameSoundEffectGood = 4,
  kGameSoundEffectGameOver = 5,
  kGameSoundEffectReplace = 6,
};

enum GameSoundBackground : int {
  kGameSoundBackgroundNone = 0,
  kGameSoundBackgroundGame = 1,
};

class GameSound : public engine::RefObject {
 public:
  static constexpr int kEliminateEffectCount = 14;

  // Created on first use; lives for the whole process.
  static GameSound* sharedGameSound();
  ~GameSound() override;

  // Starts the track looping unless sound is off, it is none, or it already plays.
  void playBackground(GameSoundBackground background);
  // Also ends a running fade.
  void stopBackground();
  void setBackgroundVolume(float volume);
  // Moves the music volume towards volume (0 to 1) by dt per second, changing track first through
  // silence when another one plays. Replaces a running fade.
  void fadeToBackground(GameSoundBackground background, float volume);

  void playEffect(GameSoundEffect effect);
  // "EliminateEffect%d.wav" for n from 1 to 14; above 14 plays the 14th, 0 or less nothing.
  void playEliminateEffect(int n);
  void preloadEffect(GameSoundEffect effect);
  void unloadEffect(GameSoundEffect effect);
  void stopAllEffects();

  // "" for values without a file.
  static std::string effectFile(GameSoundEffect effect);
  static std::string backgroundFile(GameSoundBackground background);

  // One step of a running fade.
  void update(float dt);

  GameSoundBackground getCurrentBackground() const { return currentBackground_; }
  GameSoundBackground getFadeBackground() const { return fadeBackground_; }
  float getFadeVolume() const { return fadeVolume_; }
  bool isFading() const;

 private:
  GameSound() = default;
  static bool isSoundOn();
  void scheduleFade();
  void unscheduleFade();

  GameSoundBackground currentBackground_ = kGameSoundBackgroundNone;
  GameSoundBackground fadeBackground_ = kGameSoundBackgroundNone;
  float fadeVolume_ = 0;
};
