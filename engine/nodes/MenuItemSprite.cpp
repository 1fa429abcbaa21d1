// Image menu item: which of its images is visible follows the item's state.
#include "nodes/MenuItemSprite.h"

#include "nodes/Sprite.h"

namespace engine {

namespace {
// Shows a menu item through up to three child nodes, of which at most one is visible. The image
// setters go through replaceImage to swap a child, and the state setters let MenuItem store the
// new state first. Both then call updateImagesVisibility, which works out the visible node afresh
// from the stored state, so the order of changes doesn't matter.
constexpr int kNormalTag = 0x1001, kSelectedTag = 0x1002, kDisabledTag = 0x1003;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
  return createInitialised<MenuItemSprite>(&MenuItemSprite::initWithNormalSprite, normal, selected, disabled,
                                           std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
  return create(normal, selected, nullptr, std::move(callback));
}

Sprite* MenuItemSprite::highlightShape() const {
  // A missing normal image or one that is not a sprite gives null, which makes the highlight a
  // box.
  return dynamic_cast<Sprite*>(normal_);
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback) {
  initWithCallback(std::move(callback));
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  return true;
}

// The images are children (drawn and cascaded through the item); the item's size is the normal image's.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
  // Without this return, setting the same image again would detach it and then remove it as the
  // old one.
  if (slot == image) return;
  if (image && image->getParent()) image->removeFromParentAndCleanup(false);
  if (slot) removeChild(slot, true);
  slot = image;
  if (image) {
    addChild(image, 0, tag);
    // With a zero anchor at the origin, the image's lower left corner meets the item's, so the
    // normal image covers the touch area exactly.
    image->setAnchorPoint(Point(0, 0));
    image->setPosition(Point(0, 0));
  }
}

void MenuItemSprite::setNormalImage(Node* image) {
  replaceImage(normal_, image, kNormalTag);
  // Clearing the normal image keeps the last size.
  if (normal_) setContentSize(normal_->getContentSize());
  updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
  replaceImage(selectedImage_, image, kSelectedTag);
  updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
  replaceImage(disabled_, image, kDisabledTag);
  updateImagesVisibility();
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  updateImagesVisibility();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
  Node* shown = normal_;
  // Disabled wins over selected: an item that is both, with no disabled image, shows the normal
  // one and not the selected one.
  if (!isEnabled()) {
    if (disabled_) shown = disabled_;
  } else if (isSelected() && selectedImage_) {
    shown = selectedImage_;
  }
  for (Node* image : {normal_, selectedImage_, disabled_})
    if (image) image->setVisible(image == shown);
}

}  // namespace engine
