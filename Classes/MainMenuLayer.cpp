// The main menu scene: a dark-blue backdrop until the menu's items exist.
#include "MainMenuLayer.h"

#include "nodes/Scene.h"

using namespace engine;

Scene* MainMenuLayer::scene(bool /*fromGame*/) {
  Scene* scene = Scene::create();
  MainMenuLayer* layer = MainMenuLayer::create();
  if (scene && layer) scene->addChild(layer);
  return scene;
}

MainMenuLayer* MainMenuLayer::create() { return createAutoreleased<MainMenuLayer>(); }

bool MainMenuLayer::init() { return LayerColor::initWithColor(Color4B{16, 32, 80, 255}); }
