// The game's feature alert: the kit's alert dressed with the ZVAdAlert sheet, texts and positions.
#pragma once
#include "ZVAdAlertBase.h"

class FeatureAlertLayer : public zorviks::ZVAdAlertBase {
 public:
  static constexpr int kTag = 2433;

  FeatureAlertLayer();
  static FeatureAlertLayer* create();
  bool init() override;

  engine::Sprite* getBGSprite() override;
  engine::Size getIconSize() override;
  engine::Point getIconPosition() override;
  engine::MenuItem* getInstallMenuItem() override;
  engine::MenuItem* getCloseMenuItem() override;
  engine::Node* getDescriptionNode() override;
  engine::Sprite* getLoadingIconSprite() override;
  int alertTag() override { return kTag; }
  void didDismiss() override;

  void loadResources();
  void unloadResources();

  // "Install and play %s to get %d Magic Fish!" (or its Chinese form) for the unit shown.
  std::string descriptionText() const;

 private:
  engine::Node* buttonPicture(bool pressed);
};
