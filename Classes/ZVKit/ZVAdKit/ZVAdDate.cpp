// Time stamps of the kit: now, differences and coding.
#include "ZVAdDate.h"

#include <ctime>

#include "ZVCoder.h"

namespace zorviks {

namespace {

ZVAdDate::Clock& clock() {
  static ZVAdDate::Clock c;
  return c;
}

}  // namespace

int ZVAdDate::now() {
  if (clock()) return clock()();
  return static_cast<int>(std::time(nullptr));
}

void ZVAdDate::setClock(Clock c) {
  clock() = std::move(c);
}

ZVAdDate* ZVAdDate::create() {
  return engine::createAutoreleased<ZVAdDate>();
}
ZVAdDate* ZVAdDate::create(int seconds) {
  return engine::createAutoreleased<ZVAdDate>(seconds);
}

bool ZVAdDate::init() {
  return init(now());
}

bool ZVAdDate::init(int seconds) {
  seconds_ = seconds;
  return true;
}

int ZVAdDate::secondsSinceDate(const ZVAdDate* other) const {
  if (!other) return seconds_;
  // Wraps like the 32-bit difference it is, without signed overflow.
  return static_cast<int>(static_cast<uint32_t>(seconds_) - static_cast<uint32_t>(other->seconds_));
}

void ZVAdDate::encodeWithCoder(ZVCoder* coder) {
  if (coder) coder->encodeIntForKey(seconds_, "seconds");
}

void ZVAdDate::initWithCoder(ZVCoder* coder) {
  if (coder) seconds_ = coder->decodeIntForKey("seconds", now());
}

}  // namespace zorviks
