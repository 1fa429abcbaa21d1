// RefBool, a boxed bool: defined with the other boxed values in RefValue.h.
#pragma once
#include "RefValue.h"
