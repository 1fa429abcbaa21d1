// Base of everything the action manager runs on a node: a target, a tag, and a step per frame.
#pragma once
#include "base/RefObject.h"

namespace engine {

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

  Node* getTarget() const { return target_; }
  // The node the action was started on; stays set after stop().
  Node* getOriginalTarget() const { return originalTarget_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* target_ = nullptr;
  Node* originalTarget_ = nullptr;
  int tag_ = kInvalidTag;
};

}  // namespace engine
