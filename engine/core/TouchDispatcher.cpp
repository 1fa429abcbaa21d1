// Touch delivery: targeted claims and swallowing, then the standard handlers with what is left.
#include "core/TouchDispatcher.h"

#include <algorithm>

#include "core/Touch.h"

namespace engine {

// Offers touches one by one to the targeted handlers, then hands the standard handlers one batch
// of the touches that no swallowing handler claimed. Both lists are sorted by priority, lower
// numbers first. A claim made when a touch begins decides whether its later phases reach that
// targeted handler. Changes asked for while a batch is being delivered are queued and applied in
// order afterwards, so the lists keep their shape during the walk; a removal also marks its entry
// at once, so that the walk skips it.
void TouchDispatcher::insertTargeted(Targeted entry) {
  auto at = std::upper_bound(targeted_.begin(), targeted_.end(), entry.priority,
                             [](int p, const Targeted& t) { return p < t.priority; });
  targeted_.insert(at, std::move(entry));
}

// upper_bound puts a new entry behind those of equal priority: adding priority 0 to -1, 0, 5
// inserts at index 2, so the earlier 0 is still served first.
void TouchDispatcher::insertStandard(Standard entry) {
  auto at = std::upper_bound(standard_.begin(), standard_.end(), entry.priority,
                             [](int p, const Standard& s) { return p < s.priority; });
  standard_.insert(at, entry);
}

void TouchDispatcher::apply(const Change& c) {
  switch (c.kind) {
    case Change::AddStandard:
      // Adding a handler that is already listed changes nothing, not even its priority.
      if (!hasDelegate(c.standard)) insertStandard(Standard{c.standard, c.priority, false});
      break;
    case Change::AddTargeted:
      if (!hasDelegate(c.targeted)) insertTargeted(Targeted{c.targeted, c.priority, c.swallows, {}, false});
      break;
    case Change::RemoveStandard:
      standard_.erase(std::remove_if(standard_.begin(), standard_.end(),
                                     [&](const Standard& s) { return s.delegate == c.standard; }),
                      standard_.end());
      break;
    case Change::RemoveTargeted:
      targeted_.erase(std::remove_if(targeted_.begin(), targeted_.end(),
                                     [&](const Targeted& t) { return t.delegate == c.targeted; }),
                      targeted_.end());
      break;
    case Change::RemoveAll:
      targeted_.clear();
      standard_.clear();
      break;
    case Change::Priority:
      for (size_t i = 0; i < targeted_.size(); ++i)
        if (targeted_[i].delegate == c.targeted) {
          // The whole entry moves, claimed touches included, so a touch in progress still reaches
          // its handler after the change. It leaves the list before insertTargeted searches for
          // the new place.
          Targeted entry = std::move(targeted_[i]);
          targeted_.erase(targeted_.begin() + static_cast<long>(i));
          entry.priority = c.priority;
          insertTargeted(std::move(entry));
          break;
        }
      break;
  }
}

void TouchDispatcher::request(const Change& c) {
  if (dispatching_)
    pendingChanges_.push_back(c);
  else
    apply(c);
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
  if (!delegate) return;
  request(Change{Change::AddStandard, delegate, nullptr, priority, false});
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches) {
  if (!delegate) return;
  request(Change{Change::AddTargeted, nullptr, delegate, priority, swallowsTouches});
}

// A removed handler hears nothing more, even later in a dispatch that is running (it may be gone).
void TouchDispatcher::removeDelegate(StandardTouchDelegate* delegate) {
  if (!delegate) return;
  if (dispatching_)
    for (Standard& s : standard_)
      if (s.delegate == delegate) s.removed = true;
  request(Change{Change::RemoveStandard, delegate, nullptr, 0, false});
}

void TouchDispatcher::removeDelegate(TargetedTouchDelegate* delegate) {
  if (!delegate) return;
  if (dispatching_)
    for (Targeted& t : targeted_)
      if (t.delegate == delegate) t.removed = true;
  request(Change{Change::RemoveTargeted, nullptr, delegate, 0, false});
}

void TouchDispatcher::removeAllDelegates() {
  if (dispatching_) {
    for (Targeted& t : targeted_) t.removed = true;
    for (Standard& s : standard_) s.removed = true;
  }
  request(Change{Change::RemoveAll, nullptr, nullptr, 0, false});
}

// Called during a dispatch, this leaves the order of the current batch as it is. A handler that is
// not listed when the change is applied is left out.
void TouchDispatcher::setPriority(TargetedTouchDelegate* delegate, int priority) {
  request(Change{Change::Priority, nullptr, delegate, priority, false});
}

// Answers as if the queued changes were already applied, by replaying them in order over the
// current list. The last one wins: a removal followed by an add gives true, an add followed by
// RemoveAll gives false.
bool TouchDispatcher::hasDelegate(const StandardTouchDelegate* delegate) const {
  bool found = false;
  for (const Standard& s : standard_)
    if (s.delegate == delegate && !s.removed) found = true;
  for (const Change& c : pendingChanges_) {
    if (c.kind == Change::AddStandard && c.standard == delegate) found = true;
    if ((c.kind == Change::RemoveStandard && c.standard == delegate) || c.kind == Change::RemoveAll) found = false;
  }
  return found;
}

bool TouchDispatcher::hasDelegate(const TargetedTouchDelegate* delegate) const {
  bool found = false;
  for (const Targeted& t : targeted_)
    if (t.delegate == delegate && !t.removed) found = true;
  for (const Change& c : pendingChanges_) {
    if (c.kind == Change::AddTargeted && c.targeted == delegate) found = true;
    if ((c.kind == Change::RemoveTargeted && c.targeted == delegate) || c.kind == Change::RemoveAll) found = false;
  }
  return found;
}

// A batch sent from inside a handler's call is dropped, not queued, since dispatching_ is still
// set.
void TouchDispatcher::touches(Phase phase, const std::vector<Touch*>& touches) {
  if (!dispatchEvents_ || touches.empty() || dispatching_) return;
  dispatching_ = true;
  // The working copy for the second pass. With touches A and B, and A claimed by a swallowing
  // handler, the standard handlers receive just B.
  remaining_.assign(touches.begin(), touches.end());

  // Targeted handlers; indexing keeps the walk valid (the list itself only changes after it).
  for (Touch* touch : touches) {
    bool swallowed = false;
    // The walk for this touch ends at the first swallowing claim. A claim without swallowing lets
    // the handlers behind it have the touch too.
    for (size_t i = 0; i < targeted_.size() && !swallowed; ++i) {
      Targeted& h = targeted_[i];
      if (h.removed) continue;
      bool claimedHere = false;
      if (phase == Phase::Began) {
        if (h.delegate->touchBegan(touch)) {
          // The handler may have unregistered itself inside touchBegan. Its claim is then not
          // recorded, but the touch still counts as claimed for this phase and can be swallowed.
          if (!targeted_[i].removed) targeted_[i].claimed.push_back(touch);
          claimedHere = true;
        }
      } else {
        // Claims are matched by pointer, so a finger must come back as the same Touch object in
        // its later phases.
        auto it = std::find(h.claimed.begin(), h.claimed.end(), touch);
        if (it != h.claimed.end()) {
          claimedHere = true;
          // Ended and Cancelled drop the claim before the call, so the entry keeps no pointer to a
          // finished touch; Moved leaves it in place.
          if (phase != Phase::Moved) h.claimed.erase(it);
          TargetedTouchDelegate* d = h.delegate;
          if (phase == Phase::Moved)
            d->touchMoved(touch);
          else if (phase == Phase::Ended)
            d->touchEnded(touch);
          else
            d->touchCancelled(touch);
        }
      }
      if (claimedHere && targeted_[i].swallows) swallowed = true;
    }
    if (swallowed) remaining_.erase(std::remove(remaining_.begin(), remaining_.end(), touch), remaining_.end());
  }

  // Standard handlers claim nothing: those not marked removed get the same remaining batch, in
  // priority order.
  if (!remaining_.empty()) {
    for (size_t i = 0; i < standard_.size(); ++i) {
      if (standard_[i].removed) continue;
      StandardTouchDelegate* d = standard_[i].delegate;
      switch (phase) {
        case Phase::Began:
          d->touchesBegan(remaining_);
          break;
        case Phase::Moved:
          d->touchesMoved(remaining_);
          break;
        case Phase::Ended:
          d->touchesEnded(remaining_);
          break;
        case Phase::Cancelled:
          d->touchesCancelled(remaining_);
          break;
      }
    }
  }
  remaining_.clear();
  dispatching_ = false;

  std::vector<Change> changes;
  // The queue is emptied before the changes are applied because hasDelegate reads it too: a queued
  // add would otherwise find itself there and be skipped as already present.
  changes.swap(pendingChanges_);
  for (const Change& c : changes) apply(c);
  targeted_.erase(std::remove_if(targeted_.begin(), targeted_.end(), [](const Targeted& t) { return t.removed; }),
                  targeted_.end());
  standard_.erase(std::remove_if(standard_.begin(), standard_.end(), [](const Standard& s) { return s.removed; }),
                  standard_.end());
}

}  // namespace engine
