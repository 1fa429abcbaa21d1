// Calls a function with no arguments.
#pragma once
#include <functional>

#include "actions/ActionInstant.h"

namespace engine {

class CallFunc : public ActionInstant {
 public:
  // An empty function is allowed and does nothing.
  static CallFunc* create(std::function<void()> function);
  bool init(std::function<void()> function);

 protected:
  void execute() override;

 private:
  std::function<void()> function_;
};

}  // namespace engine
