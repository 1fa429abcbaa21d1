// Puts the node at a position.
#include "actions/Place.h"

#include "nodes/Node.h"

namespace engine {

Place* Place::create(const Point& position) { return createAutoreleased<Place>(position); }

bool Place::init(const Point& position) {
  position_ = position;
  return true;
}

void Place::execute() { target_->setPosition(position_); }

}  // namespace engine
