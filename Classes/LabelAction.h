// Counts a label's number from one value to another over a duration, plainly or as a bonus text.
#pragma once
#include "actions/IntervalActions.h"

class LabelAction : public engine::ActionInterval {
 public:
  static LabelAction* create(float duration, int from, int to);
  bool init(float duration, int from, int to);

  // Bonus form: "奖励 %d 分 " in Chinese, "BONUS %d " otherwise.
  void setIsBonusAction(bool bonus) { isBonusAction_ = bonus; }
  bool getIsBonusAction() const { return isBonusAction_; }

  // On nodes that are neither picture labels nor text labels it does nothing.
  void update(float t) override;

 private:
  int from_ = 0;
  int to_ = 0;
  float delta_ = 0;
  bool isBonusAction_ = false;
};
