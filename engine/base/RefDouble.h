// RefDouble, a boxed double: defined with the other boxed values in RefValue.h.
#pragma once
#include "RefValue.h"
