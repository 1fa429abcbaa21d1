// A layer of menu items taking touches as a targeted, swallowing handler (priority −128 by default).
#pragma once
#include <vector>

#include "core/NavigationKey.h"
#include "nodes/Layer.h"

namespace engine {

class MenuItem;
class RefArray;

class Menu : public Layer {
 public:
  static constexpr int kDefaultHandlerPriority = -128;

  static Menu* create();
  // Null items are skipped.
  static Menu* createWithItems(const std::vector<MenuItem*>& items);
  static Menu* createWithArray(RefArray* items);
  static Menu* createWithItem(MenuItem* item);
  // Any number of items; a trailing nullptr (the old list terminator) is accepted and skipped.
  template <typename First, typename... Rest>
  static Menu* create(First first, Rest... rest) {
    return createWithItems(std::vector<MenuItem*>{static_cast<MenuItem*>(first), static_cast<MenuItem*>(rest)...});
  }
  ~Menu() override;
  bool init() override;
  bool initWithItems(const std::vector<MenuItem*>& items);

  // Takes effect at once when the menu is running.
  void setHandlerPriority(int priority);
  int getHandlerPriority() const { return priority_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  // Stacks the items centred on the menu's origin.
  void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }
  void alignItemsVerticallyWithPadding(float padding);
  void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }
  void alignItemsHorizontallyWithPadding(float padding);

  void registerWithTouchDispatcher() override;
  bool touchBegan(Touch* touch) override;
  void touchMoved(Touch* touch) override;
  void touchEnded(Touch* touch) override;
  void touchCancelled(Touch* touch) override;
  void onExit() override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;

  MenuItem* getSelectedItem() const { return selectedItem_; }

  // Keyboard focus and pointer hover: highlights only; a press is a touch like a finger's.
  // Items a touch could press (visible, enabled), top row first, each row from the left.
  std::vector<MenuItem*> focusableItems() const;
  MenuItem* getFocusedItem() const { return focusedItem_; }
  // Null clears the focus.
  void focusItem(MenuItem* item);
  // Next/Previous go through focusableItems() in order; the arrows to the nearest item that way. From
  // no focus, the first (Next, Down, Right) or the last item. False, and the focus unchanged, when
  // there is nothing that way (past either end, or an arrow towards no item).
  bool moveFocus(NavigationKey key);
  // Lights the item under the world point (none: clears the light).
  void hoverAt(const Point& world);
  MenuItem* getHoveredItem() const { return hoveredItem_; }
  // The item a touch at the world point would press.
  MenuItem* itemAt(const Point& world) const;

 private:
  MenuItem* itemForTouch(const Touch* touch) const;
  void setSelected(MenuItem* item);

  int priority_ = kDefaultHandlerPriority;
  bool enabled_ = true;
  bool tracking_ = false;
  MenuItem* selectedItem_ = nullptr;  // retained while pressed
  MenuItem* focusedItem_ = nullptr;   // children, cleared when removed
  MenuItem* hoveredItem_ = nullptr;
};

}  // namespace engine
