// html5 callbacks on the canvas, the window and the document, forwarded to the engine's view, key
// dispatcher and application.
#include "backends/web/WebInput.h"

#include <emscripten/html5.h>

#include <cstring>

#include "core/Application.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/KeypadDispatcher.h"

namespace engine {

namespace {

// Browser events reach static callbacks, which recover the WebInput from the user pointer and pass
// it a phase and a position in CSS pixels. WebInput tracks the pressed mouse and live touches,
// scales positions to the drawing buffer and calls its Sink, which engineSink() ties to the
// engine. Going to the background first cancels the live presses, then blocks input until the page
// is visible again. The mouse holds id 0 and fingers start at 1, so the two cannot collide.
constexpr int kMouseId = 0;
// The values are the phase numbers that Sink::touch promises, so they must change together.
enum { kBegan = 0, kMoved = 1, kEnded = 2, kCancelled = 3 };

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* input = static_cast<WebInput*>(user);
  // Only the main button counts. Moves are let through here because no button change belongs to
  // them; mouse() drops those without a press.
  if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) return EM_FALSE;
  const int phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN   ? kBegan
                    : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? kMoved
                    : type == EMSCRIPTEN_EVENT_MOUSEUP   ? kEnded
                                                         : kCancelled;
  input->mouse(phase, static_cast<float>(e->targetX), static_cast<float>(e->targetY));
  // Only the press is consumed, which suppresses the browser's default action for it.
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* input = static_cast<WebInput*>(user);
  const int phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? kBegan
                    : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? kMoved
                    : type == EMSCRIPTEN_EVENT_TOUCHEND  ? kEnded
                                                         : kCancelled;
  // The list also holds fingers that did not change in this event; forwarding those would repeat
  // their phase.
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (t.isChanged) input->touch(phase, t.identifier, static_cast<float>(t.targetX), static_cast<float>(t.targetY));
  }
  return EM_TRUE;  // no emulated mouse events, no scrolling
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void* user) {
  return static_cast<WebInput*>(user)->key(e->code) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  static_cast<WebInput*>(user)->visibility(e->hidden != 0);
  return EM_FALSE;
}

const char* onBeforeUnload(int, const void*, void* user) {
  static_cast<WebInput*>(user)->leavingPage();
  return nullptr;  // no question to the player
}

}  // namespace

WebInput::Sink WebInput::engineSink() {
  Sink sink;
  sink.touch = [](int phase, int id, float x, float y) {
    // Looked up at each event rather than captured, so the sink can be made before the view
    // exists.
    GLView* view = GLView::shared();
    if (!view) return;
    int ids[1] = {id};
    float xs[1] = {x}, ys[1] = {y};
    if (phase == kBegan)
      view->handleTouchesBegin(1, ids, xs, ys);
    else if (phase == kMoved)
      view->handleTouchesMove(1, ids, xs, ys);
    else if (phase == kEnded)
      view->handleTouchesEnd(1, ids, xs, ys);
    else
      view->handleTouchesCancel(1, ids, xs, ys);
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
  return sink;
}

// The browser keeps the raw this pointer from these registrations, so the object must stay at one
// address and the destructor must remove them.
WebInput::WebInput(const std::string& canvasSelector, int bufferWidth, int bufferHeight, Sink sink)
    : selector_(canvasSelector), bufferWidth_(bufferWidth), bufferHeight_(bufferHeight), sink_(std::move(sink)) {
  const char* canvas = selector_.c_str();
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouse);
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, onMouse);
  emscripten_set_mouseup_callback(canvas, this, EM_TRUE, onMouse);
  emscripten_set_mouseleave_callback(canvas, this, EM_TRUE, onMouse);
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
  emscripten_set_beforeunload_callback(this, onBeforeUnload);
}

// Registering a null callback removes the old one; the targets must match those in the
// constructor, or an event could reach a destroyed object.
WebInput::~WebInput() {
  const char* canvas = selector_.c_str();
  emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseleave_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
  emscripten_set_beforeunload_callback(nullptr, nullptr);
}

