// One finger on the screen: its id and its locations, in design points (y up) and in view pixels.
#pragma once
#include "base/Geometry.h"
#include "base/RefObject.h"

namespace engine {

class Touch : public RefObject {
 public:
  int getId() const { return id_; }
  // Design points, origin bottom-left.
  Point getLocation() const { return location_; }
  Point getPreviousLocation() const { return previous_; }
  Point getStartLocation() const { return start_; }
  // View pixels, origin top-left, y down.
  Point getLocationInView() const { return inView_; }
  Point getDelta() const { return location_ - previous_; }

  // Set by the view as events arrive.
  void setTouchInfo(int id, const Point& inView, const Point& location);

 private:
  int id_ = 0;
  bool startedSet_ = false;
  Point location_, previous_, start_, inView_;
};

}  // namespace engine
