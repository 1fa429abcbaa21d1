// Stage-clear scale with its trail.
#include "StageClearScale.h"

#include "StageClearMove.h"
#include "nodes/Node.h"

using namespace engine;

StageClearScale* StageClearScale::create(float duration, float scale) {
  return createAutoreleased<StageClearScale>(duration, scale, scale);
}

void StageClearScale::update(float t) {
  // The timer adds the progress, not the time, so copies come closer together as the action proceeds.
  trailTimer_ += getDuration() * t;
  if (!target_) return;
  ScaleTo::update(t);
  if (trailTimer_ > 0.05f) {
    trailTimer_ = 0;
    StageClearMove::dropTrailCopy(target_);
  }
}

void StageClearScale::removeSender(Node* sender) {
  if (sender) sender->removeFromParentAndCleanup(true);
}
