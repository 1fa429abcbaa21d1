// Turns SDL2 events into the engine's input: the window's own events here, the rest through the translator.
#include "backends/sdl/SdlInput.h"

#include <SDL.h>

#include "core/Director.h"
#include "core/InputStream.h"

namespace engine {

namespace {

// SDL's mouse buttons as the DOM numbers them (left 0, middle 1, right 2).
int domButton(Uint8 button) {
  // Buttons beyond these three keep SDL's own number: right, SDL's 3, becomes 2, while SDL's 4
  // stays 4.
  return button == SDL_BUTTON_LEFT ? 0 : button == SDL_BUTTON_MIDDLE ? 1 : button == SDL_BUTTON_RIGHT ? 2 : button;
}

}  // namespace

// Scancodes name the physical key, as DOM codes do, so W, A, S and D stay in the same place on a
// keyboard with another layout.
const char* SdlInput::codeName(int scancode) {
  switch (scancode) {
    case SDL_SCANCODE_UP:
      return "ArrowUp";
    case SDL_SCANCODE_DOWN:
      return "ArrowDown";
    case SDL_SCANCODE_LEFT:
      return "ArrowLeft";
    case SDL_SCANCODE_RIGHT:
      return "ArrowRight";
    case SDL_SCANCODE_W:
      return "KeyW";
    case SDL_SCANCODE_A:
      return "KeyA";
    case SDL_SCANCODE_S:
      return "KeyS";
    case SDL_SCANCODE_D:
      return "KeyD";
    case SDL_SCANCODE_TAB:
      return "Tab";
    case SDL_SCANCODE_RETURN:
      return "Enter";
    case SDL_SCANCODE_KP_ENTER:
      return "NumpadEnter";
    case SDL_SCANCODE_SPACE:
      return "Space";
    case SDL_SCANCODE_ESCAPE:
      return "Escape";
    case SDL_SCANCODE_BACKSPACE:
      return "Backspace";
    case SDL_SCANCODE_AC_BACK:
      return "BrowserBack";
    default:
      return nullptr;
  }
}

// The translator's callback holds `this`, so a copied or moved SdlInput would still report to the
// old object. It looks up sink_.input at each event, so a change made through sink() counts from
// the next event on.
SdlInput::SdlInput(Sink sink)
    : sink_(std::move(sink)), translator_([this](const InputEvent& event) {
        if (sink_.input) sink_.input(event);
      }) {}

// toggleFullscreen and otherKey stay unset here; their keys do nothing until the owner fills them
// in through sink().
SdlInput::Sink SdlInput::engineSink() {
  Sink sink;
  sink.input = [](const InputEvent& event) { InputStream::shared().push(event); };
  sink.background = [] { InputStream::shared().applyHostEvent(InputEvent::simple(InputEvent::Kind::Background)); };
  sink.foreground = [] { InputStream::shared().applyHostEvent(InputEvent::simple(InputEvent::Kind::Foreground)); };
  sink.resized = [](int w, int h) { InputStream::shared().applyHostEvent(InputEvent::resize(w, h)); };
  sink.quit = [] { Director::shared().end(); };
  sink.redraw = [] { Director::shared().setNeedsRedraw(); };
  return sink;
}

// Mouse positions come in window units and finger positions as fractions of the window, so both a
// scale and the drawable size are kept. With a window 480 wide and a drawable of 960, mouse x 100
// becomes 200 and finger x 0.5 becomes 480. A window size of zero gives scale 1 instead of a
// division by zero.
void SdlInput::setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  scaleX_ = windowWidth > 0 ? static_cast<float>(drawableWidth) / windowWidth : 1;
  scaleY_ = windowHeight > 0 ? static_cast<float>(drawableHeight) / windowHeight : 1;
  drawableW_ = static_cast<float>(drawableWidth);
  drawableH_ = static_cast<float>(drawableHeight);
}

// Minimising can bring a focus loss as well as the minimise event; the flag lets the handler run
// once for both.
void SdlInput::enterBackground() {
  if (background_) return;
  background_ = true;
  translator_.setBackground(true);
  if (sink_.background) sink_.background();
}

// Unlike enterBackground() this does not look at background_ first. It still sets the flag, so a
// focus loss while the window closes does not run the handler again.
void SdlInput::leave() {
  background_ = true;
  translator_.setBackground(true);
  if (sink_.background) sink_.background();
}

