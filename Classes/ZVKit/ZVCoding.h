// An object that can be stored: it writes its fields into a keyed coder and reads them back.
#pragma once
#include "base/RefObject.h"

namespace zorviks {

class ZVCoder;

class ZVCoding : public engine::RefObject {
 public:
  virtual void encodeWithCoder(ZVCoder* coder) = 0;
  // Each field falls back to its own default when its key is missing.
  virtual void initWithCoder(ZVCoder* coder) = 0;
};

}  // namespace zorviks
