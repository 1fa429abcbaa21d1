// Calls a function with the node the action runs on.
#pragma once
#include <functional>

#include "actions/ActionInstant.h"

namespace engine {

class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(std::function<void(Node*)> function);
  bool init(std::function<void(Node*)> function);

 protected:
  void execute() override;

 private:
  std::function<void(Node*)> function_;
};

}  // namespace engine
