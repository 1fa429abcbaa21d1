// One table of keys and one state machine of pointer and fingers for every host.
#include "core/InputTranslator.h"

#include <cstring>

#include "core/InputStream.h"

namespace engine {

namespace {

struct KeyRule {
  const char* code;
  InputEvent::Kind kind;
  // Means something only when kind is Key; the Back rows carry Activate as a filler that keyDown
  // does not send.
  NavigationKey key;
};

// Searched from the top by exact, case-sensitive name. Shift+Tab has no row of its own: keyKind
// turns Next into Previous.
const KeyRule kKeys[] = {
    {"ArrowUp", InputEvent::Kind::Key, NavigationKey::Up},
    {"KeyW", InputEvent::Kind::Key, NavigationKey::Up},
    {"ArrowDown", InputEvent::Kind::Key, NavigationKey::Down},
    {"KeyS", InputEvent::Kind::Key, NavigationKey::Down},
    {"ArrowLeft", InputEvent::Kind::Key, NavigationKey::Left},
    {"KeyA", InputEvent::Kind::Key, NavigationKey::Left},
    {"ArrowRight", InputEvent::Kind::Key, NavigationKey::Right},
    {"KeyD", InputEvent::Kind::Key, NavigationKey::Right},
    {"Tab", InputEvent::Kind::Key, NavigationKey::Next},
    {"Enter", InputEvent::Kind::Key, NavigationKey::Activate},
    {"NumpadEnter", InputEvent::Kind::Key, NavigationKey::Activate},
    {"Space", InputEvent::Kind::Key, NavigationKey::Activate},
    {"Escape", InputEvent::Kind::Back, NavigationKey::Activate},
    {"Backspace", InputEvent::Kind::Back, NavigationKey::Activate},
    {"BrowserBack", InputEvent::Kind::Back, NavigationKey::Activate},
};

}  // namespace

InputTranslator::InputTranslator(Output output) : output_(std::move(output)) {}

void InputTranslator::send(const InputEvent& event) {
  if (output_)
    output_(event);
  else
    InputStream::shared().push(event);
}

void InputTranslator::touch(InputEvent::Phase phase, int id, float x, float y) {
  send(InputEvent::touch(phase, id, x, y));
}

void InputTranslator::mouseDown(int button, float x, float y) {
  // A second press without a release between is ignored, so touch 0 cannot begin twice.
  if (button != 0 || background_ || mouseDown_) return;
  mouseDown_ = true;
  // Kept because cancelAll is given no position and must cancel the touch where it was last seen.
  mouseX_ = x;
  mouseY_ = y;
  touch(InputEvent::Phase::Began, kMouseId, x, y);
}

void InputTranslator::mouseMove(float x, float y) {
  if (background_) return;
  if (!mouseDown_) {
    send(InputEvent::pointer(x, y));
    return;
  }
  mouseX_ = x;
  mouseY_ = y;
  touch(InputEvent::Phase::Moved, kMouseId, x, y);
}

void InputTranslator::mouseUp(int button, float x, float y) {
  // No background check is needed: going there cancels the touch and clears mouseDown_, so the
  // late release sends nothing.
  if (button != 0 || !mouseDown_) return;
  mouseDown_ = false;
  touch(InputEvent::Phase::Ended, kMouseId, x, y);
}

void InputTranslator::mouseLeave(float x, float y) {
  // Without the button down this does nothing, and after it the real release outside the view is
  // ignored, so the touch ends once.
  mouseUp(0, x, y);
}

void InputTranslator::fingerDown(int64_t finger, float x, float y) {
  // The limit counts fingers only; the mouse's touch is not in fingers_.
  if (background_ || fingers_.count(finger) || static_cast<int>(fingers_.size()) >= InputEvent::kMaxTouches) return;
  // lastSeen_ is keyed by engine id, so it doubles as the set of ids in use. With 1, 2 and 3 down
  // and 2 lifted, the next finger gets 2 again.
  int id = kMouseId + 1;
  while (lastSeen_.count(id)) ++id;
  fingers_[finger] = id;
  lastSeen_[id] = {x, y};
  touch(InputEvent::Phase::Began, id, x, y);
}

void InputTranslator::fingerMove(int64_t finger, float x, float y) {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return;
  lastSeen_[it->second] = {x, y};
  touch(InputEvent::Phase::Moved, it->second, x, y);
}

void InputTranslator::fingerUp(int64_t finger, float x, float y) {
  fingerGone(finger, InputEvent::Phase::Ended, x, y);
}

void InputTranslator::fingerCancel(int64_t finger, float x, float y) {
  fingerGone(finger, InputEvent::Phase::Cancelled, x, y);
}

void InputTranslator::fingerGone(int64_t finger, InputEvent::Phase phase, float x, float y) {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return;
  // Copied before the erase, which invalidates the iterator. Both maps forget the finger before
  // the event goes out, so its id is already free when the output runs.
  const int id = it->second;
  fingers_.erase(it);
  lastSeen_.erase(id);
  touch(phase, id, x, y);
}

InputEvent::Kind InputTranslator::keyKind(const char* code, bool shift, NavigationKey* key) {
  if (code)
    for (const KeyRule& rule : kKeys)
      if (std::strcmp(code, rule.code) == 0) {
        *key = rule.key == NavigationKey::Next && shift ? NavigationKey::Previous : rule.key;
        return rule.kind;
      }
  // No row has the kind Touch, so it can stand for "no such key"; a null code ends here too, and
  // *key is left as it was.
  return InputEvent::Kind::Touch;
}

bool InputTranslator::keyDown(const char* code, bool shift, bool repeat) {
  NavigationKey key = NavigationKey::Activate;
  const InputEvent::Kind kind = keyKind(code, shift, &key);
  if (kind == InputEvent::Kind::Touch) return false;
  // Held arrows repeat, as they do in any list; Tab, Enter, Space and the back key act once a stroke.
  const bool repeats = kind == InputEvent::Kind::Key && key < NavigationKey::Next;
  // The key is still claimed when nothing is sent, so the host keeps it from the page in the
  // background and on ignored repeats. A held ArrowDown sends each repeat, a held Enter only its
  // first press.
  if (background_ || (repeat && !repeats)) return true;
  send(kind == InputEvent::Kind::Key ? InputEvent::navigation(key) : InputEvent::simple(kind));
  return true;
}

void InputTranslator::cancelAll() {
  if (mouseDown_) {
    mouseDown_ = false;
    touch(InputEvent::Phase::Cancelled, kMouseId, mouseX_, mouseY_);
  }
  for (const auto& f : lastSeen_) touch(InputEvent::Phase::Cancelled, f.first, f.second.first, f.second.second);
  // With both maps empty, later moves and lifts of these fingers find no entry and send nothing,
  // so no touch gets an end after its cancel.
  lastSeen_.clear();
  fingers_.clear();
}

void InputTranslator::setBackground(bool background) {
  // Nothing is restored on return: a finger or button held throughout must go down again to start
  // a new touch. A repeated call with true finds nothing left to cancel.
  if (background) cancelAll();
  background_ = background;
}

}  // namespace engine
