// Key routing over menus and the key cursor; presses become touches in the input stream.
#include "core/KeyNavigator.h"

#include <functional>
#include <vector>

#include "core/Director.h"
#include "core/GLView.h"
#include "core/InputStream.h"
#include "core/KeyCursorDelegate.h"
#include "nodes/Menu.h"
#include "nodes/MenuItem.h"
#include "nodes/Scene.h"

namespace engine {

namespace {

// Every menu of the running scene that a touch could reach: running, shown along its whole chain of
// parents, taking touches.
std::vector<Menu*> reachableMenus() {
  // The list is built afresh by walking the scene on each call, parents before children, so it
  // reflects the scene as it is now. Without a running scene it is empty.
  std::vector<Menu*> menus;
  std::function<void(Node*)> visit = [&](Node* node) {
    // Stops the walk here, so a visible menu under a hidden parent is left out.
    if (!node->isVisible()) return;
    if (Menu* menu = dynamic_cast<Menu*>(node)) {
      if (menu->isRunning() && menu->isTouchEnabled()) menus.push_back(menu);
    }
    for (Node* child : node->getChildren()) visit(child);
  };
  if (Scene* scene = Director::shared().getRunningScene()) visit(scene);
  return menus;
}

// Every menu of the running scene, reachable or not (a covered menu may have stopped taking touches).
std::vector<Menu*> allMenus() {
  std::vector<Menu*> menus;
  std::function<void(Node*)> visit = [&](Node* node) {
    if (Menu* menu = dynamic_cast<Menu*>(node)) menus.push_back(menu);
    for (Node* child : node->getChildren()) visit(child);
  };
  if (Scene* scene = Director::shared().getRunningScene()) visit(scene);
  return menus;
}

const Point kNowhere(-1e9f, -1e9f);

bool holds(const std::vector<MenuItem*>& items, const MenuItem* item) {
  for (const MenuItem* i : items)
    if (i == item) return true;
  return false;
}

// Half the size is the centre in the item's own space: 100x40 gives (50, 20), which is then
// carried through its parents to world points.
Point centreOf(const MenuItem* item) {
  const Size& size = item->getContentSize();
  return item->convertToWorldSpace(Point(size.width / 2, size.height / 2));
}

}  // namespace

KeyNavigator& KeyNavigator::shared() {
  static KeyNavigator* navigator = new KeyNavigator();
  return *navigator;
}

void KeyNavigator::clearCursorDelegate(KeyCursorDelegate* cursor) {
  // A scene that clears its cursor after the next scene has set one leaves the new one in place.
  if (cursor_ == cursor) cursor_ = nullptr;
}

// The lowest priority number wins, so -500 beats -128. The comparison is strict, so on a tie the
// menu met first in the walk stays.
Menu* KeyNavigator::activeMenu() const {
  Menu* best = nullptr;
  for (Menu* menu : reachableMenus())
    if (!best || menu->getHandlerPriority() < best->getHandlerPriority()) best = menu;
  return best;
}

void KeyNavigator::key(NavigationKey key) {
  used_ = true;
  keyboardMode_ = true;
  cursorSuspended_ = false;
  Menu* menu = activeMenu();
  // A key can come before the frame that would see a new panel: what it covers is known from here on.
  if (menu != activeMenu_) activeMenuChanged(menu);
  // Focus lives in one menu only: a dialog that opened takes it from the scene below. The keyboard takes
  // over from the pointer, whose light goes until it moves again.
  for (Menu* other : reachableMenus()) {
    if (other != menu) other->focusItem(nullptr);
    other->hoverAt(kNowhere);
  }
  const bool cursorOk = cursor_ && cursor_->keyCursorAvailable();
  if (cursor_ && !cursorOk) cursor_->keyCursorShow(false);
  MenuItem* focused = menu ? menu->getFocusedItem() : nullptr;
  if (focused && !holds(menu->focusableItems(), focused)) {
    menu->focusItem(nullptr);
    focused = nullptr;
  }
  const bool onBoard = cursorOk && cursor_->keyCursorShown() && !focused;

  switch (key) {
    case NavigationKey::Activate:
      if (focused)
        press(centreOf(focused));
      else if (onBoard)
        press(cursor_->keyCursorPoint());
      else if (cursorOk)
        focusBoard();
      else if (menu)
        menu->moveFocus(NavigationKey::Next);
      return;
    case NavigationKey::Next:
    case NavigationKey::Previous:
      if (!menu) {
        if (cursorOk) focusBoard();
        return;
      }
      if (focused && menu->moveFocus(key)) return;
      if (focused && cursorOk) {
        // Past the last button (or before the first) lies the board, then the buttons again.
        menu->focusItem(nullptr);
        focusBoard();
        return;
      }
      menu->focusItem(nullptr);
      if (menu->moveFocus(key) && cursor_) cursor_->keyCursorShow(false);
      return;
    default: {
      if (focused) {
        if (menu->moveFocus(key)) return;
        // Down from the buttons above the board goes onto it.
        if (cursorOk && key == NavigationKey::Down) {
          menu->focusItem(nullptr);
          focusBoard();
        }
        return;
      }
      if (cursorOk) {
        if (!cursor_->keyCursorShown()) {
          focusBoard();
          return;
        }
        const int dx = key == NavigationKey::Left ? -1 : key == NavigationKey::Right ? 1 : 0;
        const int dy = key == NavigationKey::Down ? -1 : key == NavigationKey::Up ? 1 : 0;
        cursor_->keyCursorMove(dx, dy);
        return;
      }
      if (menu) menu->moveFocus(key);
      return;
    }
  }
}

void KeyNavigator::focusBoard() {
  if (cursor_) cursor_->keyCursorShow(true);
}

void KeyNavigator::pointerMoved(float xPixels, float yPixels) {
  hideKeyboardHighlights();
  GLView* view = GLView::shared();
  if (!view) return;
  const Point world = view->convertToDesign(xPixels, yPixels);
  pointer_ = world;
  pointerKnown_ = true;
  Menu* menu = activeMenu();
  if (menu != activeMenu_) activeMenuChanged(menu);
  for (Menu* m : reachableMenus()) m->hoverAt(m == menu ? world : kNowhere);
}

void KeyNavigator::pointerUsed() {
  hideKeyboardHighlights();
}

void KeyNavigator::hideKeyboardHighlights() {
  used_ = true;
  keyboardMode_ = false;
  cursorSuspended_ = false;
  for (Menu* menu : reachableMenus()) menu->focusItem(nullptr);
  if (cursor_) cursor_->keyCursorShow(false);
}

void KeyNavigator::update() {
  if (!used_) return;
  Menu* active = activeMenu();
  if (active != activeMenu_) activeMenuChanged(active);
  if (!cursor_) return;
  const bool available = cursor_->keyCursorAvailable();
  if (!available && cursor_->keyCursorShown()) {
    cursor_->keyCursorShow(false);
    cursorSuspended_ = true;
  } else if (available && cursorSuspended_) {
    cursorSuspended_ = false;
    if (keyboardMode_ && !(active && active->getFocusedItem())) cursor_->keyCursorShow(true);
  }
}

void KeyNavigator::reset() {
  for (auto& [menu, item] : covered_) {
    menu->release();
    item->release();
  }
  covered_.clear();
  releaseAndClear(activeMenu_);
  used_ = keyboardMode_ = pointerKnown_ = cursorSuspended_ = false;
}

void KeyNavigator::activeMenuChanged(Menu* active) {
  // The menu that had the keys keeps in mind which button had the focus, for when it has them again.
  if (activeMenu_ && activeMenu_->isRunning() && activeMenu_->getFocusedItem() && keyboardMode_) {
    activeMenu_->retain();
    activeMenu_->getFocusedItem()->retain();
    covered_.push_back({activeMenu_, activeMenu_->getFocusedItem()});
  }
  // Nothing under a panel shows a mark: the marks are the active menu's alone.
  for (Menu* menu : allMenus()) {
    if (menu == active) continue;
    menu->focusItem(nullptr);
    menu->hoverAt(kNowhere);
  }
  // Back on a menu that a panel covered: its button gets the focus again.
  MenuItem* giveBack = nullptr;
  for (size_t i = covered_.size(); i-- > 0;) {
    if (covered_[i].first != active) continue;
    giveBack = covered_[i].second;
    giveBack->retain();
    for (size_t j = i; j < covered_.size(); ++j) {
      covered_[j].first->release();
      covered_[j].second->release();
    }
    covered_.resize(i);
    break;
  }
  if (active && giveBack && keyboardMode_ && !active->getFocusedItem() && holds(active->focusableItems(), giveBack)) {
    active->focusItem(giveBack);
    if (cursor_) cursor_->keyCursorShow(false);
  } else if (active && pointerKnown_ && !keyboardMode_) {
    active->hoverAt(pointer_);
  }
  if (giveBack) giveBack->release();
  // Menus that have left the stage are forgotten.
  for (size_t i = 0; i < covered_.size();) {
    if (covered_[i].first->isRunning()) {
      ++i;
      continue;
    }
    covered_[i].first->release();
    covered_[i].second->release();
    covered_.erase(covered_.begin() + static_cast<long>(i));
  }
  if (active) active->retain();
  if (activeMenu_) activeMenu_->release();
  activeMenu_ = active;
}

void KeyNavigator::press(const Point& world) {
  GLView* view = GLView::shared();
  if (!view) return;
  const Rect& vp = view->getViewPortRect();
  const float x = vp.origin.x + world.x * view->getScaleX();
  const float y = view->getFrameSize().height - (vp.origin.y + world.y * view->getScaleY());
  // In the frame that dispatches the key when it came through the stream.
  InputStream& input = InputStream::shared();
  for (InputEvent::Phase phase : {InputEvent::Phase::Began, InputEvent::Phase::Ended}) {
    InputEvent touch = InputEvent::touch(phase, kKeyTouchId, x, y);
    touch.byKey = true;
    input.inject(touch);
  }
}

}  // namespace engine
