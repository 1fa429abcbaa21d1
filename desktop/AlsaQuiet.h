// Keeps ALSA's own error lines (a machine with no sound card prints a screenful) out of the terminal.
#pragma once

namespace fizzlet_desktop {

// Loads ALSA's library, when there is one, and routes its error lines to the engine's log at the debug
// level (seen with --verbose). SDL opens the same library later, so its probing is quiet too.
void quietAlsaErrors();

}  // namespace fizzlet_desktop
