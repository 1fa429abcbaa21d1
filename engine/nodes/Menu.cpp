// Menu touch handling: select on press, follow the finger, activate on release over the item.
#include "nodes/Menu.h"

#include <algorithm>
#include <cmath>

#include "base/RefArray.h"
#include "core/Director.h"
#include "core/Touch.h"
#include "nodes/MenuItem.h"

namespace engine {

// Lays out menu items and turns one touch at a time into a press on one of them. A press starts in
// touchBegan, moves between items in touchMoved and ends in touchEnded or touchCancelled, with
// tracking_ marking that a touch is held and selectedItem_ holding a reference to the lit item.
// Touch and hover share the hit test in itemAt. Focus moves separately over the sorted list from
// focusableItems, and the focused and hovered pointers are not retained, so removing children has
// to clear them.
Menu* Menu::create() {
  return createWithItems({});
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
  return createInitialised<Menu>(&Menu::initWithItems, items);
}

Menu* Menu::createWithArray(RefArray* items) {
  std::vector<MenuItem*> list;
  // Objects that are not menu items become null in the cast, and initWithItems skips them. A null
  // array gives an empty menu.
  if (items)
    for (size_t i = 0; i < items->count(); ++i) list.push_back(dynamic_cast<MenuItem*>(items->objectAtIndex(i)));
  return createWithItems(list);
}

Menu* Menu::createWithItem(MenuItem* item) {
  return createWithItems({item});
}

Menu::~Menu() {
  releaseAndClear(selectedItem_);
}

bool Menu::init() {
  return initWithItems({});
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
  Layer::init();
  const Size win = Director::shared().getWinSize();
  // The menu's origin is the centre of the screen; item positions are relative to it.
  ignoreAnchorPointForPosition(true);
  setAnchorPoint(Point(0.5f, 0.5f));
  setContentSize(win);
  setPosition(Point(win.width / 2, win.height / 2));
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
  int z = 0;
  for (MenuItem* item : items)
    if (item) addChild(item, z++);
  // On a menu that is not yet running this only sets the flag; Layer::onEnter then calls the
  // override of registerWithTouchDispatcher below.
  setTouchEnabled(true);
  return true;
}

void Menu::setHandlerPriority(int priority) {
  if (priority_ == priority) return;
  priority_ = priority;
  // A menu that is not registered needs no call, since registering reads priority_.
  if (isRunning() && isTouchEnabled()) Director::shared().getTouchDispatcher()->setPriority(this, priority);
}

void Menu::registerWithTouchDispatcher() {
  // The menu's own priority_ is used here, so the touch mode, touch priority and swallow flag
  // stored in Layer have no effect on a menu.
  Director::shared().getTouchDispatcher()->addTargetedDelegate(this, priority_, true);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
  // Starting at minus one padding cancels the extra one the loop adds. Heights 40 and 20 with
  // padding 5 give 65, so y starts at 32.5 and the centres land at 12.5 and -22.5. The positions
  // are centres, which suits the middle anchor that MenuItem sets.
  float height = -padding;
  for (Node* child : children_) height += child->getContentSize().height * child->getScaleY() + padding;
  float y = height / 2;
  for (Node* child : children_) {
    const float h = child->getContentSize().height * child->getScaleY();
    child->setPosition(Point(0, y - h / 2));
    y -= h + padding;
  }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
  float width = -padding;
  for (Node* child : children_) width += child->getContentSize().width * child->getScaleX() + padding;
  float x = -width / 2;
  for (Node* child : children_) {
    const float w = child->getContentSize().width * child->getScaleX();
    child->setPosition(Point(x + w / 2, 0));
    x += w + padding;
  }
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
  return touch ? itemAt(touch->getLocation()) : nullptr;
}

MenuItem* Menu::itemAt(const Point& world) const {
  // Topmost first: the last child in draw order wins.
  for (size_t i = children_.size(); i-- > 0;) {
    MenuItem* item = dynamic_cast<MenuItem*>(children_[i]);
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    // Testing in the item's own space keeps the hit area right when the item is scaled or rotated.
    const Point local = item->convertToNodeSpace(world);
    const Size& size = item->getContentSize();
    if (Rect(0, 0, size.width, size.height).containsPoint(local)) return item;
  }
  return nullptr;
}

namespace {

// An item's centre in world space: where a press touches it.
Point centreOf(const MenuItem* item) {
  const Size& size = item->getContentSize();
  return item->convertToWorldSpace(Point(size.width / 2, size.height / 2));
}

}  // namespace

std::vector<MenuItem*> Menu::focusableItems() const {
  std::vector<MenuItem*> items;
  for (Node* child : children_) {
    MenuItem* item = dynamic_cast<MenuItem*>(child);
    if (item && item->isVisible() && item->isEnabled()) items.push_back(item);
  }
  // Reading order: rows from the top, each from the left. Buttons of one row rarely line up exactly, so
  // an item within a row's tolerance of the row's first (highest) item joins that row.
  constexpr float kRowTolerance = 20;
  // Sorting by height and then by row takes two passes, because a comparison with a tolerance
  // built in would not be a consistent order, which the sort requires.
  std::stable_sort(items.begin(), items.end(),
                   [](const MenuItem* a, const MenuItem* b) { return centreOf(a).y > centreOf(b).y; });
  for (size_t start = 0; start < items.size();) {
    size_t end = start + 1;
    // The row is measured from its highest item, not from the previous one, so it can't creep
    // downwards. Centres at 300, 285 and 270 give a row of the first two; 270 is 30 below the top
    // and starts the next.
    const float top = centreOf(items[start]).y;
    while (end < items.size() && top - centreOf(items[end]).y <= kRowTolerance) ++end;
    std::stable_sort(items.begin() + static_cast<long>(start), items.begin() + static_cast<long>(end),
                     [](const MenuItem* a, const MenuItem* b) { return centreOf(a).x < centreOf(b).x; });
    start = end;
  }
  return items;
}

void Menu::focusItem(MenuItem* item) {
  if (item == focusedItem_) return;
  if (focusedItem_) focusedItem_->setFocused(false);
  focusedItem_ = item;
  if (focusedItem_) focusedItem_->setFocused(true);
}

bool Menu::moveFocus(NavigationKey key) {
  const std::vector<MenuItem*> items = focusableItems();
  if (items.empty()) return false;
  // A focused item that has since been hidden or disabled is not in the list, so it counts as no
  // focus.
  const auto current = std::find(items.begin(), items.end(), focusedItem_);
  const bool forward = key == NavigationKey::Next || key == NavigationKey::Down || key == NavigationKey::Right;
  if (current == items.end()) {
    focusItem(forward ? items.front() : items.back());
    return true;
  }
  if (key == NavigationKey::Next || key == NavigationKey::Previous) {
    if (key == NavigationKey::Next && current + 1 == items.end()) return false;
    if (key == NavigationKey::Previous && current == items.begin()) return false;
    focusItem(key == NavigationKey::Next ? *(current + 1) : *(current - 1));
    return true;
  }
  if (key == NavigationKey::Activate) return false;
  // The nearest item whose centre lies that way; sideways distance counts double, so a row beats a diagonal.
  const Point from = centreOf(*current);
  const float dx = key == NavigationKey::Left ? -1.f : key == NavigationKey::Right ? 1.f : 0.f;
  const float dy = key == NavigationKey::Down ? -1.f : key == NavigationKey::Up ? 1.f : 0.f;
  MenuItem* best = nullptr;
  float bestScore = 0;
  for (MenuItem* item : items) {
    if (item == *current) continue;
    const Point to = centreOf(item);
    const float along = (to.x - from.x) * dx + (to.y - from.y) * dy;
    // Items level with the current one or behind it are left out, with one unit of slack for
    // rounding.
    if (along <= 1) continue;
    const float across = std::fabs((to.x - from.x) * dy) + std::fabs((to.y - from.y) * dx);
    // Going right from (0, 0), an item at (100, 0) scores 100, while one at (60, 40) scores 60 + 2
    // * 40 = 140 and loses though it is nearer.
    const float score = along + 2 * across;
    if (!best || score < bestScore) {
      best = item;
      bestScore = score;
    }
  }
  if (!best) return false;
  focusItem(best);
  return true;
}

void Menu::hoverAt(const Point& world) {
  MenuItem* item = itemAt(world);
  if (item == hoveredItem_) return;
  if (hoveredItem_) hoveredItem_->setHovered(false);
  hoveredItem_ = item;
  if (hoveredItem_) hoveredItem_->setHovered(true);
}

void Menu::setSelected(MenuItem* item) {
  assignRetained(selectedItem_, item);
}

bool Menu::touchBegan(Touch* touch) {
  // While one touch is held, a second is refused, so selectedItem_ belongs to a single finger.
  if (tracking_ || !enabled_ || !isRunning() || !touch) return false;
  // itemAt checks only the item's own visibility, so a hidden menu or ancestor has to be ruled out
  // here.
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  MenuItem* item = itemForTouch(touch);
  if (!item) return false;
  setSelected(item);
  item->selected();
  tracking_ = true;
  return true;
}

void Menu::touchMoved(Touch* touch) {
  if (!tracking_) return;
  // Off all items, or with the menu disabled, this is null: the light goes out but tracking goes
  // on, so sliding back lights an item again.
  MenuItem* item = enabled_ ? itemForTouch(touch) : nullptr;
  if (item == selectedItem_) return;
  if (selectedItem_) selectedItem_->unselected();
  setSelected(item);
  if (selectedItem_) selectedItem_->selected();
}

void Menu::touchEnded(Touch*) {
  if (!tracking_) return;
  // State is cleared before the call-back runs, so an onExit or removeChild it causes finds no
  // press to undo and can't release the item a second time.
  tracking_ = false;
  MenuItem* item = selectedItem_;
  if (!item) return;
  selectedItem_ = nullptr;  // our reference now belongs to `item` until the end of this call
  retain();                 // the call-back may remove the menu
  item->unselected();
  if (enabled_) item->activate();
  item->release();
  release();
}

void Menu::touchCancelled(Touch*) {
  if (!tracking_) return;
  tracking_ = false;
  if (selectedItem_) selectedItem_->unselected();
  releaseAndClear(selectedItem_);
}

void Menu::onExit() {
  if (tracking_) {
    if (selectedItem_) selectedItem_->unselected();
    releaseAndClear(selectedItem_);
    tracking_ = false;
  }
  Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
  // The pointers are dropped before the base call, which may destroy the child. tracking_ stays
  // set, so the held touch can still slide to another item.
  if (child && child == selectedItem_) releaseAndClear(selectedItem_);
  if (child && child == focusedItem_) focusedItem_ = nullptr;
  if (child && child == hoveredItem_) hoveredItem_ = nullptr;
  Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
  releaseAndClear(selectedItem_);
  tracking_ = false;
  focusedItem_ = nullptr;
  hoveredItem_ = nullptr;
  Layer::removeAllChildrenWithCleanup(cleanup);
}

}  // namespace engine
