// Flips the node's visibility.
#include "actions/ToggleVisibility.h"

#include "nodes/Node.h"

namespace engine {

ToggleVisibility* ToggleVisibility::create() { return createAutoreleased<ToggleVisibility>(); }

void ToggleVisibility::execute() { target_->setVisible(!target_->isVisible()); }

}  // namespace engine
