// Per-frame updates by target with priority, timers with interval, pause and resume by target.
// Runs the action manager first in every update. Safe against (un)scheduling from inside a call-back:
// entries removed during an update are only marked, and entries added first run in the next update.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class ActionManager;
class Node;

class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Actions are stepped at the start of every update (not owned).
  void setActionManager(ActionManager* manager) { actionManager_ = manager; }
  ActionManager* getActionManager() const { return actionManager_; }

  // target->update(dt) once per frame; a lower priority runs earlier. Scheduling again changes the priority.
  void scheduleUpdate(Node* target, int priority, bool paused);
  void unscheduleUpdate(Node* target);
  bool isUpdateScheduled(Node* target) const;

  // fn(elapsed) every interval seconds (0: every frame), repeat times after the first call (-1:
  // forever), the first after delay seconds. The same target and key replaces the timer.
  static constexpr int kRepeatForever = -1;
  void schedule(std::function<void(float)> fn, const void* target, const std::string& key, float interval, int repeat,
                float delay, bool paused);
  void schedule(std::function<void(float)> fn, const void* target, const std::string& key, float interval,
                bool paused) {
    schedule(std::move(fn), target, key, interval, kRepeatForever, 0, paused);
  }
  void unschedule(const void* target, const std::string& key);
  bool isScheduled(const void* target, const std::string& key) const;
  // Update and timers of the target.
  void unscheduleAllForTarget(const void* target);
  void unscheduleAll();

  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  // Stretches time for everything scheduled (1 is real time); negative values count as 0.
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  float getTimeScale() const { return timeScale_; }

  // Steps the actions, then the updates, then the timers that are due; returns whether an action step
  // (outside a pause) or an update ran. Timers often only watch something; what they change on screen
  // marks the director through the nodes' setters.
  bool update(float dt);
  // Seconds until something scheduled needs the next frame: frameInterval for running actions (or
  // their own interval), per-frame updates and per-frame timers, the time left for a timer with an
  // interval; negative when nothing is scheduled or everything is paused.
  double nextFrameDelay(double frameInterval) const;

 private:
  struct UpdateEntry {
    Node* target;
    int priority;
    bool paused;
    bool removed;
    uint64_t serial;
  };
  struct Timer {
    const void* target;
    std::string key;
    std::function<void(float)> fn;
    float interval, delay, elapsed;
    int repeat;  // remaining calls after the next one; -1 forever
    bool first;
    bool paused;
    bool removed;
    uint64_t serial;
  };

  void compact();
  UpdateEntry* findUpdate(const Node* target);
  const UpdateEntry* findUpdate(const Node* target) const;

  ActionManager* actionManager_ = nullptr;
  std::vector<UpdateEntry> updates_;  // sorted by priority, then by arrival
  std::vector<Timer> timers_;
  std::unordered_map<const void*, bool> pausedTargets_;
  float timeScale_ = 1;
  uint64_t serial_ = 0;
  bool updating_ = false;
  bool needsCompact_ = false;
};

}  // namespace engine
