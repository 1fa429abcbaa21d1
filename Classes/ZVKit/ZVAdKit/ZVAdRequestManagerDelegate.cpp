// The request manager's delegate interface.
#include "ZVAdRequestManagerDelegate.h"

namespace zorviks {

ZVAdRequestManagerDelegate::~ZVAdRequestManagerDelegate() = default;

}  // namespace zorviks
