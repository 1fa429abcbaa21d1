// Free functions that call the analytics host class's static methods; missing methods do nothing.
#pragma once

namespace engine {
class RefDictionary;
class RefString;
}  // namespace engine

void ZVUmengBeginLogPageView(const char* page);
void ZVUmengEndLogPageView(const char* page);
void ZVUmengEvent(const char* eventId);
void ZVUmengEventLabel(const char* eventId, const char* label);
void ZVUmengEventAcc(const char* eventId, int count);
void ZVUmengEventLabelAcc(const char* eventId, const char* label, int count);
void ZVUmengEventAttributes(const char* eventId, const engine::RefDictionary* attributes);
void ZVUmengBeginEvent(const char* eventId);
void ZVUmengEndEvent(const char* eventId);
void ZVUmengBeginEventLabel(const char* eventId, const char* label);
void ZVUmengEndEventLabel(const char* eventId, const char* label);
void ZVUmengEventDuration(const char* eventId, int duration);
void ZVUmengEventDurationLabel(const char* eventId, const char* label, int duration);
void ZVUmengUpdateOnlineConfig();
// The parameter's current text (autoreleased), or null when the host has no such method.
engine::RefString* ZVUmengGetConfigParams(const char* key);
