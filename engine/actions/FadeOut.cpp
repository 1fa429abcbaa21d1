// Fades the node out to opacity 0.
#include "actions/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration); }

}  // namespace engine
