// Makes the node invisible.
#include "actions/Hide.h"

#include "nodes/Node.h"

namespace engine {

Hide* Hide::create() { return createAutoreleased<Hide>(); }

void Hide::execute() { target_->setVisible(false); }

}  // namespace engine
