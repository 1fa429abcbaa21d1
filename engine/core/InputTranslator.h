// The rules every host's input follows on its way into the input stream, kept once: the mouse's left
// button is touch 0 and its moves without a button are hover; each finger gets the smallest free id from
// 1 (at most ten down); leaving the screen cancels what is down; keys are named by their DOM code
// ("ArrowUp", "KeyW", "Tab", "Enter", "Escape", ...), which each platform's own codes map to.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "core/InputEvent.h"

namespace engine {

class InputTranslator {
 public:
  using Output = std::function<void(const InputEvent&)>;
  static constexpr int kMouseId = 0;

  // Null output: events go to InputStream::shared().
  explicit InputTranslator(Output output = nullptr);

  // Mouse buttons as the DOM numbers them: 0 left (the touch), others are ignored. View pixels.
  void mouseDown(int button, float x, float y);
  // A move with the left button down moves the touch; without it is hover.
  void mouseMove(float x, float y);
  void mouseUp(int button, float x, float y);
  // The pointer left the view with the button down: the touch ends where it left.
  void mouseLeave(float x, float y);
  // Fingers by the platform's own id; a second down of a finger already down, and moves or ends of
  // fingers never seen going down, are ignored.
  void fingerDown(int64_t finger, float x, float y);
  void fingerMove(int64_t finger, float x, float y);
  void fingerUp(int64_t finger, float x, float y);
  void fingerCancel(int64_t finger, float x, float y);
  // A key pressed (code as the DOM names it). Arrows and WASD repeat while held; the rest acts once
  // per stroke. Escape, Backspace and BrowserBack are the back key. True
  // when the key is the game's (a host then keeps it from the page or the system).
  bool keyDown(const char* code, bool shift, bool repeat);
  // What a key does without sending it: Key or Back, or Touch for none.
  static InputEvent::Kind keyKind(const char* code, bool shift, NavigationKey* key);

  // The host went to the background: what is down is cancelled, and input waits for the foreground.
  void setBackground(bool background);
  bool inBackground() const { return background_; }
  // Cancels every touch down (the mouse's and the fingers').
  void cancelAll();

 private:
  void send(const InputEvent& event);
  void touch(InputEvent::Phase phase, int id, float x, float y);
  // A finger lifted or cancelled: its id is free again.
  void fingerGone(int64_t finger, InputEvent::Phase phase, float x, float y);

  Output output_;
  bool mouseDown_ = false;
  float mouseX_ = 0, mouseY_ = 0;
  std::map<int64_t, int> fingers_;                   // platform finger -> engine id
  std::map<int, std::pair<float, float>> lastSeen_;  // engine id -> last place
  bool background_ = false;
};

}  // namespace engine
