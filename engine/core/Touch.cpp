// A finger's locations: the first report sets the start, later ones move the previous location along.
#include "core/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, const Point& inView, const Point& location) {
  id_ = id;
  previous_ = startedSet_ ? location_ : location;
  if (!startedSet_) {
    start_ = location;
    startedSet_ = true;
  }
  inView_ = inView;
  location_ = location;
}

}  // namespace engine
