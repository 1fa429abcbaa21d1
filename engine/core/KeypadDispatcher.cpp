// Back and menu key delivery to every registered handler, newest first.
#include "core/KeypadDispatcher.h"

#include <algorithm>

#include "core/InputStream.h"

namespace engine {

// Keeps key handlers in the order they were added and calls them from the end of the list to its
// start. The queue methods push an event into the shared input stream, while the dispatch methods
// call the handlers at once. During a delivery a removal only marks its entry, and the erase waits
// for the end, so the indices of the walk stay valid.
void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
  // A handler removed and added again during a delivery gets a fresh entry, because hasDelegate
  // skips the marked one.
  if (!delegate || hasDelegate(delegate)) return;
  delegates_.push_back(Entry{delegate, false});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
  for (Entry& e : delegates_)
    if (e.delegate == delegate) e.removed = true;
  if (!dispatching_) compact();
}

void KeypadDispatcher::removeAllDelegates() {
  for (Entry& e : delegates_) e.removed = true;
  if (!dispatching_) compact();
}

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* delegate) const {
  for (const Entry& e : delegates_)
    if (e.delegate == delegate && !e.removed) return true;
  return false;
}

void KeypadDispatcher::compact() {
  delegates_.erase(std::remove_if(delegates_.begin(), delegates_.end(), [](const Entry& e) { return e.removed; }),
                   delegates_.end());
}

void KeypadDispatcher::queueBackKey() {
  InputStream::shared().push(InputEvent::simple(InputEvent::Kind::Back));
}

void KeypadDispatcher::queueMenuKey() {
  InputStream::shared().push(InputEvent::simple(InputEvent::Kind::Menu));
}

void KeypadDispatcher::dispatchBackKey() {
  dispatch(&KeypadDelegate::keyBackClicked);
}

void KeypadDispatcher::dispatchMenuKey() {
  dispatch(&KeypadDelegate::keyMenuClicked);
}

// With handlers A, B and C the calls go C, B, A. If B adds D, it lands at index 3, which the walk
// has already passed. A key dispatched from inside a handler is dropped, not queued.
void KeypadDispatcher::dispatch(void (KeypadDelegate::*key)()) {
  if (dispatching_) return;
  dispatching_ = true;
  // Handlers added during the delivery wait for the next key: walk only those present now.
  for (size_t i = delegates_.size(); i-- > 0;) {
    if (i >= delegates_.size() || delegates_[i].removed) continue;
    (delegates_[i].delegate->*key)();
  }
  dispatching_ = false;
  compact();
}

}  // namespace engine
