// The analytics facade: events and online configuration values, forwarded to the analytics host class.
#pragma once

namespace engine {
class RefDictionary;
class RefString;
}  // namespace engine

namespace zorviks {

class ZVUmengHelper {
 public:
  static void beginLogPageView(const char* page);
  static void endLogPageView(const char* page);
  static void event(const char* eventId);
  static void event(const char* eventId, const char* label);
  static void event(const char* eventId, int count);
  static void event(const char* eventId, const char* label, int count);
  // Keys and values (texts) in the dictionary's order, as two parallel arrays.
  static void event(const char* eventId, const engine::RefDictionary* attributes);
  static void beginEvent(const char* eventId);
  static void endEvent(const char* eventId);
  static void beginEvent(const char* eventId, const char* label);
  static void endEvent(const char* eventId, const char* label);
  static void eventDuration(const char* eventId, int duration);
  static void eventDuration(const char* eventId, const char* label, int duration);
  // Asks the host to refresh the online parameters: always when forced, else only the first time.
  static void updateOnlineConfig(bool force);
  // The parameter's text (autoreleased): "" when the host failed, null when it has no such call.
  static engine::RefString* getConfigParams(const char* key);

  static bool m_didUpdateOnlineConfig;
};

}  // namespace zorviks
