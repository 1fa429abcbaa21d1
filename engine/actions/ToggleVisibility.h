// Flips the node's visibility.
#pragma once
#include "actions/ActionInstant.h"

namespace engine {

class ToggleVisibility : public ActionInstant {
 public:
  static ToggleVisibility* create();
  bool init() { return true; }

 protected:
  void execute() override;
};

}  // namespace engine
