// Per-frame updates and timers, stepped after the actions.
#include "core/Scheduler.h"

#include <algorithm>

#include "actions/ActionManager.h"
#include "nodes/Node.h"

namespace engine {

namespace {
// Float sums of a fixed step fall a hair short of the interval they add up to.
constexpr float kTimerSlack = 1e-5f;
}  // namespace

Scheduler::UpdateEntry* Scheduler::findUpdate(const Node* target) {
  for (UpdateEntry& e : updates_)
    if (e.target == target && !e.removed) return &e;
  return nullptr;
}

const Scheduler::UpdateEntry* Scheduler::findUpdate(const Node* target) const {
  for (const UpdateEntry& e : updates_)
    if (e.target == target && !e.removed) return &e;
  return nullptr;
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
  if (!target) return;
  if (UpdateEntry* existing = findUpdate(target)) {
    if (existing->priority == priority) return;
    existing->removed = true;
    needsCompact_ = true;
  }
  if (isTargetPaused(target)) paused = true;
  UpdateEntry entry{target, priority, paused, false, serial_};
  auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                             [](int p, const UpdateEntry& e) { return p < e.priority; });
  // Inserting shifts entries; update() walks by index and skips entries added during the walk.
  updates_.insert(at, entry);
  if (updating_) needsCompact_ = true;
}

void Scheduler::unscheduleUpdate(Node* target) {
  for (UpdateEntry& e : updates_)
    if (e.target == target) e.removed = true;
  needsCompact_ = true;
  if (!updating_) compact();
}

bool Scheduler::isUpdateScheduled(Node* target) const {
  return findUpdate(target) != nullptr;
}

void Scheduler::schedule(std::function<void(float)> fn, const void* target, const std::string& key, float interval,
                         int repeat, float delay, bool paused) {
  if (!fn || !target) return;
  unschedule(target, key);
  if (isTargetPaused(target)) paused = true;
  if (!(interval > 0)) interval = 0;  // also catches NaN
  if (!(delay > 0)) delay = 0;
  if (repeat < kRepeatForever) repeat = kRepeatForever;
  timers_.push_back(Timer{target, key, std::move(fn), interval, delay, 0, repeat, true, paused, false, serial_});
}

void Scheduler::unschedule(const void* target, const std::string& key) {
  for (Timer& t : timers_)
    if (t.target == target && t.key == key && !t.removed) {
      t.removed = true;
      t.fn = nullptr;  // a lambda capturing objects lets go of them now
      needsCompact_ = true;
    }
  if (!updating_) compact();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
  for (const Timer& t : timers_)
    if (t.target == target && t.key == key && !t.removed) return true;
  return false;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  if (!target) return;
  for (UpdateEntry& e : updates_)
    if (e.target == target) e.removed = true;
  for (Timer& t : timers_)
    if (t.target == target && !t.removed) {
      t.removed = true;
      if (!updating_) t.fn = nullptr;
    }
  pausedTargets_.erase(target);
  needsCompact_ = true;
  if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
  for (UpdateEntry& e : updates_) e.removed = true;
  for (Timer& t : timers_) t.removed = true;
  pausedTargets_.clear();
  needsCompact_ = true;
  if (!updating_) compact();
}

void Scheduler::pauseTarget(const void* target) {
  if (!target) return;
  pausedTargets_[target] = true;
  for (UpdateEntry& e : updates_)
    if (e.target == target) e.paused = true;
  for (Timer& t : timers_)
    if (t.target == target) t.paused = true;
}

void Scheduler::resumeTarget(const void* target) {
  if (!target) return;
  pausedTargets_.erase(target);
  for (UpdateEntry& e : updates_)
    if (e.target == target) e.paused = false;
  for (Timer& t : timers_)
    if (t.target == target) t.paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
  return pausedTargets_.count(target) != 0;
}

void Scheduler::compact() {
  if (!needsCompact_) return;
  updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& e) { return e.removed; }),
                 updates_.end());
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.removed; }),
                timers_.end());
  needsCompact_ = false;
}

double Scheduler::nextFrameDelay(double frameInterval) const {
  double delay = actionManager_ ? actionManager_->nextFrameDelay(frameInterval) : -1;
  auto consider = [&delay](double wanted) {
    if (delay < 0 || wanted < delay) delay = wanted;
  };
  for (const UpdateEntry& e : updates_)
    if (!e.removed && !e.paused) consider(frameInterval);
  for (const Timer& t : timers_) {
    if (t.removed || t.paused) continue;
    const float wait = t.first && t.delay > 0 ? t.delay : t.interval;
    // Scaled time runs slower or faster than the clock the host waits on; stopped time never fires.
    if (wait <= 0)
      consider(frameInterval);
    else if (timeScale_ > 0)
      consider(std::max(0.0, static_cast<double>(wait - t.elapsed) / timeScale_));
  }
  return delay;
}

bool Scheduler::update(float dt) {
  if (!(dt > 0)) dt = 0;
  dt *= timeScale_;
  bool ran = actionManager_ && actionManager_->update(dt) > 0;

  const bool outer = !updating_;
  updating_ = true;
  const uint64_t serial = ++serial_;

  // Entries may be inserted during the walk; an entry's serial tells whether it was already there.
  // After an insertion the entry at index i may move one place right, so the walk re-finds its place
  // by remembering how many pre-existing entries it has run.
  for (size_t i = 0; i < updates_.size(); ++i) {
    UpdateEntry& e = updates_[i];
    if (e.removed || e.paused || e.serial >= serial) continue;
    Node* target = e.target;
    e.serial = serial;  // run once per update even if later entries are inserted before it
    target->update(dt);
    ran = true;
  }

  // Timers: appended during the walk, so a bounded index skips the new ones.
  const size_t timerCount = timers_.size();
  for (size_t i = 0; i < timerCount; ++i) {
    Timer* t = &timers_[i];
    if (t->removed || t->paused || t->serial >= serial) continue;
    t->elapsed += dt;
    const float wait = t->first && t->delay > 0 ? t->delay : t->interval;
    if (t->elapsed + kTimerSlack < wait) continue;
    const float elapsed = t->elapsed;
    // Keep the remainder so that intervals do not drift, but a long stall fires once, not in a burst.
    t->elapsed = elapsed - wait;
    if (t->elapsed < 0 || t->elapsed >= t->interval) t->elapsed = 0;
    t->first = false;
    bool last = false;
    if (t->repeat == 0) {
      last = true;
    } else if (t->repeat > 0) {
      --t->repeat;
    }
    if (last) {
      t->removed = true;
      needsCompact_ = true;
    }
    // The call may append timers (moving the vector) or unschedule this one, so the function is
    // moved out for the call and back afterwards by index; nothing is erased during an update.
    std::function<void(float)> fn = std::move(t->fn);
    t->fn = nullptr;
    if (fn) fn(elapsed);
    Timer& after = timers_[i];
    if (!after.removed && !after.fn) after.fn = std::move(fn);
  }

  if (outer) {
    updating_ = false;
    for (Timer& t : timers_)
      if (t.removed) t.fn = nullptr;
    compact();
  }
  return ran;
}

}  // namespace engine
