// Anchors the delegate interface's virtual table.
#include "MagicStarLayerDelegate.h"

MagicStarLayerDelegate::~MagicStarLayerDelegate() = default;
