// Interval actions and the timing rule they share.
#include "actions/IntervalActions.h"

#include <cmath>

#include "nodes/Node.h"

namespace engine {

// Interval actions keep the time they have run in elapsed_; step adds to it and hands the
// resulting progress to update, which writes to the target node. Parameters are stored by init,
// while values that depend on the node are read in startWithTarget, so an action begins from the
// node's state at that moment and can be started again. The derived versions call the base
// startWithTarget first, which resets elapsed_. Updates work from the stored start values instead
// of adding to the last result, so uneven frames do not change where an action ends.
bool ActionInterval::init(float duration) {
  setDuration(duration);
  elapsed_ = 0;
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0;
}

void ActionInterval::step(float dt) {
  // One NaN would stay in elapsed_ for good and keep isDone false, so non-finite and negative
  // times are ignored. update still runs, with unchanged progress.
  if (std::isfinite(dt) && dt > 0) elapsed_ += dt;
  update(progress());
}

bool ActionInterval::isDone() const {
  return elapsed_ + kTimeTolerance >= duration_;
}

float ActionInterval::progress() const {
  // The same test as in isDone, so the step that finishes the action also passes exactly 1: with
  // duration 0.5, elapsed 0.49995 gives 1, not 0.9999. It also keeps a duration of 0 out of the
  // division.
  if (duration_ <= 0 || elapsed_ + kTimeTolerance >= duration_) return 1.0f;
  float t = elapsed_ / duration_;
  return t < 0 ? 0.0f : (t > 1 ? 1.0f : t);
}

ActionWrapper::~ActionWrapper() {
  releaseAndClear(inner_);
}

bool ActionWrapper::init(ActionInterval* action) {
  if (!action) return false;
  assignRetained(inner_, action);
  return ActionInterval::init(action->getDuration());
}

void ActionWrapper::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void ActionWrapper::stop() {
  if (target_) inner_->stop();
  ActionInterval::stop();
}

DelayTime* DelayTime::create(float duration) {
  return createAutoreleased<DelayTime>(duration);
}

MoveBy* MoveBy::create(float duration, const Point& delta) {
  return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Point& delta) {
  positionDelta_ = delta;
  return ActionInterval::init(duration);
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startPosition_ = previousPosition_ = target->getPosition();
  endPosition_ = startPosition_ + positionDelta_;
  // A restart must not carry over outside movement collected in an earlier run.
  outsideOffset_ = Point();
}

// Example: start 0, delta 100, and the call at t = 0.5 returned 50. If another action then moves
// the node to 60, the call at t = 0.6 adds 10 to outsideOffset_ and returns 60 + 10 = 70.
Point MoveBy::stackedPosition(float t) {
  outsideOffset_ += target_->getPosition() - previousPosition_;
  Point base = t >= 1.0f ? endPosition_ : startPosition_ + positionDelta_ * t;
  previousPosition_ = base + outsideOffset_;
  return previousPosition_;
}

void MoveBy::update(float t) {
  if (target_) target_->setPosition(stackedPosition(t));
}

MoveTo* MoveTo::create(float duration, const Point& position) {
  return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Point& position) {
  targetPosition_ = position;
  // The zero offset is a placeholder; startWithTarget replaces it once the start position is
  // known.
  return MoveBy::init(duration, Point());
}

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  positionDelta_ = targetPosition_ - startPosition_;
  // Set directly, because start + (target - start) can miss the target by a float rounding error.
  endPosition_ = targetPosition_;
}

RotateBy* RotateBy::create(float duration, float deltaAngle) {
  return createAutoreleased<RotateBy>(duration, deltaAngle);
}

bool RotateBy::init(float duration, float deltaAngle) {
  delta_ = deltaAngle;
  return ActionInterval::init(duration);
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startAngle_ = target->getRotation();
}

void RotateBy::update(float t) {
  if (target_) target_->setRotation(startAngle_ + delta_ * t);
}

RotateTo* RotateTo::create(float duration, float angle) {
  return createAutoreleased<RotateTo>(duration, angle);
}

bool RotateTo::init(float duration, float angle) {
  targetAngle_ = angle;
  return RotateBy::init(duration, 0);
}

void RotateTo::startWithTarget(Node* target) {
  RotateBy::startWithTarget(target);
  // The turn wrapped into [-180, 180).
  float turn = std::fmod(targetAngle_ - startAngle_, 360.0f);
  // fmod keeps the sign of the difference, so both ends need wrapping: from 10 to 350 gives 340,
  // then -20; from 350 to 10 gives -340, then 20. Exactly 180 becomes -180.
  if (turn >= 180.0f) turn -= 360.0f;
  if (turn < -180.0f) turn += 360.0f;
  delta_ = turn;
}

ScaleTo* ScaleTo::create(float duration, float scale) {
  return createAutoreleased<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
  endX_ = scaleX;
  endY_ = scaleY;
  return ActionInterval::init(duration);
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (!target_) return;
  target_->setScaleX(lerp(startX_, endX_, t));
  target_->setScaleY(lerp(startY_, endY_, t));
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
  endOpacity_ = opacity;
  return ActionInterval::init(duration);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startOpacity_ = target->getOpacity();
}

void FadeTo::update(float t) {
  if (!target_) return;
  float value = lerp(startOpacity_, endOpacity_, t);
  // A t below 0 can push the blend outside 0..255, which must be clamped before the narrowing
  // cast. Halves round up: 255 to 0 at t = 0.5 is 127.5, stored as 128.
  target_->setOpacity(static_cast<uint8_t>(std::lround(value < 0 ? 0 : (value > 255 ? 255 : value))));
}

FadeIn* FadeIn::create(float duration) {
  return createAutoreleased<FadeIn>(duration);
}

FadeOut* FadeOut::create(float duration) {
  return createAutoreleased<FadeOut>(duration);
}

Blink* Blink::create(float duration, int times) {
  return createAutoreleased<Blink>(duration, times);
}

bool Blink::init(float duration, int times) {
  times_ = times > 0 ? times : 0;
  return ActionInterval::init(duration);
}

void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startVisible_ = target->isVisible();
}

void Blink::update(float t) {
  if (!target_) return;
  // Testing times_ here also protects the division below from a count of 0.
  if (t >= 1.0f || times_ == 0) {
    target_->setVisible(startVisible_);
    return;
  }
  // Each blink is hidden in its first half and visible in its second. With times_ = 2 a slice is
  // 0.5: t = 0.1 hides, 0.3 shows, and 0.6 (0.1 into the second slice) hides again.
  float slice = 1.0f / times_;
  float within = std::fmod(t, slice);
  target_->setVisible(within > slice / 2);
}

void Blink::stop() {
  // A blink cut short in a hidden half would otherwise leave the node invisible.
  if (target_) target_->setVisible(startVisible_);
  ActionInterval::stop();
}

}  // namespace engine
