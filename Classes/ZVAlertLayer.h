// The modal dialog: dimmed shadow, picture, message, and cancel and done (a question) or done alone (a
// notice); fades in and out.
#pragma once
#include <string>

#include "nodes/Layer.h"

namespace engine {
class Label;
class LayerColor;
class Menu;
class MenuItemSprite;
class RefObject;
class Sprite;
class Touch;
}  // namespace engine
class ZVAlertLayerDelegate;

class ZVAlertLayer : public engine::Layer {
 public:
  static constexpr int kDefaultTag = 2333;
  static constexpr int kZOrder = 300;
  static constexpr int kTouchPriority = -300;
  static constexpr int kMenuTouchPriority = -301;
  static constexpr float kFadeDuration = 0.5f;
  static constexpr int kCancelIndex = 0;
  static constexpr int kDoneIndex = 1;
  static constexpr const char* kSheet = "MainMenu/Alert.plist";

  // message is UTF-8. Uses the menu's sheet when it is loaded, else loads the dialog's own (kSheet).
  static ZVAlertLayer* create(const std::string& message);
  // A notice that asks nothing: the done button ("OK") alone, in the middle; it reports index 1.
  static ZVAlertLayer* createNotice(const std::string& message);
  bool initWithMessage(const std::string& message, bool withCancel = true);

  // Not owned.
  void setDelegate(ZVAlertLayerDelegate* delegate) { delegate_ = delegate; }
  ZVAlertLayerDelegate* getDelegate() const { return delegate_; }
  // Whether a touch outside the dialog picture dismisses it.
  void setCanTouchToDismiss(bool can) { canTouchToDismiss_ = can; }
  bool getCanTouchToDismiss() const { return canTouchToDismiss_; }

  // Adds the dialog to node (z 300, the tag) unless it already has a parent, and fades it in.
  // Ignored while a fade runs.
  void showInNode(engine::Node* node) { showInNode(node, kDefaultTag); }
  void showInNode(engine::Node* node, int tag);
  // Fades out and removes the dialog; ignored while a fade runs.
  void dismiss();
  bool getIsShow() const { return isShow_; }
  bool getIsDismiss() const { return isDismiss_; }

  // Internal call-backs.
  void buttonAction(engine::RefObject* item);
  void didShow();
  void didDismiss();

  // A swallowing targeted handler at −300 (its menu, at −301, sees touches first).
  void registerWithTouchDispatcher() override;
  bool touchBegan(engine::Touch* touch) override;

  engine::LayerColor* getShadow() const { return shadow_; }
  engine::Sprite* getBackground() const { return background_; }
  engine::Menu* getMenu() const { return menu_; }
  engine::Label* getMessageLabel() const { return messageLabel_; }
  // Null for a notice.
  engine::MenuItemSprite* getCancelItem() const { return cancelItem_; }
  engine::MenuItemSprite* getDoneItem() const { return doneItem_; }

 private:
  void fadeAll(uint8_t shadowOpacity, uint8_t opacity);

  ZVAlertLayerDelegate* delegate_ = nullptr;
  bool isDismiss_ = false;
  bool isShow_ = false;
  bool canTouchToDismiss_ = true;
  // Children of the dialog, owned by the node tree.
  engine::LayerColor* shadow_ = nullptr;
  engine::Sprite* background_ = nullptr;
  engine::Menu* menu_ = nullptr;
  engine::Label* messageLabel_ = nullptr;
  engine::MenuItemSprite* cancelItem_ = nullptr;
  engine::MenuItemSprite* doneItem_ = nullptr;
};