// The canvas is shown scaled by the page's style; events come in CSS pixels of the canvas.
void WebInput::toBuffer(float cssX, float cssY, float* x, float* y) const {
  double cssWidth = 0, cssHeight = 0;
  // Asked for at each event, since the page can restyle the canvas at any time. With a 480-pixel
  // buffer shown 240 CSS pixels wide, x 60 becomes 120. A size of zero leaves the coordinate
  // unscaled, avoiding a division by zero.
  emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
  *x = cssWidth > 0 ? static_cast<float>(cssX * bufferWidth_ / cssWidth) : cssX;
  *y = cssHeight > 0 ? static_cast<float>(cssY * bufferHeight_ / cssHeight) : cssY;
}

void WebInput::mouse(int phase, float cssX, float cssY) {
  if (background_ || !sink_.touch) return;
  if (phase == kBegan) {
    if (mouseDown_) return;
    mouseDown_ = true;
  } else if (!mouseDown_) {
    return;  // moves without a press, a release of a press made elsewhere
  }
  if (phase == kCancelled) phase = kEnded;  // leaving the canvas ends the press where it left
  if (phase == kEnded) mouseDown_ = false;
  // The position is kept in members so that cancelAll() can report where the press last was.
  toBuffer(cssX, cssY, &lastX_, &lastY_);
  sink_.touch(phase, kMouseId, lastX_, lastY_);
}

void WebInput::touch(int phase, long identifier, float cssX, float cssY) {
  if (background_ || !sink_.touch) return;
  int id = 0;
  auto found = touches_.find(identifier);
  if (phase == kBegan) {
    if (found != touches_.end()) return;
    // A new finger gets one more than the highest live id: with 1 and 2 down, lifting 1 and
    // pressing again gives 3. Once all are lifted, numbering restarts at 1.
    id = kMouseId + 1;
    for (const auto& t : touches_)
      if (t.second >= id) id = t.second + 1;
    // A finger over the limit is not recorded, so its later moves and release find no entry and
    // are dropped too.
    if (id > GLView::kMaxTouches) return;
    touches_[identifier] = id;
  } else {
    if (found == touches_.end()) return;
    id = found->second;
    // The id was copied above because erasing invalidates the iterator.
    if (phase == kEnded || phase == kCancelled) touches_.erase(found);
  }
  float x = 0, y = 0;
  toBuffer(cssX, cssY, &x, &y);
  lastTouch_[id] = {x, y};
  sink_.touch(phase, id, x, y);
}

bool WebInput::key(const char* code) {
  if (std::strcmp(code, "Escape") != 0 && std::strcmp(code, "Backspace") != 0) return false;
  if (!background_ && sink_.backKey) sink_.backKey();
  // The key is consumed even in the background or without a handler, so the browser does not act
  // on it itself.
  return true;
}

// Browser events are ignored in the background, so a release there would be missed; each live
// press is therefore cancelled now, at its last known position.
void WebInput::cancelAll() {
  if (!sink_.touch) return;
  if (mouseDown_) sink_.touch(kCancelled, kMouseId, lastX_, lastY_);
  mouseDown_ = false;
  for (const auto& t : touches_) {
    const auto& at = lastTouch_[t.second];
    sink_.touch(kCancelled, t.second, at.first, at.second);
  }
  touches_.clear();
}

void WebInput::visibility(bool hidden) {
  // Repeated reports are ignored, so leaving the page and then being hidden enters the background
  // only once.
  if (hidden == background_) return;
  background_ = hidden;
  if (hidden) {
    // Runs before the background handler, so the engine has no press left open when it is told. It
    // calls the sink directly, so the flag set above does not block it.
    cancelAll();
    if (sink_.background) sink_.background();
  } else if (sink_.foreground) {
    sink_.foreground();
  }
}

// Leaving or reloading the page saves as a hidden tab does (the page may not get to hide first).
void WebInput::leavingPage() {
  visibility(true);
}

}  // namespace engine
