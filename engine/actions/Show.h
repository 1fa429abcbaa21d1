// Makes the node visible.
#pragma once
#include "actions/ActionInstant.h"

namespace engine {

class Show : public ActionInstant {
 public:
  static Show* create();
  bool init() { return true; }

 protected:
  void execute() override;
};

}  // namespace engine
