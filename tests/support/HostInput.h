// Input as a host hands it to the library, for tests that play through the real frame loop: fingers at
// design points, sent in the view's pixels, and the back key.
#pragma once
#include "core/Director.h"
#include "core/GLView.h"
#include "core/KeypadDispatcher.h"
#include "support/FixedStep.h"

namespace host_input {

// The view pixel (origin at the top left) that shows a design point, through the view's fit.
inline void viewPixel(const engine::Point& design, float* x, float* y) {
  engine::GLView* view = engine::GLView::shared();
  const engine::Rect& vp = view->getViewPortRect();
  *x = vp.origin.x + design.x * view->getScaleX();
  *y = view->getFrameSize().height - (vp.origin.y + design.y * view->getScaleY());
}

// One finger put down, or lifted, at a design point; the director dispatches it in the next frame.
inline void touchDown(const engine::Point& design) {
  int id = 0;
  float x = 0, y = 0;
  viewPixel(design, &x, &y);
  engine::GLView::shared()->handleTouchesBegin(1, &id, &x, &y);
}
inline void touchUp(const engine::Point& design) {
  int id = 0;
  float x = 0, y = 0;
  viewPixel(design, &x, &y);
  engine::GLView::shared()->handleTouchesEnd(1, &id, &x, &y);
}

// A tap as a finger makes it: down in one frame, up in the next.
inline void tap(const engine::Point& design) {
  touchDown(design);
  FixedStep::frame();
  touchUp(design);
  FixedStep::frame();
}

// The back key, dispatched in the next frame.
inline void backKey() {
  engine::Director::shared().getKeypadDispatcher()->queueBackKey();
  FixedStep::frame();
}

}  // namespace host_input
