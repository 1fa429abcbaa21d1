// Actions that last a duration and are driven by their progress t from 0 to 1: delays, moves,
// rotations, scales, fades and blinks.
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
//   actions (call-backs, show, remove) fire in the step where their time is reached.
// - Sequence, Spawn and Repeat use the same rule for the points inside them: every step whose
//   end has been reached gets update(1) before the next one begins, even when one large dt jumps
//   over several steps.
#pragma once
#include <cstdint>

#include "actions/Action.h"
#include "base/Geometry.h"

namespace engine {

// The base of every interval action.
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

// Base of the actions that run one inner interval action on their own target (eased, repeated for
// ever): it keeps the inner action, lasts as long, and starts and stops it with itself.
class ActionWrapper : public ActionInterval {
 public:
  ~ActionWrapper() override;
  // False for a null action.
  bool init(ActionInterval* action);

  void startWithTarget(Node* target) override;
  void stop() override;

  ActionInterval* getInnerAction() const { return inner_; }

 protected:
  ActionInterval* inner_ = nullptr;
};

// Waits for its duration and does nothing else.
class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  void update(float) override {}
  bool changesTarget() const override { return false; }
  float getQuietTime() const override { return duration_ > elapsed_ ? duration_ - elapsed_ : 0; }
};

// Moves the node by an offset. Stackable: movement made by other actions since this one's previous
// update is kept, so two moves on one node add up.
class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Point& delta);
  bool init(float duration, const Point& delta);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  // The position for progress t: start + delta × t (exactly the end at t = 1), plus what other
  // actions moved the node since the previous call. Remembers the result for the next correction.
  Point stackedPosition(float t);

  Point positionDelta_;
  Point startPosition_;
  Point endPosition_;
  Point previousPosition_;
  // Sum of outside movement seen so far.
  Point outsideOffset_;
};

// Moves the node to a position; stackable like MoveBy (the offset is computed at start).
class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float duration, const Point& position);
  bool init(float duration, const Point& position);

  void startWithTarget(Node* target) override;

 protected:
  Point targetPosition_;
};

// Turns the node by an angle (degrees, clockwise).
class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float deltaAngle);
  bool init(float duration, float deltaAngle);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float delta_ = 0;
  float startAngle_ = 0;
};

// Turns the node to an angle (degrees, clockwise) the short way round: a turn by the angle that is
// found at the start.
class RotateTo : public RotateBy {
 public:
  static RotateTo* create(float duration, float angle);
  bool init(float duration, float angle);

  void startWithTarget(Node* target) override;

 private:
  float targetAngle_ = 0;
};

// Scales the node to given x and y scales.
class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  bool init(float duration, float scaleX, float scaleY);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float startX_ = 1, startY_ = 1;
  float endX_ = 1, endY_ = 1;
};

// Changes the node's opacity to a value.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  bool init(float duration, uint8_t opacity);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  uint8_t startOpacity_ = 255;
  uint8_t endOpacity_ = 255;
};

// Fades the node in to full opacity.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  bool init(float duration) { return FadeTo::init(duration, 255); }
};

// Fades the node out to opacity 0.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  bool init(float duration) { return FadeTo::init(duration, 0); }
};

// Blinks the node a number of times; the node gets back the visibility it started with when the
// blink ends or is stopped.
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
