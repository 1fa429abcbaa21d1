// Runs the actions of every node once per frame; held by the Director.
// Targets and actions are retained while they are registered. Adding and removing actions (and
// destroying targets with cleanup) from inside an action's call-back is safe: nothing is erased
// while an update walks the lists, and actions added during an update first step in the next one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager() = default;
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Starts the action on the target (startWithTarget) and registers it. `paused` applies when the
  // target has no actions yet. Null arguments and an action that is already running are ignored.
  void addAction(Action* action, Node* target, bool paused);
  // Removed actions are stopped (stop()) unless they had already finished.
  void removeAllActionsFromTarget(Node* target);
  void removeAllActions();
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  Action* getActionByTag(int tag, Node* target) const;
  size_t numberOfRunningActionsInTarget(Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(Node* target) const;

  // Steps every running action; returns how many of those steps may have changed what is drawn.
  size_t update(float dt);
  // Seconds until the running actions need the next frame: the shortest among those not paused of
  // their quiet time, else their frame interval (frameInterval where an action leaves it 0); negative
  // when none runs.
  double nextFrameDelay(double frameInterval) const;

 private:
  struct Slot {
    Action* action;  // null once removed during an update
    uint64_t addedInUpdate;
  };
  struct Entry {
    Node* target = nullptr;
    std::vector<Slot> slots;
    bool paused = false;
  };

  Entry* find(Node* target) const;
  // Takes the action out of the entry; returns it (still holding the manager's reference) or null.
  Action* detach(Entry* entry, size_t index);
  void stopAndRelease(Action* action);
  // Drops empty entries and removed slots; only outside an update.
  void compact();

  std::vector<Entry*> entries_;
  std::unordered_map<Node*, Entry*> byTarget_;
  uint64_t updateSerial_ = 0;
  bool updating_ = false;
};

}  // namespace engine
