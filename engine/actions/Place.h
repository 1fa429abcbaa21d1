// Puts the node at a position.
#pragma once
#include "actions/ActionInstant.h"
#include "base/Geometry.h"

namespace engine {

class Place : public ActionInstant {
 public:
  static Place* create(const Point& position);
  bool init(const Point& position);

 protected:
  void execute() override;

 private:
  Point position_;
};

}  // namespace engine
