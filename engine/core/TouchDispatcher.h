// Hands touches to handlers: targeted ones first (each touch claimed on began, optionally swallowed),
// then standard multi-touch ones; within each kind a lower priority value is served first.
#pragma once
#include <vector>

namespace engine {

class Touch;

class StandardTouchDelegate {
 public:
  virtual ~StandardTouchDelegate() = default;
  virtual void touchesBegan(const std::vector<Touch*>&) {}
  virtual void touchesMoved(const std::vector<Touch*>&) {}
  virtual void touchesEnded(const std::vector<Touch*>&) {}
  virtual void touchesCancelled(const std::vector<Touch*>&) {}
};

class TargetedTouchDelegate {
 public:
  virtual ~TargetedTouchDelegate() = default;
  // True claims the touch: its moves, end or cancel then come to this handler.
  virtual bool touchBegan(Touch*) { return false; }
  virtual void touchMoved(Touch*) {}
  virtual void touchEnded(Touch*) {}
  virtual void touchCancelled(Touch*) {}
};

class TouchDispatcher {
 public:
  enum class Phase { Began, Moved, Ended, Cancelled };

  TouchDispatcher() = default;
  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;

  // Adding a handler already present changes nothing. Changes made during a dispatch apply after it.
  void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
  void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
  void removeDelegate(StandardTouchDelegate* delegate);
  void removeDelegate(TargetedTouchDelegate* delegate);
  void removeAllDelegates();
  void setPriority(TargetedTouchDelegate* delegate, int priority);
  bool hasDelegate(const StandardTouchDelegate* delegate) const;
  bool hasDelegate(const TargetedTouchDelegate* delegate) const;
  // Off: touches are dropped.
  void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
  bool isDispatchEvents() const { return dispatchEvents_; }

  void touches(Phase phase, const std::vector<Touch*>& touches);

 private:
  struct Targeted {
    TargetedTouchDelegate* delegate;
    int priority;
    bool swallows;
    std::vector<Touch*> claimed;
    bool removed;
  };
  struct Standard {
    StandardTouchDelegate* delegate;
    int priority;
    bool removed;
  };
  struct Change {
    enum Kind { AddStandard, AddTargeted, RemoveStandard, RemoveTargeted, RemoveAll, Priority } kind;
    StandardTouchDelegate* standard;
    TargetedTouchDelegate* targeted;
    int priority;
    bool swallows;
  };
  void apply(const Change& change);
  // Applies the change now, or after the dispatch that is running.
  void request(const Change& change);
  void insertTargeted(Targeted entry);
  void insertStandard(Standard entry);

  std::vector<Targeted> targeted_;
  std::vector<Standard> standard_;
  std::vector<Change> pendingChanges_;
  std::vector<Touch*> remaining_;
  bool dispatching_ = false;
  bool dispatchEvents_ = true;
};

}  // namespace engine
