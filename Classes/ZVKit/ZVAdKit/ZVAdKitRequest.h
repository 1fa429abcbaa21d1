// An HTTP request that carries one object (the unit whose icon it fetches) to its response handler.
#pragma once
#include "services/HttpRequest.h"

namespace zorviks {

class ZVAdKitRequest : public engine::HttpRequest {
 public:
  ~ZVAdKitRequest() override;
  static ZVAdKitRequest* create();

  void setUserObject(engine::RefObject* object);
  engine::RefObject* getUserObject() const { return userObject_; }

 private:
  engine::RefObject* userObject_ = nullptr;
};

}  // namespace zorviks