// Does nothing unless a background came before, so the foreground handler is always paired with
// one. The translator is released first, so it already accepts input when the handler runs.
void SdlInput::enterForeground() {
  if (!background_ || minimized_) return;
  background_ = false;
  translator_.setBackground(false);
  if (sink_.foreground) sink_.foreground();
}

void SdlInput::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      // Closing the last window makes SDL send a close event and then SDL_QUIT; quit_ is shared by
      // both cases, so the sink hears of it once.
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
          // Cleared before the call, since enterForeground() refuses while the window counts as
          // minimised.
          minimized_ = false;
          enterForeground();
          // Gaining focus alone leaves the picture intact; only a restored or newly shown window
          // needs a new one.
          if (e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED && sink_.redraw) sink_.redraw();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          // The event carries window units, so the pixel size is asked of the window itself; if
          // the window is gone, the two are taken as equal. The scales are set before the sink
          // hears of the resize, and an empty drawable is not reported.
          SDL_Window* window = SDL_GetWindowFromID(e.window.windowID);
          int ww = e.window.data1, wh = e.window.data2, dw = ww, dh = wh;
          if (window) SDL_GL_GetDrawableSize(window, &dw, &dh);
          setSizes(ww, wh, dw, dh);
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
    // Touch screens also send mouse copies of their fingers; the finger events already carry them.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID)
        translator_.mouseDown(domButton(e.button.button), e.button.x * scaleX_, e.button.y * scaleY_);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) translator_.mouseMove(e.motion.x * scaleX_, e.motion.y * scaleY_);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID)
        translator_.mouseUp(domButton(e.button.button), e.button.x * scaleX_, e.button.y * scaleY_);
      break;
    case SDL_FINGERDOWN:
      translator_.fingerDown(e.tfinger.fingerId, e.tfinger.x * drawableW_, e.tfinger.y * drawableH_);
      break;
    case SDL_FINGERMOTION:
      translator_.fingerMove(e.tfinger.fingerId, e.tfinger.x * drawableW_, e.tfinger.y * drawableH_);
      break;
    case SDL_FINGERUP:
      translator_.fingerUp(e.tfinger.fingerId, e.tfinger.x * drawableW_, e.tfinger.y * drawableH_);
      break;
    case SDL_KEYDOWN:
      key(e);
      break;
    default:
      break;
  }
}

// The order decides who gets a key: the fullscreen shortcut, then the translator, then the
// developer keys.
void SdlInput::key(const SDL_Event& e) {
  const SDL_Scancode code = e.key.keysym.scancode;
  const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
  // Tested before the translator, which would otherwise receive Alt+Enter as a plain Enter.
  if (code == SDL_SCANCODE_F11 || (alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER))) {
    // A held key would flip the window back and forth, so repeats are swallowed without toggling.
    if (!e.key.repeat && sink_.toggleFullscreen) sink_.toggleFullscreen();
    return;
  }
  if (translator_.keyDown(codeName(code), (e.key.keysym.mod & KMOD_SHIFT) != 0, e.key.repeat != 0)) return;
  if (e.key.repeat) return;
  // A developer key acts outside the frame loop: the picture is drawn anew.
  if (sink_.redraw) sink_.redraw();
  // This is the layout's key code, not the scancode that codeName() takes.
  if (sink_.otherKey) sink_.otherKey(e.key.keysym.sym);
}

bool SdlInput::pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(event);
  // quit_ is never reset, so after the first request every later call returns false too.
  return !quit_;
}

bool SdlInput::waitAndPump(int timeoutMs) {
  SDL_Event event;
  // The wait takes the event off the queue, so it must be handled here; pump() then sees only the
  // ones behind it.
  if (SDL_WaitEventTimeout(&event, timeoutMs)) handleEvent(event);
  return pump();
}

void SdlInput::wake() {
  // SDL_PushEvent is safe from any thread; the event itself is ignored.
  SDL_Event event;
  // Zeroed so that no stray stack bytes travel in the fields left unset; SDL copies the event into
  // its queue.
  SDL_zero(event);
  event.type = SDL_USEREVENT;
  SDL_PushEvent(&event);
}

}  // namespace engine
