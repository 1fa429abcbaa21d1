// A picture-digit score that counts up towards its target at a speed set by the remaining gap.
#pragma once
#include <string>

#include "LabelSpriteFrame.h"

class ScoreLabel : public LabelSpriteFrame {
 public:
  static ScoreLabel* create(const std::string& text, const std::string& framePrefix, const std::string& textureFile);

  // Animated: raises the target only (the display never counts down); otherwise shows score at once.
  // Counted in double: a float loses the smallest steps above 2^20 and never reaches an 8-digit target.
  void setShowScore(double score, bool animated);
  int getCurrentShowScore() const;
  double getTargetScore() const { return targetScore_; }
  // The per-frame update is scheduled the first time; stopping only pauses the counting.
  void startUpdate();
  void stopUpdate() { isUpdating_ = false; }
  bool getIsUpdating() const { return isUpdating_; }
  // Points per second for a remaining gap: 120 % of it, at least 2.
  static float countScoreSpeed(float difference);

  void update(float dt) override;
  void cleanup() override;

 private:
  void showNumber();
  // Counting runs as a per-frame update only while there is something to count.
  void scheduleCounting();

  double targetScore_ = 0;
  double showScore_ = 0;
  bool isScheduled_ = false;
  bool isUpdating_ = false;
};
