// The JSON null value.
#pragma once
#include "base/RefObject.h"

namespace zorviks {

class ZVNull : public engine::RefObject {
 public:
  static ZVNull* create();
};

}  // namespace zorviks
