// Makes the node invisible.
#pragma once
#include "actions/ActionInstant.h"

namespace engine {

class Hide : public ActionInstant {
 public:
  static Hide* create();
  bool init() { return true; }

 protected:
  void execute() override;
};

}  // namespace engine
