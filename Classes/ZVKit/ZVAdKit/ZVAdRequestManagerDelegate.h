// What the feature-list download reports: the units, or why it failed.
#pragma once

namespace engine {
class RefArray;
}

namespace zorviks {

class ZVAdRequestManagerDelegate {
 public:
  virtual ~ZVAdRequestManagerDelegate();
  virtual void didLoadFeatureListFailed(const char* error) = 0;
  virtual void didLoadFeatureList(engine::RefArray* units) = 0;
  virtual void didLoadWallListFailed(const char* error) = 0;
  virtual void didLoadWallList(engine::RefArray* units) = 0;
};

}  // namespace zorviks
