// Actions that last a duration and are driven by their progress t from 0 to 1.
//
// Timing rule, shared by every action in this folder:
// - An action added to a node during frame N (runAction) first steps in the next
//   ActionManager::update, never in the update that is running when it is added.
// - Each update adds that frame's dt to the action's elapsed time, then calls update(t) with
//   t = min(1, elapsed / duration); a duration of 0 gives t = 1 at the first step.
// - Elapsed time counts as having reached a point in time when elapsed + kTimeTolerance >= that
//   time. Float sums of 1/60 drift (30 steps may sum to 0.49999997), and without the tolerance a
//   0.5 s delay would end one frame late. The tolerance (0.1 ms) is far below any frame time.
// - An action whose duration is reached gets update(1) exactly once and is then done; instant
//   actions (call-backs, show, hide) fire in the step where their time is reached.
// - Sequence, Spawn and Repeat use the same rule for the points inside them: every step whose
//   end has been reached gets update(1) before the next one begins, even when one large dt jumps
//   over several steps.
#pragma once
#include "actions/FiniteTimeAction.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
 public:
  static constexpr float kTimeTolerance = 1e-4f;

  bool init(float duration);

  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  float getElapsed() const { return elapsed_; }

  // Linear blend that gives exactly `to` at t >= 1, so actions end exactly on their targets.
  static float lerp(float from, float to, float t) { return t >= 1.0f ? to : from + (to - from) * t; }

 protected:
  float progress() const;

  float elapsed_ = 0;
};

}  // namespace engine
