// The main menu (a plain dark-blue layer for now).
#pragma once
#include "nodes/LayerColor.h"

namespace engine {
class Scene;
}

class MainMenuLayer : public engine::LayerColor {
 public:
  static engine::Scene* scene(bool fromGame);
  static MainMenuLayer* create();
  bool init() override;
};
