// Keyboard play and pointer hover over the running scene: focus over the buttons of the topmost menu,
// a key cursor over the board, and a light on the button under the pointer. A press is a touch at the
// button's (or the cursor's) place, sent through the view like a finger's, so every touch rule holds.
#pragma once
#include <utility>
#include <vector>

#include "base/Geometry.h"
#include "core/NavigationKey.h"

namespace engine {

class KeyCursorDelegate;
class Menu;
class MenuItem;

class KeyNavigator {
 public:
  // The touch id of key presses: above the mouse's and the fingers' usual ids.
  static constexpr int kKeyTouchId = 9;

  static KeyNavigator& shared();
  KeyNavigator(const KeyNavigator&) = delete;
  KeyNavigator& operator=(const KeyNavigator&) = delete;

  // The scene's cursor, if it has one (not owned); clearing takes only the one that is set.
  void setCursorDelegate(KeyCursorDelegate* cursor) { cursor_ = cursor; }
  void clearCursorDelegate(KeyCursorDelegate* cursor);
  KeyCursorDelegate* getCursorDelegate() const { return cursor_; }

  // A key, from the input stream's dispatch (a press reaches the game in the same frame) or, between
  // frames, from a test (in the next frame).
  void key(NavigationKey key);
  // The pointer moved with no button down (view pixels): the button under it lights up; keyboard
  // focus and the cursor hide until the next key.
  void pointerMoved(float xPixels, float yPixels);
  // A touch by pointer or finger began: keyboard focus and the cursor hide.
  void pointerUsed();
  // Once a frame, after the scene's changes: a menu that a panel now covers loses its focus and light,
  // and when the panel has gone, the button that had the focus gets it back (for a keyboard player) or
  // the button under the pointer lights again; the cursor hides while its board is gone and comes back
  // with it. Does nothing until the host has sent a key or a pointer move.
  void update();
  // Forgets every menu it holds and what the host has sent (the director's reset).
  void reset();

  // The menu keys go to: among the running, visible menus that take touches, the one served first.
  Menu* activeMenu() const;

 private:
  KeyNavigator() = default;
  void focusBoard();
  void press(const Point& world);
  void hideKeyboardHighlights();
  void activeMenuChanged(Menu* active);

  KeyCursorDelegate* cursor_ = nullptr;
  bool used_ = false;
  // The last input was a key (not the pointer): focus and the cursor are what the player follows.
  bool keyboardMode_ = false;
  bool pointerKnown_ = false;
  Point pointer_;
  Menu* activeMenu_ = nullptr;  // retained: the menu keys went to at the last update
  // Menus covered while they had the focus, with the item that had it (both retained), oldest first.
  std::vector<std::pair<Menu*, MenuItem*>> covered_;
  // The cursor was hidden because its board went away, not by the player.
  bool cursorSuspended_ = false;
};

}  // namespace engine
