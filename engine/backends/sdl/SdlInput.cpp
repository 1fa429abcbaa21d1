// Turns SDL2 events into the engine's input.
#include "backends/sdl/SdlInput.h"

#include <SDL.h>

#include "core/Application.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/KeyNavigator.h"
#include "core/KeypadDispatcher.h"

namespace engine {

namespace {
// The mouse is touch 0; fingers take the ids after it.
constexpr int kMouseTouchId = 0;

// The keys of keyboard play, as a NavigationKey's number; -1 for any other key.
int navigationFor(SDL_Scancode code, bool shift) {
  // Scancodes name physical keys, so WASD keeps its place on the keyboard whatever the layout.
  switch (code) {
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_W:
      return static_cast<int>(NavigationKey::Up);
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_S:
      return static_cast<int>(NavigationKey::Down);
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_A:
      return static_cast<int>(NavigationKey::Left);
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_D:
      return static_cast<int>(NavigationKey::Right);
    case SDL_SCANCODE_TAB:
      return static_cast<int>(shift ? NavigationKey::Previous : NavigationKey::Next);
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SPACE:
      return static_cast<int>(NavigationKey::Activate);
    default:
      return -1;
  }
}
}  // namespace

SdlInput::Sink SdlInput::engineSink() {
  Sink sink;
  sink.touches = [](TouchPhase phase, int count, const int* ids, const float* xs, const float* ys) {
    GLView* view = GLView::shared();
    if (!view) return;
    // Told before the view handles the touch, so the navigator already knows of the pointer when
    // touch handlers run.
    if (phase == TouchPhase::Began) KeyNavigator::shared().pointerUsed();
    switch (phase) {
      case TouchPhase::Began:
        view->handleTouchesBegin(count, ids, xs, ys);
        break;
      case TouchPhase::Moved:
        view->handleTouchesMove(count, ids, xs, ys);
        break;
      case TouchPhase::Ended:
        view->handleTouchesEnd(count, ids, xs, ys);
        break;
      case TouchPhase::Cancelled:
        view->handleTouchesCancel(count, ids, xs, ys);
        break;
    }
  };
  sink.backKey = [] {
    if (KeypadDispatcher* keys = Director::shared().getKeypadDispatcher()) keys->queueBackKey();
  };
  sink.background = [] {
    if (Application* app = Application::shared()) app->applicationDidEnterBackground();
  };
  sink.foreground = [] {
    if (Application* app = Application::shared()) app->applicationWillEnterForeground();
  };
  sink.resized = [](int w, int h) {
    if (GLView* view = GLView::shared()) view->setFrameSize(static_cast<float>(w), static_cast<float>(h));
  };
  sink.quit = [] { Director::shared().end(); };
  // Keyboard play acts outside the frame loop, so its highlights ask for the picture to be drawn anew.
  sink.navigate = [](NavigationKey key) {
    KeyNavigator::shared().key(key);
    Director::shared().setNeedsRedraw();
  };
  sink.pointer = [](float x, float y) {
    KeyNavigator::shared().pointerMoved(x, y);
    Director::shared().setNeedsRedraw();
  };
  sink.redraw = [] { Director::shared().setNeedsRedraw(); };
  // toggleFullscreen and otherKey stay unset here; those keys are dropped unless the caller fills
  // them in.
  return sink;
}

void SdlInput::setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  // A window 800 wide with a drawable of 1600 gives a scale of 2, so mouse x 100 becomes 200. An
  // empty window falls back to 1 instead of dividing by zero.
  scaleX_ = windowWidth > 0 ? static_cast<float>(drawableWidth) / windowWidth : 1;
  scaleY_ = windowHeight > 0 ? static_cast<float>(drawableHeight) / windowHeight : 1;
  drawableW_ = static_cast<float>(drawableWidth);
  drawableH_ = static_cast<float>(drawableHeight);
}

void SdlInput::touch(TouchPhase phase, int id, float x, float y) {
  if (sink_.touches) sink_.touches(phase, 1, &id, &x, &y);
}

void SdlInput::cancelAllTouches() {
  if (mouseDown_) {
    // Cleared before the sink is called, so the later button release sends no Ended after this
    // Cancelled.
    mouseDown_ = false;
    touch(TouchPhase::Cancelled, kMouseTouchId, lastMouseX_, lastMouseY_);
  }
  for (const auto& f : lastFinger_) touch(TouchPhase::Cancelled, f.first, f.second.first, f.second.second);
  lastFinger_.clear();
  // With the mapping gone, further motion or lifting of a finger still held is ignored until it is
  // pressed anew.
  fingers_.clear();
}

void SdlInput::enterBackground() {
  // Minimising can bring several window events, such as hidden and focus lost; the handler runs
  // for the first only.
  if (background_) return;
  background_ = true;
  cancelAllTouches();
  if (sink_.background) sink_.background();
}

void SdlInput::leave() {
  // Also makes later focus or minimise events skip the background handler, until the window
  // returns to the foreground.
  background_ = true;
  cancelAllTouches();
  if (sink_.background) sink_.background();
}

void SdlInput::enterForeground() {
  if (!background_ || minimized_) return;
  background_ = false;
  if (sink_.foreground) sink_.foreground();
}

