// The kit's modal alert for one featured game: shadow, panel, menu, icon (cached or downloaded),
// show and dismiss animations, and touch blocking. Subclasses supply the pictures and texts.
#pragma once
#include <cstddef>

#include "base/Geometry.h"
#include "nodes/Layer.h"

namespace engine {
class HttpClient;
class LayerColor;
class Menu;
class MenuItem;
class Sprite;
struct HttpResponse;
}  // namespace engine

namespace zorviks {

class ZVAdUnit;

typedef int ZVAdAlertAnimation;

class ZVAdAlertBase : public engine::Layer {
 public:
  // A downloaded icon larger than this a side is refused before it is decoded.
  static constexpr int kMaxIconSide = 1024;
  static constexpr size_t kMaxIconBytes = 1u << 20;

  ~ZVAdAlertBase() override;
  bool init() override;

  virtual void showInNode(engine::Node* node);
  virtual void dismiss();
  virtual engine::Sprite* getBGSprite() = 0;
  virtual engine::Size getIconSize() = 0;
  virtual engine::Point getIconPosition() = 0;
  virtual engine::MenuItem* getInstallMenuItem() = 0;
  virtual engine::MenuItem* getCloseMenuItem() = 0;
  virtual engine::Node* getDescriptionNode() = 0;
  virtual engine::Sprite* getLoadingIconSprite() { return nullptr; }
  virtual int alertTouchPriority() { return -2147483647; }
  virtual int alertZorder() { return 2147483647; }
  virtual int alertTag() { return 0; }
  virtual float alertShadowOpacity() { return 0.7f; }
  virtual void closeAction(engine::RefObject* sender);
  virtual void installAction(engine::RefObject* sender);
  virtual void didDismiss();
  virtual void didShow() { showing_ = false; }

  void setDisplayAnimation(ZVAdAlertAnimation animation) { displayAnimation_ = animation; }
  ZVAdAlertAnimation getDisplayAnimation() const { return displayAnimation_; }
  void reload(ZVAdUnit* unit);
  void didLoadIcon(engine::HttpClient* client, engine::HttpResponse* response);

  bool touchBegan(engine::Touch* touch) override;

  ZVAdUnit* getUnit() const { return unit_; }
  engine::LayerColor* getShadow() const { return shadow_; }
  engine::Sprite* getBackground() const { return background_; }
  engine::Menu* getMenu() const { return menu_; }
  engine::MenuItem* getInstallItem() const { return installItem_; }
  engine::Node* getDescription() const { return description_; }
  engine::Sprite* getLoadingIcon() const { return loadingIcon_; }
  engine::Sprite* getIcon() const { return icon_; }
  bool isShowing() const { return showing_; }
  bool isDismissing() const { return dismissing_; }
  int getInstallChosen() const { return installChosen_; }

  // Width and height from a PNG or JPEG header without decoding; false for anything else.
  static bool peekImageSize(const unsigned char* data, size_t length, int* width, int* height);

 private:
  void placeIcon(engine::Sprite* icon);
  void removeIcons();

  engine::LayerColor* shadow_ = nullptr;
  engine::Sprite* background_ = nullptr;
  engine::Menu* menu_ = nullptr;
  ZVAdUnit* unit_ = nullptr;
  engine::MenuItem* installItem_ = nullptr;
  engine::Node* description_ = nullptr;
  engine::Sprite* loadingIcon_ = nullptr;
  engine::Sprite* icon_ = nullptr;
  bool showing_ = false;
  bool dismissing_ = false;
  ZVAdAlertAnimation displayAnimation_ = 2;
  int installChosen_ = 0;
};

}  // namespace zorviks
