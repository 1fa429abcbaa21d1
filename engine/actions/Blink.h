// Blinks the node a number of times; the node gets back the visibility it started with when the
// blink ends or is stopped.
#pragma once
#include "actions/ActionInterval.h"

namespace engine {

class Blink : public ActionInterval {
 public:
  static Blink* create(float duration, int times);
  bool init(float duration, int times);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  int times_ = 1;
  bool startVisible_ = true;
};

}  // namespace engine
