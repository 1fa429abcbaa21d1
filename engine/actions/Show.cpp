// Makes the node visible.
#include "actions/Show.h"

#include "nodes/Node.h"

namespace engine {

Show* Show::create() { return createAutoreleased<Show>(); }

void Show::execute() { target_->setVisible(true); }

}  // namespace engine
