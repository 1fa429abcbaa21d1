// The base of every action: a target node, a tag, steps driven by the action manager, and the
// finite actions that know their duration.
#pragma once
#include <vector>

#include "base/RefObject.h"

namespace engine {

// Base of everything the action manager runs on a node: a target, a tag, and a step per frame.
class Node;

class Action : public RefObject {
 public:
  static constexpr int kInvalidTag = -1;

  // Binds the action to its node; called by the action manager when the action is added.
  virtual void startWithTarget(Node* target);
  // Unbinds the action; the manager calls it when the action ends or is removed.
  virtual void stop();
  // One frame of dt seconds.
  virtual void step(float dt);
  // Progress t in [0, 1].
  virtual void update(float t);
  virtual bool isDone() const { return true; }
  // Whether running this action changes its node at all (a delay does not).
  virtual bool changesTarget() const { return true; }
  // Seconds from now during which steps change nothing on screen (0: it may change the node every frame).
  virtual float getQuietTime() const { return 0; }

  Node* getTarget() const { return target_; }
  // The node the action was started on; stays set after stop().
  Node* getOriginalTarget() const { return originalTarget_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  // The longest time between two frames that this action's motion needs; 0 (the default) means the
  // host's frame interval. A slow, endless decoration asks for less, so that a screen on which only
  // it moves is drawn at its rate.
  void setFrameInterval(double seconds) { frameInterval_ = seconds > 0 ? seconds : 0; }
  double getFrameInterval() const { return frameInterval_; }

 protected:
  Node* target_ = nullptr;
  Node* originalTarget_ = nullptr;
  int tag_ = kInvalidTag;
  double frameInterval_ = 0;
};

// An action with a known duration in seconds (0 for instant actions).
class RefArray;

class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  // Negative or non-finite durations become 0.
  void setDuration(float duration);

  // The finite actions of an array, in order; other entries are skipped with a log line naming `owner`.
  static std::vector<FiniteTimeAction*> listFromArray(const RefArray* actions, const char* owner);

 protected:
  float duration_ = 0;
};

}  // namespace engine
