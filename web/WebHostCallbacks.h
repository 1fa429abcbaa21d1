// The C API's host callbacks for the page: methods of its JavaScript host object (window.fizzletHost),
// named as the Java host's static methods are, and the analytics calls as the Java analytics class names
// them; a method the object lacks is a missing call, one that throws a failed call.
#pragma once
#include "fizzlet/fizzlet.h"

const fizzlet_host_callbacks* webHostCallbacks();
