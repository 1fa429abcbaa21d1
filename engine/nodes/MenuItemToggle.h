// A menu item that cycles through several items, showing one at a time; activation moves to the next.
#pragma once
#include <vector>

#include "nodes/MenuItem.h"

namespace engine {

class MenuItemToggle : public MenuItem {
 public:
  // Null items are skipped.
  static MenuItemToggle* createWithItems(const std::vector<MenuItem*>& items, Callback callback = nullptr);
  // Null items (such as a trailing nullptr) are skipped.
  template <typename... Items>
  static MenuItemToggle* createWithCallback(Callback callback, Items... items) {
    return createWithItems(std::vector<MenuItem*>{static_cast<MenuItem*>(items)...}, std::move(callback));
  }
  ~MenuItemToggle() override;
  bool initWithItems(const std::vector<MenuItem*>& items, Callback callback);

  void addSubItem(MenuItem* item);
  const std::vector<MenuItem*>& getSubItems() const { return items_; }
  // Out-of-range indexes are ignored.
  void setSelectedIndex(unsigned int index);
  unsigned int getSelectedIndex() const { return selectedIndex_; }
  MenuItem* getSelectedItem() const;

  void activate() override;
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;
  // The shown sub-item's picture.
  Sprite* highlightShape() const override;

 private:
  std::vector<MenuItem*> items_;  // retained
  unsigned int selectedIndex_ = 0;
  bool hasShown_ = false;
};

}  // namespace engine
