// The splash picture shown for half a second before the main menu.
#pragma once
#include "nodes/Layer.h"

namespace engine {
class Scene;
}

class SplashLayer : public engine::Layer {
 public:
  static engine::Scene* scene();
  static SplashLayer* create();

  bool init() override;
  void onEnter() override;
  // End of the delay: the host's services, the price request, then the main menu.
  void enterGame();
};
