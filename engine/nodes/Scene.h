// The root of what the director shows; its size is the design size.
#pragma once
#include "nodes/Node.h"

namespace engine {

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
};

}  // namespace engine
