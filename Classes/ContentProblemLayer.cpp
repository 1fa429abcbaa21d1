// A dark screen with the content problem wrapped in the middle; labels fall back to system fonts.
#include "ContentProblemLayer.h"

#include "core/Director.h"
#include "nodes/Label.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"

using namespace engine;

Scene* ContentProblemLayer::scene(const std::string& message) {
  Scene* scene = Scene::create();
  // If the layer cannot be created, the scene is still returned, just without the message.
  if (ContentProblemLayer* layer = ContentProblemLayer::create(message)) scene->addChild(layer);
  return scene;
}

ContentProblemLayer* ContentProblemLayer::create(const std::string& message) {
  return createInitialised<ContentProblemLayer>(&ContentProblemLayer::initWithMessage, message);
}

bool ContentProblemLayer::initWithMessage(const std::string& message) {
  if (!Layer::init()) return false;
  const Size win = Director::shared().getWinSize();
  if (LayerColor* shade = LayerColor::create(Color4B(20, 22, 40, 255))) addChild(shade, 0);
  // Font size and wrap width follow the window's width: at 480 wide the text is size 20 and wraps
  // at 408.
  Label* text = Label::create("Fizzlet cannot start: " + message, "Arial", win.width / 24, Size(win.width * 0.85f, 0),
                              TextHAlignment::Center);
  // A label that could not be made does not fail the layer; the dark shade is then shown alone.
  if (text) {
    text->setPosition(Point(win.width / 2, win.height / 2));
    addChild(text, 1);
  }
  return true;
}
