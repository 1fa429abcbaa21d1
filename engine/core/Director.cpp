// The frame loop, the scene stack and the engine's shared services.
#include "core/Director.h"

#include <algorithm>

#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "core/GLView.h"
#include "core/InputRecorder.h"
#include "core/InputStream.h"
#include "core/KeyNavigator.h"
#include "core/KeypadDispatcher.h"
#include "core/Scheduler.h"
#include "core/TouchDispatcher.h"
#include "nodes/Scene.h"
#include "render/NullRenderer.h"

namespace engine {

// Runs the game frame by frame and keeps the scene stack it draws from. The first scene enters at
// once; later scene calls change the stack and park their target in nextScene_, and the frame loop
// switches after the timers have run, so a handler can replace the scene it is running in.
// needsRedraw_ and the viewport last drawn help decide whether a frame draws and how soon the host
// must call again. The stack, the running scene and the pending scene each hold a reference of
// their own.
Director& Director::shared() {
  // Never destroyed: nodes released during static destruction still reach the scheduler.
  static Director* director = new Director();
  return *director;
}

Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      touchDispatcher_(new TouchDispatcher()),
      keypadDispatcher_(new KeypadDispatcher()),
      renderer_(new NullRenderer()) {
  // The scheduler gets a plain pointer; the action manager stays owned here.
  scheduler_->setActionManager(actionManager_.get());
}

Director::~Director() = default;

void Director::setView(GLView* view) {
  view_ = view;
}

GLView* Director::getView() const {
  return view_ ? view_ : GLView::shared();
}

void Director::setContentScaleFactor(float factor) {
  // The negated test refuses NaN as well as zero and negative values.
  if (!(factor > 0)) {
    logWarning("director: content scale factor %g refused", factor);
    return;
  }
  contentScaleFactor_ = factor;
}

void Director::setAnimationInterval(double seconds) {
  if (!(seconds > 0)) {
    logWarning("director: animation interval %g refused", seconds);
    return;
  }
  animationInterval_ = seconds;
}

Size Director::getWinSize() const {
  return getView()->getDesignResolutionSize();
}
Size Director::getVisibleSize() const {
  return getView()->getVisibleSize();
}
Point Director::getVisibleOrigin() const {
  return getView()->getVisibleOrigin();
}

void Director::runWithScene(Scene* scene) {
  if (!scene) {
    logWarning("director: runWithScene with a null scene ignored");
    return;
  }
  if (runningScene_ || nextScene_) {
    replaceScene(scene);
    return;
  }
  // One reference for the stack entry and a second, below, for runningScene_: they are given up at
  // different times, the first by a replace or pop, the second when the switch has finished.
  scene->retain();
  sceneStack_.push_back(scene);
  scene->retain();
  runningScene_ = scene;
  needsRedraw_ = true;
  // The stack and runningScene_ are already set, so a replaceScene called from inside onEnter is
  // parked for the frame loop instead of starting a second scene within this one.
  scene->onEnter();
  scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) {
    logWarning("director: replaceScene with a null scene ignored");
    return;
  }
  if (sceneStack_.empty()) {
    runWithScene(scene);
    return;
  }
  // Retained before the old entry is released, so that replacing the top scene with itself cannot
  // free it.
  scene->retain();
  sceneStack_.back()->release();
  sceneStack_.back() = scene;
  // A second replace before the switch overwrites this target, and the scene parked first is
  // skipped.
  assignRetained(nextScene_, scene);
  sendCleanupToScene_ = true;
}

void Director::pushScene(Scene* scene) {
  if (!scene) return;
  if (sceneStack_.empty()) {
    runWithScene(scene);
    return;
  }
  scene->retain();
  sceneStack_.push_back(scene);
  assignRetained(nextScene_, scene);
  // The covered scene will still exit, but without cleanup, because it stays on the stack and
  // popScene enters it again.
  sendCleanupToScene_ = false;
}

void Director::popScene() {
  // The last entry cannot be popped: back() is read after the pop and needs a scene to return to.
  if (sceneStack_.size() <= 1) {
    logWarning("director: popScene with no scene below ignored");
    return;
  }
  sceneStack_.back()->release();
  sceneStack_.pop_back();
  assignRetained(nextScene_, sceneStack_.back());
  sendCleanupToScene_ = true;
}

void Director::setNextScene() {
  Scene* old = runningScene_;  // the director's own reference keeps it alive through its exit
  Scene* next = nextScene_;
  // The reference held by nextScene_ passes to runningScene_ without another retain. Clearing it
  // before the handlers run means that a scene change they ask for is kept for the next frame.
  nextScene_ = nullptr;
  runningScene_ = next;
  if (old) {
    old->onExitTransitionDidStart();
    old->onExit();
    if (sendCleanupToScene_) old->cleanup();
  }
  if (next && !next->isRunning()) {
    next->onEnter();
    next->onEnterTransitionDidFinish();
  }
  if (old) old->release();
}

