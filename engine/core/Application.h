// The application base: the host calls run() once, and the background/foreground handlers.
#pragma once
#include <string>

namespace engine {

enum LanguageType {
  kLanguageEnglish = 0,
  kLanguageChinese,
  kLanguageFrench,
  kLanguageItalian,
  kLanguageGerman,
  kLanguageSpanish,
  kLanguageRussian,
  kLanguageKorean,
  kLanguageJapanese,
  kLanguageHungarian,
  kLanguagePortuguese,
  kLanguageArabic,
};

enum TargetPlatform { kTargetLinux = 0, kTargetAndroid };

class Application {
 public:
  // The one application (the most recently constructed); null when none exists.
  static Application* shared();
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  virtual bool applicationDidFinishLaunching() { return true; }
  virtual void applicationDidEnterBackground() {}
  virtual void applicationWillEnterForeground() {}

  // Calls the launch handler; its result.
  bool run();
  bool isLaunched() const { return launched_; }

  // The device language: the host's (see HostEnvironment) when it gave one; else, where the host allows
  // it (a desktop), LC_ALL / LC_MESSAGES / LANG ("zh…" is Chinese); else English.
  LanguageType getCurrentLanguage() const { return deviceLanguage(); }
  // The same, before any application exists (the host may ask before start-up).
  static LanguageType deviceLanguage();
  // Whether texts and pictures with words take their Chinese form: an application exists and the
  // device language is Chinese. Every such choice asks here.
  static bool isChinese();
  static void setCurrentLanguage(LanguageType language);
  static void clearCurrentLanguage();
  static void setUseProcessLocale(bool use);
  static bool usesProcessLocale();
  // "en_US.UTF-8" style names, for tests.
  static LanguageType languageFromLocale(const std::string& locale);
  TargetPlatform getTargetPlatform() const;

 private:
  bool launched_ = false;
};

}  // namespace engine
