// The magic-star panel: slides down from the top, offers the five kinds of cat for one fish each,
// and hands the next touch outside it to its delegate; also leads to the store or free fish.
#pragma once
#include "StarData.h"
#include "base/Geometry.h"
#include "nodes/Layer.h"

namespace engine {
class Menu;
class MenuItem;
class RefObject;
}  // namespace engine
class MagicFishLabel;
class MagicStarLayerDelegate;
class StarLayer;

class MagicStarLayer : public engine::Layer {
 public:
  static constexpr int kZOrder = 100;
  static constexpr int kTouchPriority = -256;
  static constexpr int kMenuTouchPriority = -257;
  static constexpr int kTagSelectedFrame = 100;
  // Menu children besides the colour buttons (tags 1 to 5).
  static constexpr int kTagShop = 10;
  static constexpr int kTagFreeFish = 11;
  static constexpr int kTagClose = 12;
  static constexpr float kSlideTime = 0.3f;

  static MagicStarLayer* create();
  ~MagicStarLayer() override;
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void registerWithTouchDispatcher() override;
  bool touchBegan(engine::Touch* touch) override;

  // Slides in from just above the screen so that the bottom-left corner ends at position (again
  // from the top when called on a shown panel). A panel being dismissed keeps leaving instead.
  void showInNode(engine::Node* node, const engine::Point& position);
  // Slides out from where it is, reports to the delegate and removes itself; only the first call acts.
  void dismiss();
  void updateMagicNumber();

  MagicStarLayerDelegate* getDelegate() const { return delegate_; }
  void setDelegate(MagicStarLayerDelegate* delegate) { delegate_ = delegate; }

  void magicStarSelected(engine::RefObject* item);
  void closeAction(engine::RefObject* item);
  void fishStoreAction(engine::RefObject* item);
  void freeFishAction(engine::RefObject* item);
  void didShow();
  void didDismiss();
  void didGetMagicFish(engine::RefObject* object);

  // The scene's side of a touch on the board: the cell under location (world coordinates, truncated
  // towards zero) gets the kind for one fish. False, with nothing charged, for an empty cell, a
  // point off the board or a player without fish.
  static bool replaceStarWithTouch(StarLayer* starLayer, const engine::Point& location, StarValue value);

  bool getIsShowing() const { return isShowing_; }
  bool getIsDismissing() const { return isDismissing_; }
  engine::MenuItem* getSelectedItem() const { return selectedItem_; }
  MagicFishLabel* getMagicFishLabel() const { return magicFishLabel_; }
  engine::Menu* getMenu() const { return menu_; }

 private:
  void clearSelection();
  void slideOut();

  bool isShowing_ = false;
  bool isDismissing_ = false;
  MagicStarLayerDelegate* delegate_ = nullptr;
  engine::MenuItem* selectedItem_ = nullptr;  // a child of the menu; not retained
  MagicFishLabel* magicFishLabel_ = nullptr;
  engine::Menu* menu_ = nullptr;
};
