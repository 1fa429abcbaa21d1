// A menu item shown by nodes: the normal one, the selected one while pressed, the disabled one when disabled.
#pragma once
#include "nodes/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
 public:
  // selected and disabled may be null (the normal image stands in).
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr, Callback callback = nullptr);
  static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
  bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback);

  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  Node* getNormalImage() const { return normal_; }
  Node* getSelectedImage() const { return selectedImage_; }
  Node* getDisabledImage() const { return disabled_; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;
  // The normal picture, when it is a sprite.
  Sprite* highlightShape() const override;

 private:
  void replaceImage(Node*& slot, Node* image, int tag);
  void updateImagesVisibility();

  Node* normal_ = nullptr;
  Node* selectedImage_ = nullptr;
  Node* disabled_ = nullptr;
};

}  // namespace engine
