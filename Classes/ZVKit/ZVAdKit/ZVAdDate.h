// A wall-clock time stamp in whole seconds since 1970, storable in the kit's archive.
#pragma once
#include <cstdint>
#include <functional>

#include "ZVCoding.h"

namespace zorviks {

class ZVAdDate : public ZVCoding {
 public:
  using Clock = std::function<int()>;

  static ZVAdDate* create();
  static ZVAdDate* create(int seconds);
  bool init();
  bool init(int seconds);

  int getSeconds() const { return seconds_; }
  // This date's seconds minus the other's (this date's seconds for a null other).
  int secondsSinceDate(const ZVAdDate* other) const;

  void encodeWithCoder(ZVCoder* coder) override;
  void initWithCoder(ZVCoder* coder) override;

  // The current time in seconds; replaceable so that days and hours can pass in a test.
  static int now();
  static void setClock(Clock clock);

 private:
  int seconds_ = 0;
};

}  // namespace zorviks
