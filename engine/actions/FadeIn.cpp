// Fades the node in to full opacity.
#include "actions/FadeIn.h"

namespace engine {

FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration); }

}  // namespace engine
