// Show-all viewport arithmetic, pixel-to-point conversion and the fingers down.
#include "core/GLView.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "core/InputStream.h"
#include "core/Touch.h"
#include "core/TouchDispatcher.h"

namespace engine {

// Fits the design area into the frame and turns the host's touches into Touch objects for the
// dispatcher. The handle calls only queue pixel positions in the InputStream; dispatchTouches
// later takes a run of events as one batch under the phase of the first and converts each position
// with the current scale. Setting either size recomputes scale and viewport. live_ ties a finger's
// id to one Touch from its begin to its end or cancel.
GLView* GLView::shared() {
  static GLView* view = new GLView();  // never destroyed: nodes may outlive static destruction order
  return view;
}

GLView::~GLView() {
  resetTouches();
}

void GLView::setFrameSize(float width, float height) {
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
    logWarning("view: frame size %gx%g refused", width, height);
    return;
  }
  frameSize_ = Size(width, height);
  updateScales();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
    logWarning("view: design size %gx%g refused", width, height);
    return;
  }
  designSize_ = Size(width, height);
  hasDesign_ = true;
  updateScales();
}

Size GLView::getDesignResolutionSize() const {
  // With no design size set, one point is one pixel and the scale comes out as 1.
  return hasDesign_ ? designSize_ : frameSize_;
}

void GLView::updateScales() {
  const Size design = getDesignResolutionSize();
  // Until both sizes are known the scale stays 1, which keeps convertToDesign from dividing by
  // zero.
  if (design.width <= 0 || design.height <= 0 || frameSize_.width <= 0 || frameSize_.height <= 0) {
    scaleX_ = scaleY_ = 1;
    viewport_ = Rect(0, 0, frameSize_.width, frameSize_.height);
    return;
  }
  // The smaller ratio keeps the whole design area visible, centred between bars: 480x320 in a
  // 1136x640 frame has ratios 2.37 and 2, so the scale is 2 and the viewport 960x640 at x = 88.
  const float scale = std::min(frameSize_.width / design.width, frameSize_.height / design.height);
  scaleX_ = scaleY_ = scale;
  const float w = design.width * scale, h = design.height * scale;
  viewport_ = Rect((frameSize_.width - w) * 0.5f, (frameSize_.height - h) * 0.5f, w, h);
}

Point GLView::convertToDesign(float xPixels, float yPixels) const {
  // Host pixels count down from the top, the viewport up from the bottom: in that frame pixel (88,
  // 640) becomes point (0, 0).
  const float yUp = frameSize_.height - yPixels;
  return Point((xPixels - viewport_.origin.x) / scaleX_, (yUp - viewport_.origin.y) / scaleY_);
}

void GLView::queue(InputEvent::Phase phase, int count, const int ids[], const float xs[], const float ys[]) {
  if (count <= 0 || !ids || !xs || !ys) return;
  InputStream::shared().push(InputEvent::touches(phase, count, ids, xs, ys));
}

void GLView::handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
  queue(InputEvent::Phase::Began, count, ids, xs, ys);
}
void GLView::handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]) {
  queue(InputEvent::Phase::Moved, count, ids, xs, ys);
}
void GLView::handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
  queue(InputEvent::Phase::Ended, count, ids, xs, ys);
}
void GLView::handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
  queue(InputEvent::Phase::Cancelled, count, ids, xs, ys);
}

Touch* GLView::liveTouch(int id) const {
  for (Touch* t : live_)
    if (t->getId() == id) return t;
  return nullptr;
}

void GLView::dispatchTouches(const std::vector<InputEvent>& events, TouchDispatcher& dispatcher) {
  if (events.empty()) return;
  const InputEvent::Phase phase = events.front().phase;
  batch_.clear();
  for (const InputEvent& e : events) {
    for (int f = 0; f < e.count; ++f) {
      const Point inView(e.xs[f], e.ys[f]);
      const Point location = convertToDesign(e.xs[f], e.ys[f]);
      Touch* touch = liveTouch(e.ids[f]);
      if (phase == InputEvent::Phase::Began) {
        if (touch) continue;
        // A finger past the limit gets no Touch, so its later moves and its end find nothing in
        // live_ and are skipped.
        if (static_cast<int>(live_.size()) >= kMaxTouches) continue;
        touch = new Touch();
        touch->setTouchInfo(e.ids[f], inView, location);
        live_.push_back(touch);
      } else {
        if (!touch) continue;
        touch->setTouchInfo(e.ids[f], inView, location);
      }
      // Several moves of one finger in a run become one entry holding the last position.
      if (std::find(batch_.begin(), batch_.end(), touch) == batch_.end()) batch_.push_back(touch);
    }
  }
  if (batch_.empty()) return;
  // The batch is the dispatcher's for the call: handlers may cancel or reset touches meanwhile.
  std::vector<Touch*> batch;
  batch.swap(batch_);
  // A handler that calls resetTouches releases live_'s references; these keep the batch's pointers
  // valid until the end.
  for (Touch* t : batch) t->retain();
  // The cast needs both Phase enums to keep the same values.
  dispatcher.touches(static_cast<TouchDispatcher::Phase>(phase), batch);
  if (phase == InputEvent::Phase::Ended || phase == InputEvent::Phase::Cancelled) {
    for (Touch* t : batch) {
      // Looked up again because a handler may have removed the touch already, and its live_
      // reference must be released just once.
      auto it = std::find(live_.begin(), live_.end(), t);
      if (it != live_.end()) {
        live_.erase(it);
        t->release();
      }
    }
  }
  for (Touch* t : batch) t->release();
}

void GLView::cancelLiveTouches(TouchDispatcher& dispatcher) {
  if (live_.empty()) return;
  // Collected first, since dispatchTouches erases from live_. Positions are in view pixels because
  // it converts them itself.
  std::vector<InputEvent> cancels;
  for (Touch* t : live_) {
    const Point at = t->getLocationInView();
    cancels.push_back(InputEvent::touch(InputEvent::Phase::Cancelled, t->getId(), at.x, at.y));
  }
  dispatchTouches(cancels, dispatcher);
}

// Drops the touches without telling any handler; cancelLiveTouches is the way to report them as
// cancelled.
void GLView::resetTouches() {
  for (Touch* t : live_) t->release();
  live_.clear();
  batch_.clear();
}

}  // namespace engine
