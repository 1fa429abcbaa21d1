// The settings record: whether sound is on, stored plainly under "as100".
#pragma once

class AppSetting {
 public:
  AppSetting();

  bool getIsSoundOn() const { return isSoundOn_; }
  void setIsSoundOn(bool on) { isSoundOn_ = on; }
  void save(bool flush);

 private:
  bool isSoundOn_ = true;
};
