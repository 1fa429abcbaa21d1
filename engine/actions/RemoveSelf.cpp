// Removes the node from its parent with cleanup (which also stops this action).
#include "actions/RemoveSelf.h"

#include "nodes/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() { return createAutoreleased<RemoveSelf>(); }

void RemoveSelf::execute() { target_->removeFromParentAndCleanup(true); }

}  // namespace engine
