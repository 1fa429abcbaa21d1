// Call-back interface of the two-button alert dialog.
#pragma once

class ZVAlertLayer;

class ZVAlertLayerDelegate {
 public:
  virtual ~ZVAlertLayerDelegate();
  // index: 0 for cancel, 1 for done.
  virtual void alertLayerDidPressedButtonIndex(ZVAlertLayer* alert, int index);
};
