// Per-frame stepping of every node's actions, safe against changes made from call-backs.
#include "actions/ActionManager.h"

#include <algorithm>

#include "actions/Action.h"
#include "actions/IntervalActions.h"
#include "base/Log.h"
#include "nodes/Node.h"

namespace engine {

ActionManager::~ActionManager() {
  removeAllActions();
}

ActionManager::Entry* ActionManager::find(Node* target) const {
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) {
    logWarning("ActionManager: addAction without %s", action ? "a target" : "an action");
    return;
  }
  if (action->getTarget() && action->getTarget() != target) {
    // One object cannot run on two nodes: it would be stepped twice and its start state overwritten.
    logWarning("ActionManager: action already running on another node; ignored");
    return;
  }
  Entry* entry = find(target);
  if (!entry) {
    entry = new Entry();
    entry->target = target;
    entry->paused = paused;
    target->retain();
    entries_.push_back(entry);
    byTarget_[target] = entry;
  }
  for (const Slot& slot : entry->slots) {
    if (slot.action == action) {
      logWarning("ActionManager: action already running on this node; ignored");
      return;
    }
  }
  action->retain();
  entry->slots.push_back({action, updating_ ? updateSerial_ : 0});
  action->startWithTarget(target);
}

Action* ActionManager::detach(Entry* entry, size_t index) {
  Action* action = entry->slots[index].action;
  if (updating_) {
    entry->slots[index].action = nullptr;
  } else {
    entry->slots.erase(entry->slots.begin() + static_cast<long>(index));
  }
  return action;
}

void ActionManager::stopAndRelease(Action* action) {
  // Finished actions were already stopped (their target is cleared).
  if (action->getTarget()) action->stop();
  action->release();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Entry* entry = find(target);
  if (!entry) return;
  std::vector<Action*> removed;
  for (size_t i = entry->slots.size(); i-- > 0;) {
    if (Action* action = detach(entry, i)) removed.push_back(action);
  }
  // Stopping or releasing may run code that calls back into the manager; the entry is already empty.
  std::reverse(removed.begin(), removed.end());
  for (Action* action : removed) stopAndRelease(action);
  if (!updating_) compact();
}

void ActionManager::removeAllActions() {
  std::vector<Node*> targets;
  for (Entry* entry : entries_) targets.push_back(entry->target);
  for (Node* target : targets) removeAllActionsFromTarget(target);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  Node* target = action->getOriginalTarget();
  Entry* entry = target ? find(target) : nullptr;
  if (!entry) return;
  for (size_t i = 0; i < entry->slots.size(); ++i) {
    if (entry->slots[i].action == action) {
      stopAndRelease(detach(entry, i));
      if (!updating_) compact();
      return;
    }
  }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Entry* entry = find(target);
  if (!entry) return;
  for (size_t i = 0; i < entry->slots.size(); ++i) {
    Action* action = entry->slots[i].action;
    if (action && action->getTag() == tag) {
      stopAndRelease(detach(entry, i));
      if (!updating_) compact();
      return;
    }
  }
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
  Entry* entry = find(target);
  if (!entry) return nullptr;
  for (const Slot& slot : entry->slots) {
    if (slot.action && slot.action->getTag() == tag) return slot.action;
  }
  return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
  Entry* entry = find(target);
  if (!entry) return 0;
  size_t count = 0;
  for (const Slot& slot : entry->slots) count += slot.action ? 1 : 0;
  return count;
}

void ActionManager::pauseTarget(Node* target) {
  if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Entry* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
  Entry* entry = find(target);
  return entry && entry->paused;
}

double ActionManager::nextFrameDelay(double frameInterval) const {
  double delay = -1;
  for (const Entry* entry : entries_) {
    if (entry->paused) continue;
    for (const Slot& slot : entry->slots) {
      if (!slot.action) continue;
      const Action* action = slot.action;
      double wanted = action->getFrameInterval() > 0 ? action->getFrameInterval() : frameInterval;
      if (action->getQuietTime() > 0) wanted = action->getQuietTime();
      if (delay < 0 || wanted < delay) delay = wanted;
    }
  }
  return delay;
}

size_t ActionManager::update(float dt) {
  if (updating_) return 0;  // a nested call from a call-back would step actions twice
  updating_ = true;
  size_t stepped = 0;
  ++updateSerial_;
  // Indices, not iterators: entries and slots may be appended while we walk them.
  for (size_t e = 0; e < entries_.size(); ++e) {
    Entry* entry = entries_[e];
    for (size_t i = 0; i < entry->slots.size() && !entry->paused; ++i) {
      Action* action = entry->slots[i].action;
      if (!action || entry->slots[i].addedInUpdate == updateSerial_) continue;
      action->retain();
      // A step that stays within a quiet stretch (a delay) changes nothing to draw.
      const bool changes = !(action->getQuietTime() > dt + ActionInterval::kTimeTolerance);
      action->step(dt);
      if (changes) ++stepped;
      // The step may have removed it (slot cleared), or it may have finished.
      if (entry->slots[i].action == action && action->isDone()) {
        entry->slots[i].action = nullptr;
        stopAndRelease(action);
      }
      action->release();
    }
  }
  updating_ = false;
  compact();
  return stepped;
}

void ActionManager::compact() {
  std::vector<Node*> dropped;
  size_t kept = 0;
  for (size_t e = 0; e < entries_.size(); ++e) {
    Entry* entry = entries_[e];
    entry->slots.erase(std::remove_if(entry->slots.begin(), entry->slots.end(),
                                      [](const Slot& slot) { return slot.action == nullptr; }),
                       entry->slots.end());
    if (entry->slots.empty()) {
      byTarget_.erase(entry->target);
      dropped.push_back(entry->target);
      delete entry;
    } else {
      entries_[kept++] = entry;
    }
  }
  entries_.resize(kept);
  // Released last: a node destroyed here may call back into the manager.
  for (Node* target : dropped) target->release();
}

}  // namespace engine
