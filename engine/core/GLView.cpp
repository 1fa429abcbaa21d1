// Show-all viewport arithmetic, pixel-to-point conversion and the touch queue.
#include "core/GLView.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "core/Touch.h"
#include "core/TouchDispatcher.h"

namespace engine {

GLView* GLView::shared() {
  static GLView* view = new GLView();  // never destroyed: nodes may outlive static destruction order
  return view;
}

GLView::~GLView() {
  resetTouches();
}

void GLView::setFrameSize(float width, float height) {
  // Written as !(x > 0) because NaN fails every comparison and so is refused too. A refused size
  // leaves the old size and scales in force.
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
  return hasDesign_ ? designSize_ : frameSize_;
}

// Runs after either size changes, so the two setters may come in any order. With a degenerate size
// the scale is 1, which keeps convertToDesign from dividing by zero.
void GLView::updateScales() {
  const Size design = getDesignResolutionSize();
  if (design.width <= 0 || design.height <= 0 || frameSize_.width <= 0 || frameSize_.height <= 0) {
    scaleX_ = scaleY_ = 1;
    viewport_ = Rect(0, 0, frameSize_.width, frameSize_.height);
    return;
  }
  // The smaller ratio lets the whole design fit. A design of 800x480 in a frame of 1920x1080 has
  // ratios 2.4 and 2.25, so the scale is 2.25 and the viewport 1800x1080 at x 60, y 0, with a 60
  // pixel bar on each side.
  const float scale = std::min(frameSize_.width / design.width, frameSize_.height / design.height);
  scaleX_ = scaleY_ = scale;
  const float w = design.width * scale, h = design.height * scale;
  viewport_ = Rect((frameSize_.width - w) * 0.5f, (frameSize_.height - h) * 0.5f, w, h);
}

// Flips y first, because the viewport is measured from the bottom. In the 1920x1080 example the
// pixel (960, 0) becomes the point (400, 480). Nothing is clamped: a touch in a side bar gives a
// point outside the design area.
Point GLView::convertToDesign(float xPixels, float yPixels) const {
  const float yUp = frameSize_.height - yPixels;
  return Point((xPixels - viewport_.origin.x) / scaleX_, (yUp - viewport_.origin.y) / scaleY_);
}

void GLView::queue(Phase phase, int count, const int ids[], const float xs[], const float ys[]) {
  if (count <= 0 || !ids || !xs || !ys) return;
  count = std::min(count, kMaxTouches);
  for (int i = 0; i < count; ++i) {
    // One bad position drops that finger's event alone; the rest of the call is still queued.
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) {
      logWarning("view: touch %d with a non-finite position dropped", ids[i]);
      continue;
    }
    pending_.push_back(Event{phase, ids[i], xs[i], ys[i]});
  }
}

void GLView::handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
  queue(Phase::Began, count, ids, xs, ys);
}
void GLView::handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]) {
  queue(Phase::Moved, count, ids, xs, ys);
}
void GLView::handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
  queue(Phase::Ended, count, ids, xs, ys);
}
void GLView::handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
  queue(Phase::Cancelled, count, ids, xs, ys);
}

Touch* GLView::liveTouch(int id) const {
  for (Touch* t : live_)
    if (t->getId() == id) return t;
  return nullptr;
}

// Turns queued events into Touch objects that live from a finger's Began to its Ended or
// Cancelled, so handlers see the same object throughout a gesture.
void GLView::dispatchPendingTouches(TouchDispatcher& dispatcher) {
  if (pending_.empty()) return;
  std::vector<Event> events;
  // Taking the queue over first means that touches queued by a handler wait for the next call and
  // do not disturb this loop.
  events.swap(pending_);
  // Consecutive events of one phase go out together, as one multi-touch batch.
  size_t i = 0;
  while (i < events.size()) {
    const Phase phase = events[i].phase;
    batch_.clear();
    for (; i < events.size() && events[i].phase == phase; ++i) {
      const Event& e = events[i];
      const Point inView(e.x, e.y);
      // Converted at dispatch, so a resize between queueing and now applies to the touch.
      const Point location = convertToDesign(e.x, e.y);
      Touch* touch = liveTouch(e.id);
      if (phase == Phase::Began) {
        if (touch) continue;  // a second "down" for a finger already down
        // A finger beyond the limit gets no Touch, so its later moves and its end are dropped
        // below as unknown.
        if (static_cast<int>(live_.size()) >= kMaxTouches) continue;
        // The reference from new belongs to live_ and is given up when the touch ends or in
        // resetTouches().
        touch = new Touch();
        touch->setTouchInfo(e.id, inView, location);
        live_.push_back(touch);
      } else {
        if (!touch) continue;  // moves and ends of fingers we never saw go nowhere
        touch->setTouchInfo(e.id, inView, location);
      }
      // Two moves of one finger in a row update the same Touch twice, yet it goes out once, at its
      // latest position.
      if (std::find(batch_.begin(), batch_.end(), touch) == batch_.end()) batch_.push_back(touch);
    }
    // The inner loop has already moved i past this run, so skipping an empty batch cannot stall
    // the outer loop.
    if (batch_.empty()) continue;
    // The batch keeps its own reference, so an ended touch outlives its removal from live_ until
    // the release at the end of the round.
    for (Touch* t : batch_) t->retain();
    // The cast goes by number, so both Phase enums must keep the same order.
    dispatcher.touches(static_cast<TouchDispatcher::Phase>(phase), batch_);
    // Removed after delivery, which frees the id at once: down, up, down of one finger in a single
    // queue makes three batches and two Touch objects.
    if (phase == Phase::Ended || phase == Phase::Cancelled) {
      for (Touch* t : batch_) {
        auto it = std::find(live_.begin(), live_.end(), t);
        if (it != live_.end()) {
          live_.erase(it);
          t->release();
        }
      }
    }
    for (Touch* t : batch_) t->release();
  }
  batch_.clear();
}

// Live touches go without an Ended or Cancelled reaching the dispatcher.
void GLView::resetTouches() {
  pending_.clear();
  for (Touch* t : live_) t->release();
  live_.clear();
  batch_.clear();
}

}  // namespace engine
