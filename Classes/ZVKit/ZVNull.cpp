// The JSON null value.
#include "ZVNull.h"

namespace zorviks {

ZVNull* ZVNull::create() {
  auto* n = new ZVNull();
  n->autorelease();
  return n;
}

}  // namespace zorviks
