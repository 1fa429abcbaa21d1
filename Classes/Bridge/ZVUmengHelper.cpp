// The analytics facade's operations and its once-per-run online configuration refresh.
#include "ZVUmengHelper.h"

#include "ZVUmengJni.h"

namespace zorviks {

// Forwards page views, events and durations straight to the ZVUmeng functions, the overloads of
// event choosing the one that fits their arguments. Only the online configuration keeps state:
// this flag starts false, is set by the first refresh request, and no method here clears it.
// getConfigParams makes that request itself when none has been made, so a caller needs no set-up
// call before reading a parameter.
bool ZVUmengHelper::m_didUpdateOnlineConfig = false;

void ZVUmengHelper::beginLogPageView(const char* page) {
  ZVUmengBeginLogPageView(page);
}
void ZVUmengHelper::endLogPageView(const char* page) {
  ZVUmengEndLogPageView(page);
}
void ZVUmengHelper::event(const char* eventId) {
  ZVUmengEvent(eventId);
}
void ZVUmengHelper::event(const char* eventId, const char* label) {
  ZVUmengEventLabel(eventId, label);
}
void ZVUmengHelper::event(const char* eventId, int count) {
  ZVUmengEventAcc(eventId, count);
}
void ZVUmengHelper::event(const char* eventId, const char* label, int count) {
  ZVUmengEventLabelAcc(eventId, label, count);
}
void ZVUmengHelper::event(const char* eventId, const engine::RefDictionary* attributes) {
  ZVUmengEventAttributes(eventId, attributes);
}
void ZVUmengHelper::beginEvent(const char* eventId) {
  ZVUmengBeginEvent(eventId);
}
void ZVUmengHelper::endEvent(const char* eventId) {
  ZVUmengEndEvent(eventId);
}
void ZVUmengHelper::beginEvent(const char* eventId, const char* label) {
  ZVUmengBeginEventLabel(eventId, label);
}
void ZVUmengHelper::endEvent(const char* eventId, const char* label) {
  ZVUmengEndEventLabel(eventId, label);
}
void ZVUmengHelper::eventDuration(const char* eventId, int duration) {
  ZVUmengEventDuration(eventId, duration);
}
void ZVUmengHelper::eventDuration(const char* eventId, const char* label, int duration) {
  ZVUmengEventDurationLabel(eventId, label, duration);
}

void ZVUmengHelper::updateOnlineConfig(bool force) {
  // A forced call goes past the flag and asks the host each time; an unforced one returns here
  // after any earlier refresh, forced or not.
  if (!force && m_didUpdateOnlineConfig) return;
  ZVUmengUpdateOnlineConfig();
  // Records that a refresh was requested; ZVUmengUpdateOnlineConfig returns nothing that could
  // tell how it went.
  m_didUpdateOnlineConfig = true;
}

engine::RefString* ZVUmengHelper::getConfigParams(const char* key) {
  if (!m_didUpdateOnlineConfig) updateOnlineConfig(false);
  return ZVUmengGetConfigParams(key);
}

}  // namespace zorviks
