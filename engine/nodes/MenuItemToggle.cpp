// Toggle item: the current sub-item is its only child.
#include "nodes/MenuItemToggle.h"

namespace engine {

namespace {
// Cycles through a list of sub-items, with the current one attached as a child under a fixed tag.
// setSelectedIndex does each swap, and activate advances the index before running the call-back,
// which therefore sees the new choice. items_ holds a reference to each sub-item, so those out of
// the tree stay alive until the destructor.
constexpr int kCurrentItemTag = 0xC001;
}

MenuItemToggle* MenuItemToggle::createWithItems(const std::vector<MenuItem*>& items, Callback callback) {
  return createInitialised<MenuItemToggle>(&MenuItemToggle::initWithItems, items, std::move(callback));
}

MenuItemToggle::~MenuItemToggle() {
  for (MenuItem* item : items_) item->release();
}

bool MenuItemToggle::initWithItems(const std::vector<MenuItem*>& items, Callback callback) {
  initWithCallback(std::move(callback));
  for (MenuItem* item : items) addSubItem(item);
  // addSubItem has already shown the first item, so this normally returns early.
  if (!items_.empty()) setSelectedIndex(0);
  return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
  if (!item) return;
  item->retain();
  items_.push_back(item);
  if (items_.size() == 1) setSelectedIndex(0);
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
  if (index >= items_.size()) return;
  if (hasShown_ && index == selectedIndex_ && getChildByTag(kCurrentItemTag)) return;
  removeChildByTag(kCurrentItemTag, false);
  selectedIndex_ = index;
  hasShown_ = true;
  MenuItem* item = items_[index];
  if (item->getParent()) item->removeFromParentAndCleanup(false);
  addChild(item, 0, kCurrentItemTag);
  const Size size = item->getContentSize();
  setContentSize(size);
  // The sub-item is placed by its centre, matching the middle anchor MenuItem sets.
  item->setPosition(Point(size.width / 2, size.height / 2));
}

MenuItem* MenuItemToggle::getSelectedItem() const {
  return selectedIndex_ < items_.size() ? items_[selectedIndex_] : nullptr;
}

Sprite* MenuItemToggle::highlightShape() const {
  MenuItem* shown = getSelectedItem();
  return shown ? shown->highlightShape() : nullptr;
}

void MenuItemToggle::activate() {
  // The base class checks this too, but only after the index would have moved.
  if (!isEnabled()) return;
  // The remainder wraps the end: with three items, index 2 goes to 3 % 3 = 0.
  if (!items_.empty()) setSelectedIndex(static_cast<unsigned int>((selectedIndex_ + 1) % items_.size()));
  MenuItem::activate();
}

void MenuItemToggle::selected() {
  MenuItem::selected();
  if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
  MenuItem::unselected();
  if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  // Hidden sub-items are updated too, so each has the right state when its turn comes.
  for (MenuItem* item : items_) item->setEnabled(enabled);
}

}  // namespace engine
