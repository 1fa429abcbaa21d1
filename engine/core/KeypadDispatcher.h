// The back and menu keys, delivered (by the input stream, once per frame) to every handler that asked.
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

  // From any thread: the key goes into the input stream and reaches the handlers at the next frame.
  void queueBackKey();
  void queueMenuKey();
  // Delivers now: the most recently added handler first.
  void dispatchBackKey();
  void dispatchMenuKey();

 private:
  struct Entry {
    KeypadDelegate* delegate;
    bool removed;
  };
  void compact();
  // Calls `key` (keyBackClicked or keyMenuClicked) on each handler, newest first.
  void dispatch(void (KeypadDelegate::*key)());

  std::vector<Entry> delegates_;
  bool dispatching_ = false;
};

}  // namespace engine
