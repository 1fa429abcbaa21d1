// The analytics facade's operations, through the host transport, and its once-per-run online refresh.
#include "ZVUmengHelper.h"

#include <string>
#include <vector>

#include "HostTransport.h"
#include "base/RefDictionary.h"
#include "base/RefString.h"

namespace zorviks {

namespace {

HostTransport& host() {
  return HostTransport::shared();
}
// A null text goes out as "".
std::string text(const char* s) {
  return s ? s : "";
}
// A label is always present in the calls that take one, even when the game passes null.
const char* label(const char* s) {
  // The transport reads a null label as no label at all, so a null from the game becomes "" to
  // keep the labelled form of the call. The result points at the caller's own text and is not
  // copied.
  return s ? s : "";
}

}  // namespace

// Shared by updateOnlineConfig and getConfigParams; once true, only a forced refresh reaches the
// host again.
bool ZVUmengHelper::m_didUpdateOnlineConfig = false;

void ZVUmengHelper::beginLogPageView(const char* page) {
  host().pageView(text(page), true);
}
void ZVUmengHelper::endLogPageView(const char* page) {
  host().pageView(text(page), false);
}
void ZVUmengHelper::event(const char* eventId) {
  // The false marks the 0 as no count; the overloads that take a count pass true, so a real count
  // of 0 stays distinct from none.
  host().event(text(eventId), nullptr, false, 0);
}
void ZVUmengHelper::event(const char* eventId, const char* l) {
  host().event(text(eventId), label(l), false, 0);
}
void ZVUmengHelper::event(const char* eventId, int count) {
  host().event(text(eventId), nullptr, true, count);
}
void ZVUmengHelper::event(const char* eventId, const char* l, int count) {
  host().event(text(eventId), label(l), true, count);
}

// Non-text values are sent as "" so that the keys and values always line up.
void ZVUmengHelper::event(const char* eventId, const engine::RefDictionary* attributes) {
  // One key and one value are pushed per entry, so index i means the same entry in both lists. A
  // null dictionary still sends the event, with two empty lists.
  std::vector<std::string> keys, values;
  if (attributes) {
    for (const auto& entry : attributes->entries()) {
      // Integer keys go out in decimal, so 7 becomes "7".
      keys.push_back(entry.key.isInteger ? std::to_string(entry.key.integer) : entry.key.text);
      // The cast gives null for a null value as well as for another type, and both end up as "".
      auto* s = dynamic_cast<const engine::RefString*>(entry.value);
      values.push_back(s ? s->getString() : std::string());
    }
  }
  host().eventAttributes(text(eventId), keys, values);
}

void ZVUmengHelper::beginEvent(const char* eventId) {
  host().timedEvent(text(eventId), nullptr, true);
}
void ZVUmengHelper::endEvent(const char* eventId) {
  host().timedEvent(text(eventId), nullptr, false);
}
void ZVUmengHelper::beginEvent(const char* eventId, const char* l) {
  host().timedEvent(text(eventId), label(l), true);
}
void ZVUmengHelper::endEvent(const char* eventId, const char* l) {
  host().timedEvent(text(eventId), label(l), false);
}
void ZVUmengHelper::eventDuration(const char* eventId, int duration) {
  host().eventDuration(text(eventId), nullptr, duration);
}
void ZVUmengHelper::eventDuration(const char* eventId, const char* l, int duration) {
  host().eventDuration(text(eventId), label(l), duration);
}

void ZVUmengHelper::updateOnlineConfig(bool force) {
  if (!force && m_didUpdateOnlineConfig) return;
  host().updateOnlineConfig();
  // Set whatever the outcome, so a Missing or Failed refresh is not tried again unless forced.
  m_didUpdateOnlineConfig = true;
}

engine::RefString* ZVUmengHelper::getConfigParams(const char* key) {
  // The first read asks for a refresh itself, so callers need not call updateOnlineConfig
  // beforehand.
  if (!m_didUpdateOnlineConfig) updateOnlineConfig(false);
  std::string answer;
  const HostTransport::Outcome outcome = host().getConfigParam(text(key), &answer);
  if (outcome == HostTransport::Outcome::Missing) return nullptr;
  return engine::RefString::create(outcome == HostTransport::Outcome::Done ? answer : std::string());
}

}  // namespace zorviks
