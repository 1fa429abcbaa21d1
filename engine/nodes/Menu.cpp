// Menu touch handling: select on press, follow the finger, activate on release over the item.
#include "nodes/Menu.h"

#include "base/RefArray.h"
#include "core/Director.h"
#include "core/Touch.h"
#include "nodes/MenuItem.h"

namespace engine {

Menu* Menu::create() { return createWithItems({}); }

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
  Menu* menu = new Menu();
  if (menu->initWithItems(items)) return static_cast<Menu*>(menu->autorelease());
  delete menu;
  return nullptr;
}

Menu* Menu::createWithArray(RefArray* items) {
  std::vector<MenuItem*> list;
  if (items)
    for (size_t i = 0; i < items->count(); ++i) list.push_back(dynamic_cast<MenuItem*>(items->objectAtIndex(i)));
  return createWithItems(list);
}

Menu* Menu::createWithItem(MenuItem* item) { return createWithItems({item}); }

Menu::~Menu() { releaseAndClear(selectedItem_); }

bool Menu::init() { return initWithItems({}); }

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
  setTouchEnabled(true);
  return true;
}

void Menu::setHandlerPriority(int priority) {
  if (priority_ == priority) return;
  priority_ = priority;
  if (isRunning() && isTouchEnabled()) Director::shared().getTouchDispatcher()->setPriority(this, priority);
}

void Menu::registerWithTouchDispatcher() {
  Director::shared().getTouchDispatcher()->addTargetedDelegate(this, priority_, true);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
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
  // Topmost first: the last child in draw order wins.
  for (size_t i = children_.size(); i-- > 0;) {
    MenuItem* item = dynamic_cast<MenuItem*>(children_[i]);
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    const Point local = item->convertToNodeSpace(touch->getLocation());
    const Size& size = item->getContentSize();
    if (Rect(0, 0, size.width, size.height).containsPoint(local)) return item;
  }
  return nullptr;
}

void Menu::setSelected(MenuItem* item) { assignRetained(selectedItem_, item); }

bool Menu::touchBegan(Touch* touch) {
  if (tracking_ || !enabled_ || !isRunning() || !touch) return false;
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
  MenuItem* item = enabled_ ? itemForTouch(touch) : nullptr;
  if (item == selectedItem_) return;
  if (selectedItem_) selectedItem_->unselected();
  setSelected(item);
  if (selectedItem_) selectedItem_->selected();
}

void Menu::touchEnded(Touch*) {
  if (!tracking_) return;
  tracking_ = false;
  MenuItem* item = selectedItem_;
  if (!item) return;
  selectedItem_ = nullptr;  // our reference now belongs to `item` until the end of this call
  retain();  // the call-back may remove the menu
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
  if (child && child == selectedItem_) releaseAndClear(selectedItem_);
  Layer::removeChild(child, cleanup);
}

}  // namespace engine
