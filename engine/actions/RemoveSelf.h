// Removes the node from its parent with cleanup (which also stops this action).
#pragma once
#include "actions/ActionInstant.h"

namespace engine {

class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create();
  bool init() { return true; }

 protected:
  void execute() override;
};

}  // namespace engine
