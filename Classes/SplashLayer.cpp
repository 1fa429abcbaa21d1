// The splash scene: one centred picture, a 0.5 s delay, then the hand-over to the main menu.
#include "SplashLayer.h"

#include "HostBridge.h"
#include "MainMenuLayer.h"
#include "ZVAdKitHelper.h"
#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "core/Director.h"
#include "nodes/Scene.h"
#include "nodes/Sprite.h"

using namespace engine;

Scene* SplashLayer::scene() {
  Scene* scene = Scene::create();
  SplashLayer* layer = SplashLayer::create();
  if (scene && layer) scene->addChild(layer);
  return scene;
}

SplashLayer* SplashLayer::create() {
  return createAutoreleased<SplashLayer>();
}

bool SplashLayer::init() {
  if (!Layer::init()) return false;
  Size win = Director::shared().getWinSize();
  // A missing picture gives an empty sprite (logged by the texture cache); the splash still moves on.
  if (Sprite* picture = Sprite::create("Splash/Splash.jpg")) {
    picture->setAnchorPoint(Point(0.5f, 0.5f));
    picture->setPosition(Point(win.width / 2, win.height / 2));
    addChild(picture);
  }
  return true;
}

void SplashLayer::onEnter() {
  Layer::onEnter();
  runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([this] { enterGame(); })}));
}

void SplashLayer::enterGame() {
  setupThirdSDK();
  ZVJniRequestLocalizedPrice();
  zorviks::ZVAdKitHelper::sharedAdKitHelper()->prepareFeatureGames();
  zorviks::ZVAdKitHelper::checkReward();
  Director::shared().replaceScene(MainMenuLayer::scene(false));
}
