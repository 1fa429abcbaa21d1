// The application object the engine drives: launch, background and foreground.
#pragma once
#include "core/Application.h"

class GameApp : public engine::Application {
 public:
  GameApp() = default;
  ~GameApp() override = default;

  // Profile, design resolution, search paths and frame interval; then the splash scene.
  bool applicationDidFinishLaunching() override;
  // Saves the records before anything is paused.
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};
