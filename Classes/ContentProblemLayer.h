// The scene a host sees instead of the splash when the content is incomplete: the problem, in words.
#pragma once
#include <string>

#include "nodes/Layer.h"

namespace engine {
class Scene;
}

class ContentProblemLayer : public engine::Layer {
 public:
  static engine::Scene* scene(const std::string& message);
  static ContentProblemLayer* create(const std::string& message);
  bool initWithMessage(const std::string& message);
};
