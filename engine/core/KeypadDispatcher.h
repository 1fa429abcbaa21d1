// The back key: queued as it arrives, then delivered once per frame to every handler that asked for it.
#pragma once
#include <vector>

namespace engine {

class KeypadDelegate {
 public:
  virtual ~KeypadDelegate() = default;
  virtual void keyBackClicked() {}
  virtual void keyMenuClicked() {}
};

class KeypadDispatcher {
 public:
  KeypadDispatcher() = default;
  KeypadDispatcher(const KeypadDispatcher&) = delete;
  KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

  // A handler added twice is served once; changes during a delivery apply after it.
  void addDelegate(KeypadDelegate* delegate);
  void removeDelegate(KeypadDelegate* delegate);
  void removeAllDelegates();
  bool hasDelegate(const KeypadDelegate* delegate) const;

  // From the host, any time on the main thread: remembered until the next frame.
  void queueBackKey() { ++pendingBack_; }
  void queueMenuKey() { ++pendingMenu_; }
  void dispatchPending();
  bool hasPending() const { return pendingBack_ > 0 || pendingMenu_ > 0; }
  // Delivers now: the most recently added handler first.
  void dispatchBackKey();
  void dispatchMenuKey();

 private:
  struct Entry {
    KeypadDelegate* delegate;
    bool removed;
  };
  void compact();

  std::vector<Entry> delegates_;
  int pendingBack_ = 0;
  int pendingMenu_ = 0;
  bool dispatching_ = false;
};

}  // namespace engine
