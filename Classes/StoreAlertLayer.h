// The store prompt: a modal panel listing the catalogue with buy buttons, a close button and, on
// every channel but Google Play, the free-fish button; springs open and shrinks away.
#pragma once
#include "nodes/Layer.h"

namespace engine {
class LayerColor;
class Menu;
class RefArray;
class RefObject;
class Sprite;
}  // namespace engine

class StoreAlertLayer : public engine::Layer {
 public:
  static constexpr int kTag = 1000;
  static constexpr int kZOrder = 1000;
  static constexpr int kTouchPriority = -1000;
  static constexpr int kMenuTouchPriority = -1001;
  // Children of the background's menu, for finding the buttons.
  static constexpr int kTagClose = 1;
  static constexpr int kTagFree = 2;
  static constexpr int kTagFirstBuy = 10;

  // The catalogue of IAPHelper, laid out for the host's channel; null when building fails.
  static StoreAlertLayer* create();
  // The same with a given catalogue (the channel is still the host's).
  static StoreAlertLayer* createWithProducts(engine::RefArray* products);
  ~StoreAlertLayer() override;
  bool initWithProducts(engine::RefArray* products);

  // Adds the prompt to node at z 1000 with tag 1000 and opens it; ignored while opening or closing.
  void showInNode(engine::Node* node);
  // Closes and removes it; ignored while opening or closing.
  void dismiss();
  // The back key's rule for a scene: dismisses the node's open prompt; true when one was there
  // (the key is then used up even if the prompt was still opening).
  static bool dismissInNode(engine::Node* node);

  void closeAction(engine::RefObject* sender);
  void storeAction(engine::RefObject* sender);
  void freeAction(engine::RefObject* sender);
  void didShow();
  void didDismiss();

  static void loadResources();
  static void unloadResources();

  bool touchBegan(engine::Touch* touch) override;

  engine::LayerColor* getShadow() const { return shadow_; }
  engine::Sprite* getBackground() const { return background_; }
  engine::Menu* getMenu() const { return menu_; }
  bool getIsShow() const { return isShow_; }
  bool getIsDismiss() const { return isDismiss_; }

 private:
  engine::LayerColor* shadow_ = nullptr;
  engine::Sprite* background_ = nullptr;
  engine::Menu* menu_ = nullptr;
  bool isShow_ = false;
  bool isDismiss_ = false;
};
