// Default (empty) alert dialog call-backs.
#include "ZVAlertLayerDelegate.h"

ZVAlertLayerDelegate::~ZVAlertLayerDelegate() = default;

void ZVAlertLayerDelegate::alertLayerDidPressedButtonIndex(ZVAlertLayer*, int) {}
