// Scene root node.
#include "nodes/Scene.h"

#include "core/Director.h"

namespace engine {

Scene* Scene::create() {
  return createAutoreleased<Scene>();
}

bool Scene::init() {
  setContentSize(Director::shared().getWinSize());
  return true;
}

}  // namespace engine
