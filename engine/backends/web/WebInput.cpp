// html5 callbacks on the canvas, the window and the document, forwarded through the translator into the
// input stream.
#include "backends/web/WebInput.h"

#include <emscripten/html5.h>

#include "core/InputStream.h"

namespace engine {

namespace {

// Browser events arrive in free functions whose user pointer is the WebInput, and each is passed
// on to one of its public methods. Mouse and touch positions are scaled from CSS to drawing-buffer
// pixels on the way to the translator, whose events go to the sink's input function; keys reach
// the translator unscaled. Visibility changes and leaving the page share one background flag, so
// the sink hears only of changes. The browser holds a raw pointer to the object from its
// constructor until its destructor removes the handlers.
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* input = static_cast<WebInput*>(user);
  const int phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN   ? WebInput::kBegan
                    : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? WebInput::kMoved
                    : type == EMSCRIPTEN_EVENT_MOUSEUP   ? WebInput::kEnded
                                                         : WebInput::kCancelled;
  input->mouse(phase, e->button, static_cast<float>(e->targetX), static_cast<float>(e->targetY));
  // True suppresses the browser's default action, here only for a press of the left button; other
  // buttons and phases keep theirs.
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* input = static_cast<WebInput*>(user);
  const int phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? WebInput::kBegan
                    : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? WebInput::kMoved
                    : type == EMSCRIPTEN_EVENT_TOUCHEND  ? WebInput::kEnded
                                                         : WebInput::kCancelled;
  // The list also holds fingers that did not cause this event. With two fingers resting and a
  // third moving, only the third has isChanged set, so one touch() call follows.
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (t.isChanged) input->touch(phase, t.identifier, static_cast<float>(t.targetX), static_cast<float>(t.targetY));
  }
  return EM_TRUE;  // no emulated mouse events, no scrolling
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void* user) {
  // The translator's answer decides whether the browser's own action for the key is suppressed.
  return static_cast<WebInput*>(user)->key(e->code, e->shiftKey != 0, e->repeat != 0) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  static_cast<WebInput*>(user)->visibility(e->hidden != 0);
  return EM_FALSE;
}

const char* onBeforeUnload(int, const void*, void* user) {
  static_cast<WebInput*>(user)->leavingPage();
  return nullptr;  // no question to the player
}

// Sets the handler of every event the input takes, with `input` as their user; null removes them all.
void setHandlers(const char* canvas, WebInput* input) {
  const bool on = input != nullptr;
  const em_mouse_callback_func mouse = on ? onMouse : nullptr;
  const em_touch_callback_func touch = on ? onTouch : nullptr;
  emscripten_set_mousedown_callback(canvas, input, EM_TRUE, mouse);
  emscripten_set_mousemove_callback(canvas, input, EM_TRUE, mouse);
  emscripten_set_mouseup_callback(canvas, input, EM_TRUE, mouse);
  emscripten_set_mouseleave_callback(canvas, input, EM_TRUE, mouse);
  emscripten_set_touchstart_callback(canvas, input, EM_TRUE, touch);
  emscripten_set_touchmove_callback(canvas, input, EM_TRUE, touch);
  emscripten_set_touchend_callback(canvas, input, EM_TRUE, touch);
  emscripten_set_touchcancel_callback(canvas, input, EM_TRUE, touch);
  // Keys are taken on the window, so they arrive without the canvas having the focus.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, input, EM_TRUE, on ? onKey : nullptr);
  emscripten_set_visibilitychange_callback(input, EM_TRUE, on ? onVisibility : nullptr);
  emscripten_set_beforeunload_callback(input, on ? onBeforeUnload : nullptr);
}

}  // namespace

// The lambdas capture nothing and look up the shared stream at each call, so the sink can be
// copied freely. Input events are pushed, while background and foreground go through
// applyHostEvent().
WebInput::Sink WebInput::engineSink() {
  Sink sink;
  sink.input = [](const InputEvent& event) { InputStream::shared().push(event); };
  sink.background = [] { InputStream::shared().applyHostEvent(InputEvent::simple(InputEvent::Kind::Background)); };
  sink.foreground = [] { InputStream::shared().applyHostEvent(InputEvent::simple(InputEvent::Kind::Foreground)); };
  return sink;
}

WebInput::WebInput(const std::string& canvasSelector, int bufferWidth, int bufferHeight, Sink sink)
    : selector_(canvasSelector),
      bufferWidth_(bufferWidth),
      bufferHeight_(bufferHeight),
      sink_(std::move(sink)),
      translator_([this](const InputEvent& event) {
        // Calling an empty std::function would throw, hence the test. The lambda keeps this, which
        // stays valid because the class can be neither copied nor moved.
        if (sink_.input) sink_.input(event);
      }) {
  setHandlers(selector_.c_str(), this);
}

WebInput::~WebInput() {
  setHandlers(selector_.c_str(), nullptr);
}

// The canvas is shown scaled by the page's style; events come in CSS pixels of the canvas. The buffer's
// size is read each time: the page resizes it when the window changes.
void WebInput::toBuffer(float cssX, float cssY, float* x, float* y) const {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
  // The constructor's size is the starting value that the query overwrites. A canvas shown 400 CSS
  // pixels wide over an 800 pixel buffer turns cssX 100 into 100 * 800 / 400 = 200; a CSS size of
  // zero leaves the coordinate unscaled rather than dividing by it.
  int width = bufferWidth_, height = bufferHeight_;
  emscripten_get_canvas_element_size(selector_.c_str(), &width, &height);
  *x = cssWidth > 0 ? static_cast<float>(cssX * width / cssWidth) : cssX;
  *y = cssHeight > 0 ? static_cast<float>(cssY * height / cssHeight) : cssY;
}

void WebInput::mouse(int phase, int button, float cssX, float cssY) {
  float x = 0, y = 0;
  toBuffer(cssX, cssY, &x, &y);
  if (phase == kBegan)
    translator_.mouseDown(button, x, y);
  else if (phase == kMoved)
    translator_.mouseMove(x, y);
  else if (phase == kEnded)
    translator_.mouseUp(button, x, y);
  else
    translator_.mouseLeave(x, y);
}

void WebInput::touch(int phase, long identifier, float cssX, float cssY) {
  float x = 0, y = 0;
  toBuffer(cssX, cssY, &x, &y);
  if (phase == kBegan)
    translator_.fingerDown(identifier, x, y);
  else if (phase == kMoved)
    translator_.fingerMove(identifier, x, y);
  else if (phase == kEnded)
    translator_.fingerUp(identifier, x, y);
  else
    translator_.fingerCancel(identifier, x, y);
}

bool WebInput::key(const char* code, bool shift, bool repeat) {
  return translator_.keyDown(code, shift, repeat);
}

void WebInput::visibility(bool hidden) {
  // Leaving the page and then being hidden asks for background twice; the second call stops here,
  // so the sink is told once. The flag starts false, so a first report of a visible page does
  // nothing either.
  if (hidden == background_) return;
  background_ = hidden;
  // Told before the sink, so that any event the translator emits during this call reaches the sink
  // ahead of the background or foreground notice.
  translator_.setBackground(hidden);
  if (hidden) {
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
