// Tells why the player could not start: on standard error always, and in a message box as well when the
// run is a windowed one on a display (started from the desktop's menu, nobody reads a terminal).
#pragma once
#include <string>

namespace fizzlet_desktop {

// windowed: the run would have opened a window for someone to watch (not --offscreen, not --frames, and
// a display is named). The box waits for the person to close it; any other run never shows one.
void tellStartupFailure(const std::string& message, bool windowed);

}  // namespace fizzlet_desktop
