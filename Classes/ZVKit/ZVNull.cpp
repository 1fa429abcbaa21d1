// The JSON null value.
#include "ZVNull.h"

namespace zorviks {

ZVNull* ZVNull::create() {
  return engine::autoreleased(new ZVNull());
}

}  // namespace zorviks
