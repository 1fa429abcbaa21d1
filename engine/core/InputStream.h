// The engine's one input stream: every host's touches and keys are pushed here from any thread, kept
// under a lock, and dispatched on the drawing thread at the input step of the next frame, in arrival
// order, to the touch dispatcher, the key dispatcher and the key navigator. A listener (the recorder)
// sees each event with the frame it was dispatched on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/InputEvent.h"

namespace engine {

class GLView;
class KeypadDispatcher;
class TouchDispatcher;

class InputListener {
 public:
  virtual ~InputListener() = default;
  // Drawing thread: an event as it is dispatched (queued kinds) or applied (the host's kinds).
  virtual void inputEvent(const InputEvent& event) = 0;
  // Drawing thread: the frame whose input was just dispatched runs with step dt.
  virtual void inputFrame(float dt) = 0;
};

class InputStream {
 public:
  // More events than this waiting for one frame are a flood: the newest are dropped (and counted).
  static constexpr size_t kMaxQueued = 4096;

  static InputStream& shared();
  InputStream() = default;
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  // Any thread. Touches without fingers or with a position that is not finite are refused with a log
  // line, as is a host event (use applyHostEvent); false when the event was not queued.
  bool push(const InputEvent& event);
  // Any thread: what is queued is dropped (input while paused); the touches already down are cancelled
  // at the next dispatch, so that a finger lifted while paused does not stay down for ever.
  void dropPending();
  bool hasPending() const;
  // Events refused because the queue was full or dropped by dropPending, since the start.
  uint64_t droppedCount() const;

  // Drawing thread: background, foreground and resize, applied now (the application's handlers, the
  // view's frame size) and shown to the listener.
  void applyHostEvent(InputEvent event);

  // Drawing thread, the director's input step: hands what was queued to the dispatchers; true when
  // anything was dispatched. frame stamps the events.
  bool dispatch(uint64_t frame, GLView& view, TouchDispatcher& touches, KeypadDispatcher& keys);
  // Drawing thread, from a handler during dispatch (a key press that becomes a touch, marked byKey):
  // handled later in the same frame. Outside a dispatch it is queued like any event.
  void inject(const InputEvent& event);
  // The frame's step, for the listener (the director, after dispatch).
  void frameStep(float dt);

  // Not owned; null: none. Drawing thread.
  void setListener(InputListener* listener) { listener_ = listener; }
  InputListener* getListener() const { return listener_; }
  // Drops everything, the listener stays (tests, the director's reset).
  void reset();

 private:
  bool validate(const InputEvent& event) const;

  mutable std::mutex mutex_;
  std::vector<InputEvent> queue_;
  bool cancelLive_ = false;
  bool overflowLogged_ = false;
  uint64_t dropped_ = 0;
  // Drawing thread only.
  std::vector<InputEvent> batch_;
  std::vector<InputEvent> touchGroup_;
  bool dispatching_ = false;
  bool backThisFrame_ = false;
  bool menuThisFrame_ = false;
  InputListener* listener_ = nullptr;
};

}  // namespace engine