void SdlInput::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      // Closing the window can bring both a close event and SDL_QUIT; the shared flag lets the
      // sink hear of it once.
      if (!quit_) {
        quit_ = true;
        if (sink_.quit) sink_.quit();
      }
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimized_ = true;
          enterBackground();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          enterBackground();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          // Must come before enterForeground(), which returns early while minimized_ is set.
          minimized_ = false;
          enterForeground();
          // Gaining focus alone does not lose the picture, so only restored and shown windows ask
          // for a redraw here.
          if (e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED && sink_.redraw) sink_.redraw();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          SDL_Window* window = SDL_GetWindowFromID(e.window.windowID);
          // The event carries window units, which on a high-density screen differ from pixels. If
          // the window is not found, its size serves as the drawable size too.
          int ww = e.window.data1, wh = e.window.data2, dw = ww, dh = wh;
          if (window) SDL_GL_GetDrawableSize(window, &dw, &dh);
          setSizes(ww, wh, dw, dh);
          // An empty drawable is not passed on, so the view keeps its last usable size.
          if (sink_.resized && dw > 0 && dh > 0) sink_.resized(dw, dh);
          break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
          if (sink_.redraw) sink_.redraw();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          if (!quit_) {
            quit_ = true;
            if (sink_.quit) sink_.quit();
          }
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touch screens also send mouse events; the finger events already carry them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || background_) break;
      if (mouseDown_) break;
      mouseDown_ = true;
      lastMouseX_ = e.button.x * scaleX_;
      lastMouseY_ = e.button.y * scaleY_;
      touch(TouchPhase::Began, kMouseTouchId, lastMouseX_, lastMouseY_);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // Without a button held this is hover and goes to pointer; no touch is sent.
      if (!mouseDown_) {
        if (!background_ && sink_.pointer) sink_.pointer(e.motion.x * scaleX_, e.motion.y * scaleY_);
        break;
      }
      lastMouseX_ = e.motion.x * scaleX_;
      lastMouseY_ = e.motion.y * scaleY_;
      touch(TouchPhase::Moved, kMouseTouchId, lastMouseX_, lastMouseY_);
      break;
    case SDL_MOUSEBUTTONUP:
      // mouseDown_ is also false after a cancel, so a release whose press was cancelled is
      // ignored.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      lastMouseX_ = e.button.x * scaleX_;
      lastMouseY_ = e.button.y * scaleY_;
      touch(TouchPhase::Ended, kMouseTouchId, lastMouseX_, lastMouseY_);
      break;
    case SDL_FINGERDOWN: {
      if (background_ || fingers_.count(e.tfinger.fingerId)) break;
      // Takes the smallest free id from 1 up: with 1 and 3 in use, a new finger gets 2.
      int id = kMouseTouchId + 1;
      while (lastFinger_.count(id)) ++id;
      fingers_[e.tfinger.fingerId] = id;
      // SDL gives finger positions as fractions from 0 to 1: 0.5 on a drawable 1080 wide is 540.
      // setSizes() must have run, or both factors are still 0.
      const float x = e.tfinger.x * drawableW_, y = e.tfinger.y * drawableH_;
      lastFinger_[id] = {x, y};
      touch(TouchPhase::Began, id, x, y);
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      auto it = fingers_.find(e.tfinger.fingerId);
      // The finger went down in the background or its touch was cancelled, so the engine has no
      // touch to move or end.
      if (it == fingers_.end()) break;
      const int id = it->second;
      const float x = e.tfinger.x * drawableW_, y = e.tfinger.y * drawableH_;
      if (e.type == SDL_FINGERMOTION) {
        lastFinger_[id] = {x, y};
        touch(TouchPhase::Moved, id, x, y);
      } else {
        // Removed before Ended is sent, so the id is already free while the sink runs.
        fingers_.erase(it);
        lastFinger_.erase(id);
        touch(TouchPhase::Ended, id, x, y);
      }
      break;
    }
    case SDL_KEYDOWN:
      key(e);
      break;
    default:
      break;
  }
}

void SdlInput::key(const SDL_Event& e) {
  const SDL_Scancode code = e.key.keysym.scancode;
  const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
  // Checked before navigation, where Enter would otherwise count as Activate.
  if (code == SDL_SCANCODE_F11 || (alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER))) {
    // Repeats are ignored, or holding the key would switch back and forth.
    if (!e.key.repeat && sink_.toggleFullscreen) sink_.toggleFullscreen();
    return;
  }
  if (const int move = navigationFor(code, (e.key.keysym.mod & KMOD_SHIFT) != 0); move >= 0) {
    // Held arrows repeat, as they do in any list; Enter and Space press once per stroke.
    const NavigationKey key = static_cast<NavigationKey>(move);
    // The comparison relies on the order of NavigationKey: values below Next may repeat, so
    // reordering the enum changes which keys do.
    if ((!e.key.repeat || key < NavigationKey::Next) && !background_ && sink_.navigate) sink_.navigate(key);
    // Navigation keys end here even in the background or without a sink, so they never reach
    // otherKey.
    return;
  }
  if (e.key.repeat) return;
  // A key may act outside the frame loop (keyboard play, developer keys): the picture is drawn anew.
  if (sink_.redraw) sink_.redraw();
  if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_BACKSPACE || code == SDL_SCANCODE_AC_BACK) {
    if (sink_.backKey) sink_.backKey();
  } else if (sink_.otherKey) {
    sink_.otherKey(e.key.keysym.sym);
  }
}

bool SdlInput::pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(event);
  return !quit_;
}

bool SdlInput::waitAndPump(int timeoutMs) {
  SDL_Event event;
  // Waiting takes the event off the queue, so it is handled here before pump() works through the
  // rest. After a timeout pump() still runs and returns the quit state.
  if (SDL_WaitEventTimeout(&event, timeoutMs)) handleEvent(event);
  return pump();
}

void SdlInput::wake() {
  // SDL_PushEvent is safe from any thread; the event itself is ignored.
  SDL_Event event;
  SDL_zero(event);
  // handleEvent() has no case for this type, so the event only ends the wait.
  event.type = SDL_USEREVENT;
  SDL_PushEvent(&event);
}

}  // namespace engine
