// The input queue (a lock, swapped once a frame) and the one dispatch of every kind of input.
#include "core/InputStream.h"

#include <cmath>

#include "base/Log.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/KeyNavigator.h"
#include "core/KeypadDispatcher.h"
#include "core/TouchDispatcher.h"

namespace engine {

InputStream& InputStream::shared() {
  static InputStream* stream = new InputStream();  // never destroyed: hosts may push during exit
  return *stream;
}

bool InputStream::validate(const InputEvent& e) const {
  if (!e.isQueued()) {
    logWarning("input: a host event (%d) pushed as input ignored; the host applies it", static_cast<int>(e.kind));
    return false;
  }
  if (e.kind == InputEvent::Kind::Touch) {
    if (e.count <= 0) {
      logWarning("input: a touch without fingers ignored");
      return false;
    }
    for (int i = 0; i < e.count; ++i)
      if (!std::isfinite(e.xs[i]) || !std::isfinite(e.ys[i])) {
        logWarning("input: touch %d with a non-finite position ignored", e.ids[i]);
        return false;
      }
  }
  if (e.kind == InputEvent::Kind::Pointer && (!std::isfinite(e.xs[0]) || !std::isfinite(e.ys[0]))) {
    logWarning("input: a pointer with a non-finite position ignored");
    return false;
  }
  if (e.kind == InputEvent::Kind::Key && (static_cast<int>(e.key) < 0 || e.key > NavigationKey::Activate)) {
    logWarning("input: unknown navigation key %d ignored", static_cast<int>(e.key));
    return false;
  }
  return true;
}

bool InputStream::push(const InputEvent& event) {
  if (!validate(event)) return false;
  bool queued = false, logOverflow = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.size() >= kMaxQueued) {
      ++dropped_;
      logOverflow = !overflowLogged_;
      overflowLogged_ = true;
    } else {
      queue_.push_back(event);
      queued = true;
    }
  }
  // Logged outside the lock: a log sink may push input itself.
  if (logOverflow) logWarning("input: more than %zu events wait for one frame; newer ones are dropped", kMaxQueued);
  return queued;
}

void InputStream::dropPending() {
  size_t dropped = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    dropped = queue_.size();
    dropped_ += dropped;
    queue_.clear();
    cancelLive_ = true;
  }
  if (dropped > 0) logInfo("input: %zu queued events dropped", dropped);
}

bool InputStream::hasPending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return !queue_.empty() || cancelLive_;
}

uint64_t InputStream::droppedCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return dropped_;
}

void InputStream::applyHostEvent(InputEvent event) {
  // Between frames: it belongs with the input of the frame to come.
  event.frame = Director::shared().getTotalFrames();
  switch (event.kind) {
    case InputEvent::Kind::Background:
      if (listener_) listener_->inputEvent(event);
      if (Application* app = Application::shared()) app->applicationDidEnterBackground();
      return;
    case InputEvent::Kind::Foreground:
      if (listener_) listener_->inputEvent(event);
      if (Application* app = Application::shared()) app->applicationWillEnterForeground();
      return;
    case InputEvent::Kind::Resize:
      if (!(event.width > 0) || !(event.height > 0)) {
        logWarning("input: a resize to %dx%d ignored", event.width, event.height);
        return;
      }
      if (listener_) listener_->inputEvent(event);
      if (GLView* view = GLView::shared())
        view->setFrameSize(static_cast<float>(event.width), static_cast<float>(event.height));
      return;
    default:
      // Input arriving here is queued as input: one way in for every host.
      push(event);
      return;
  }
}

void InputStream::inject(const InputEvent& event) {
  if (!dispatching_) {
    push(event);
    return;
  }
  if (!validate(event)) return;
  batch_.push_back(event);
}

bool InputStream::dispatch(uint64_t frame, GLView& view, TouchDispatcher& touches, KeypadDispatcher& keys) {
  bool cancel = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    batch_.swap(queue_);
    queue_.clear();
    cancel = cancelLive_;
    cancelLive_ = false;
    overflowLogged_ = false;
  }
  bool any = cancel && view.hasLiveTouches();
  if (cancel) view.cancelLiveTouches(touches);
  if (batch_.empty()) return any;
  dispatching_ = true;
  backThisFrame_ = menuThisFrame_ = false;
  for (size_t i = 0; i < batch_.size();) {
    // A copy: handlers may inject, which can move the batch.
    InputEvent e = batch_[i];
    const bool injected = e.byKey;
    e.frame = frame;
    any = true;
    if (e.kind == InputEvent::Kind::Touch) {
      // Consecutive touches of one phase go out together, as one multi-touch batch.
      std::vector<InputEvent>& group = touchGroup_;
      group.clear();
      bool pointerPressed = false;
      for (; i < batch_.size() && batch_[i].kind == InputEvent::Kind::Touch && batch_[i].phase == e.phase; ++i) {
        group.push_back(batch_[i]);
        group.back().frame = frame;
        const bool injectedTouch = batch_[i].byKey;
        if (listener_ && !injectedTouch) listener_->inputEvent(group.back());
        pointerPressed |= !injectedTouch;
      }
      // A finger or the mouse pressing hides the keyboard's highlights; a key's own press does not.
      if (e.phase == InputEvent::Phase::Began && pointerPressed) KeyNavigator::shared().pointerUsed();
      view.dispatchTouches(group, touches);
      continue;
    }
    ++i;
    if (listener_ && !injected) listener_->inputEvent(e);
    switch (e.kind) {
      case InputEvent::Kind::Key:
        KeyNavigator::shared().key(e.key);
        break;
      case InputEvent::Kind::Pointer:
        KeyNavigator::shared().pointerMoved(e.xs[0], e.ys[0]);
        break;
      // Several presses in one frame count as one: a scene must not be popped twice by one stutter.
      case InputEvent::Kind::Back:
        if (!backThisFrame_) keys.dispatchBackKey();
        backThisFrame_ = true;
        break;
      case InputEvent::Kind::Menu:
        if (!menuThisFrame_) keys.dispatchMenuKey();
        menuThisFrame_ = true;
        break;
      default:
        break;
    }
  }
  dispatching_ = false;
  batch_.clear();
  return any;
}

void InputStream::frameStep(float dt) {
  if (listener_) listener_->inputFrame(dt);
}

void InputStream::reset() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    cancelLive_ = false;
    overflowLogged_ = false;
  }
  batch_.clear();
  dispatching_ = false;
}

}  // namespace engine
