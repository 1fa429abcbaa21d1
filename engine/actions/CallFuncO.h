// Calls a function with an object that the action keeps retained until it is destroyed.
#pragma once
#include <functional>

#include "actions/ActionInstant.h"

namespace engine {

class CallFuncO : public ActionInstant {
 public:
  ~CallFuncO() override;
  // The object may be null; it is passed as it is.
  static CallFuncO* create(std::function<void(RefObject*)> function, RefObject* object);
  bool init(std::function<void(RefObject*)> function, RefObject* object);

  RefObject* getObject() const { return object_; }

 protected:
  void execute() override;

 private:
  std::function<void(RefObject*)> function_;
  RefObject* object_ = nullptr;
};

}  // namespace engine
