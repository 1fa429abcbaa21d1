// Out-of-line destructor, so the interface's type information lives in one place.
#include "StarLayerDelegate.h"

StarLayerDelegate::~StarLayerDelegate() = default;
