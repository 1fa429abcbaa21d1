// The one director: owns the running scene, the scheduler, the action manager, the touch and key
// dispatchers and the renderer, and runs the frame loop.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Geometry.h"

namespace engine {

class ActionManager;
class GLView;
class KeypadDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;

class Director {
 public:
  static Director& shared();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  // The view supplies the design size, the viewport and queued touches (not owned; null: GLView::shared()).
  void setView(GLView* view);
  GLView* getView() const;
  void setDisplayStats(bool display) { displayStats_ = display; }
  bool isDisplayStats() const { return displayStats_; }
  // Pixels of art per design point; values that are not positive are refused.
  void setContentScaleFactor(float factor);
  float getContentScaleFactor() const { return contentScaleFactor_; }
  // Seconds per frame the host aims at.
  void setAnimationInterval(double seconds);
  double getAnimationInterval() const { return animationInterval_; }

  // The first scene; later calls act as replaceScene.
  void runWithScene(Scene* scene);
  // Takes effect in the next frame, after the updates: the old scene exits and is cleaned up.
  void replaceScene(Scene* scene);
  // Scene stack for dialogs shown as scenes: the pushed scene runs, the one below stays alive.
  void pushScene(Scene* scene);
  void popScene();
  Scene* getRunningScene() const { return runningScene_; }

  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  // The host should stop calling mainLoop and quit. Read from any thread (a host asks whether the game has
  // ended while its drawing thread runs a frame).
  void end() { ended_ = true; }
  bool isEnded() const { return ended_.load(); }
  // A host that cannot quit (a browser page) takes the request back: the game goes on where it was.
  void withdrawEnd() { ended_ = false; }
  // Pausing stops the scheduler's time (actions and updates) but keeps drawing.
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }

  Size getWinSize() const;
  Size getVisibleSize() const;
  Point getVisibleOrigin() const;

  // One frame: main-thread tasks, queued touches and keys, scheduler (actions first), a pending
  // scene change, drawing, then the autorelease pool is drained.
  void mainLoop(float dt);
  // Time that passed while nothing but timers and slow decorations was due: the scheduler is stepped
  // by it without input or drawing, so that actions a touch starts next get an ordinary first step.
  void advanceIdleTime(float seconds);

  // Off by default (every frame is drawn, as a host that always presents needs). On: a frame draws
  // only when something could have changed the picture since the last one (a task, input, anything
  // the scheduler ran, a scene change, a new viewport, setNeedsRedraw), so an idle host can skip the swap.
  void setRedrawOnlyWhenChanged(bool on) { redrawOnlyWhenChanged_ = on; }
  bool isRedrawOnlyWhenChanged() const { return redrawOnlyWhenChanged_; }
  // The picture must be drawn again though no frame changed it: a recreated surface, an exposed window,
  // a host call made outside the frame loop.
  void setNeedsRedraw() { needsRedraw_ = true; }
  // Whether the last mainLoop drew (the host presents only then).
  bool wasFrameDrawn() const { return frameDrawn_; }
  // Seconds after the last frame until the next is needed: 0 for work already waiting, the animation
  // interval while anything moves, longer for slow decorations and timers; negative when only input or
  // a host call can change anything. While a recording runs, the interval at most: it keeps one step per
  // frame and no idle time, so that it replays exactly, and the game's timers still get real time.
  double getNextFrameDelay() const;
  // Draws the running scene through the renderer (part of mainLoop).
  void drawScene();

  Scheduler* getScheduler() const { return scheduler_.get(); }
  ActionManager* getActionManager() const { return actionManager_.get(); }
  TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
  KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }
  // Null restores the null renderer.
  void setRenderer(std::unique_ptr<Renderer> renderer);
  Renderer* getRenderer() const { return renderer_.get(); }
  uint64_t getTotalFrames() const { return totalFrames_; }
  // Seconds of the last frame.
  float getDeltaTime() const { return deltaTime_; }

  // For tests: exits and drops every scene, clears the dispatchers, schedules and actions, restores
  // the defaults. The renderer is kept.
  void reset();

 private:
  Director();
  ~Director();
  void setNextScene();

  GLView* view_ = nullptr;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ActionManager> actionManager_;
  std::unique_ptr<TouchDispatcher> touchDispatcher_;
  std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
  std::unique_ptr<Renderer> renderer_;
  Scene* runningScene_ = nullptr;
  Scene* nextScene_ = nullptr;
  std::vector<Scene*> sceneStack_;  // retained; the top is the running scene
  bool sendCleanupToScene_ = false;
  bool displayStats_ = false;
  bool animating_ = true;
  std::atomic<bool> ended_{false};
  bool paused_ = false;
  bool redrawOnlyWhenChanged_ = false;
  bool needsRedraw_ = true;
  bool frameDrawn_ = false;
  Rect drawnViewport_;
  Size drawnFramebuffer_;
  float contentScaleFactor_ = 1;
  double animationInterval_ = 1.0 / 60.0;
  uint64_t totalFrames_ = 0;
  float deltaTime_ = 0;
};

}  // namespace engine