void Director::mainLoop(float dt) {
  // Negative and NaN steps both become 0.
  if (!(dt >= 0)) dt = 0;
  deltaTime_ = dt;
  // Every change to the picture comes from one of these steps, or marks the director through a node's
  // setters (a timer's call-back) or setNeedsRedraw (a host call outside the loop).
  bool changed = MainThreadQueue::shared().runPending() > 0;
  GLView* view = getView();
  InputStream& input = InputStream::shared();
  changed |= input.dispatch(totalFrames_, *view, *touchDispatcher_, *keypadDispatcher_);
  input.frameStep(dt);
  // Runs after input, so what a touch has just started is in place for this step. While paused,
  // input and drawing go on without it.
  if (!paused_) changed |= scheduler_->update(dt);
  // Outside the scheduler's update, so the old scene is not torn down in the middle of one of its
  // own timer call-backs.
  if (nextScene_) {
    setNextScene();
    changed = true;
  }
  // The keyboard's and the pointer's marks follow what this frame covered or uncovered.
  KeyNavigator::shared().update();
  changed |= needsRedraw_;
  // Comparing with the last drawn sizes catches a resize without anyone having to call
  // setNeedsRedraw.
  changed |= !(view->getViewPortRect() == drawnViewport_) || !(view->getFrameSize() == drawnFramebuffer_);
  // Read last: a timer's call-back or a task that changed a node marked it during this frame.
  changed |= needsRedraw_;
  frameDrawn_ = changed || !redrawOnlyWhenChanged_;
  if (frameDrawn_) {
    drawnViewport_ = view->getViewPortRect();
    drawnFramebuffer_ = view->getFrameSize();
    drawScene();
    // After drawing: what the drawing itself settles (lazy text pictures) is on this picture already.
    needsRedraw_ = false;
  }
  ++totalFrames_;
  // Drained last, so that objects autoreleased during the frame survive until it has been drawn.
  AutoreleasePool::current().drain();
}

void Director::advanceIdleTime(float seconds) {
  if (!(seconds > 0) || paused_) return;
  // Nothing is drawn here, so the change is carried over in needsRedraw_ to the next frame.
  if (scheduler_->update(seconds)) needsRedraw_ = true;
}

double Director::getNextFrameDelay() const {
  const GLView* view = getView();
  // Waiting work is tested before the pause, so a paused game still gets a frame for input, a task
  // or a resize.
  if (needsRedraw_ || nextScene_ || MainThreadQueue::shared().pendingCount() > 0 ||
      InputStream::shared().hasPending() || !(view->getViewPortRect() == drawnViewport_) ||
      !(view->getFrameSize() == drawnFramebuffer_))
    return 0;
  if (paused_) return -1;
  const double delay = scheduler_->nextFrameDelay(animationInterval_);
  // With an interval of 1/60 s, a timer due in 0.5 s gives 1/60 while recording, and so does a
  // negative delay.
  if (InputRecorder::shared().isRecording())
    return delay >= 0 ? std::min(delay, animationInterval_) : animationInterval_;
  return delay;
}

void Director::drawScene() {
  if (!renderer_) return;
  GLView* view = getView();
  FrameInfo frame;
  frame.designSize = view->getDesignResolutionSize();
  frame.viewportPixels = view->getViewPortRect();
  frame.framebufferPixels = view->getFrameSize();
  renderer_->beginFrame(frame);
  if (runningScene_) runningScene_->visit(*renderer_, AffineTransform::identity());
  renderer_->endFrame();
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
  renderer_ = renderer ? std::move(renderer) : std::unique_ptr<Renderer>(new NullRenderer());
}

void Director::reset() {
  if (runningScene_) {
    Scene* old = runningScene_;
    // Cleared before the exit handlers run; a scene they park or push meanwhile is dropped by the
    // releases below.
    runningScene_ = nullptr;
    if (old->isRunning()) {
      old->onExitTransitionDidStart();
      old->onExit();
    }
    old->cleanup();
    old->release();
  }
  releaseAndClear(nextScene_);
  for (Scene* s : sceneStack_) s->release();
  sceneStack_.clear();
  actionManager_->removeAllActions();
  scheduler_->unscheduleAll();
  scheduler_->setTimeScale(1);
  touchDispatcher_->removeAllDelegates();
  touchDispatcher_->setDispatchEvents(true);
  keypadDispatcher_->removeAllDelegates();
  // The dispatcher is replaced, not just emptied, so a pointer from getKeypadDispatcher must be
  // fetched again after a reset.
  keypadDispatcher_.reset(new KeypadDispatcher());
  getView()->resetTouches();
  InputStream::shared().reset();
  KeyNavigator::shared().reset();
  displayStats_ = false;
  animating_ = true;
  ended_ = false;
  paused_ = false;
  redrawOnlyWhenChanged_ = false;
  needsRedraw_ = true;
  frameDrawn_ = false;
  contentScaleFactor_ = 1;
  animationInterval_ = 1.0 / 60.0;
  totalFrames_ = 0;
  deltaTime_ = 0;
}

}  // namespace engine
