// Application singleton, launch, and the device language.
#include "core/Application.h"

#include <cctype>
#include <cstdlib>

namespace engine {

namespace {
// Registers the one application and works out the device language from process-wide settings. An
// override wins, then the locale variables where they are allowed, then English. The settings live
// outside the object, so they can be made before an application exists and they outlast it.
Application* g_application = nullptr;
bool g_hasLanguageOverride = false;
LanguageType g_languageOverride = kLanguageEnglish;
bool g_useProcessLocale = false;
}  // namespace

Application* Application::shared() {
  return g_application;
}

Application::Application() {
  g_application = this;
}

Application::~Application() {
  // A newer application may have taken the pointer; only the one still registered clears it.
  if (g_application == this) g_application = nullptr;
}

bool Application::run() {
  // Set before the handler, so isLaunched() is already true inside it and stays true when the
  // handler returns false.
  launched_ = true;
  return applicationDidFinishLaunching();
}

void Application::setCurrentLanguage(LanguageType language) {
  g_languageOverride = language;
  g_hasLanguageOverride = true;
}

void Application::clearCurrentLanguage() {
  g_hasLanguageOverride = false;
}

LanguageType Application::languageFromLocale(const std::string& locale) {
  // Devices differ in case ("zh_CN", "ZH-Hans"); only the language part counts.
  std::string code = locale.substr(0, 2);
  // tolower needs an unsigned char value; a plain char above 127 could be negative.
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const struct {
    const char* code;
    LanguageType language;
  } kCodes[] = {{"zh", kLanguageChinese},    {"fr", kLanguageFrench},   {"it", kLanguageItalian},
                {"de", kLanguageGerman},     {"es", kLanguageSpanish},  {"ru", kLanguageRussian},
                {"ko", kLanguageKorean},     {"ja", kLanguageJapanese}, {"hu", kLanguageHungarian},
                {"pt", kLanguagePortuguese}, {"ar", kLanguageArabic},   {"en", kLanguageEnglish}};
  // "zh_TW" is cut to "zh" and matches; "C" and "POSIX" match no entry and give English.
  for (const auto& entry : kCodes)
    if (code == entry.code) return entry.language;
  return kLanguageEnglish;
}

void Application::setUseProcessLocale(bool use) {
  g_useProcessLocale = use;
}

bool Application::usesProcessLocale() {
  return g_useProcessLocale;
}

LanguageType Application::deviceLanguage() {
  if (g_hasLanguageOverride) return g_languageOverride;
  if (!g_useProcessLocale) return kLanguageEnglish;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first variable with text decides, even if its language is unknown: LC_ALL=C gives
    // English although LANG says zh_CN.
    if (value && *value) return languageFromLocale(value);
  }
  return kLanguageEnglish;
}

bool Application::isChinese() {
  const Application* app = shared();
  return app && app->getCurrentLanguage() == kLanguageChinese;
}

TargetPlatform Application::getTargetPlatform() const {
#ifdef __ANDROID__
  return kTargetAndroid;
#else
  return kTargetLinux;
#endif
}

}  // namespace engine
