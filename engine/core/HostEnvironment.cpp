// Applies what the host gives of its world, and settles and logs the defaults for the rest.
#include "core/HostEnvironment.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "core/Application.h"
#include "resources/FileUtils.h"
#include "services/AudioEngine.h"

namespace engine {

namespace {

// An empty path, a missing entry and one that stat cannot reach all count as no folder. A symbolic
// link to a folder counts as one.
bool isFolder(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder of the binary (shared library or program) that this code was linked into.
std::string folderOfThisBinary() {
  // dladdr finds the loaded module that contains this function's own address, which for a shared
  // library is the library and not the program that loaded it.
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&folderOfThisBinary), &info) || !info.dli_fname) return std::string();
  char resolved[PATH_MAX];
  // Makes the path absolute and follows links, so the folder is where the binary really lies:
  // /opt/game/lib/libgame.so gives /opt/game/lib. A failure gives an empty string, which the
  // caller takes as unknown.
  if (!::realpath(info.dli_fname, resolved)) return std::string();
  std::string path = resolved;
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The game has two forms of every text; any language but Chinese reads the English one.
const char* languageName(LanguageType language) {
  return language == kLanguageChinese ? "Chinese" : "English";
}

}  // namespace

HostEnvironment& HostEnvironment::shared() {
  static HostEnvironment* environment = new HostEnvironment();
  return *environment;
}

// The member keeps the host's text even when empty, since settle() tells a given folder from a
// default by it; FileUtils gets the folder actually used.
void HostEnvironment::setContentFolder(const std::string& folder) {
  contentFolder_ = folder;
  FileUtils::shared().setResourceRoot(folder.empty() ? defaultContentFolder() : folder);
}

// An empty folder is passed on as it is, and settle() later asks FileUtils for the path that
// results.
void HostEnvironment::setWritableFolder(const std::string& folder) {
  writableFolder_ = folder;
  FileUtils::shared().setWritablePath(folder);
}

// The raw locale is kept so that settle() can log it and knows that the host named one.
void HostEnvironment::setLanguage(const std::string& locale) {
  locale_ = locale;
  if (locale.empty()) {
    Application::clearCurrentLanguage();
  } else {
    Application::setCurrentLanguage(Application::languageFromLocale(locale));
  }
}

void HostEnvironment::setUseProcessLocale(bool use) {
  Application::setUseProcessLocale(use);
}

void HostEnvironment::setLogSink(LogSink sink) {
  // Read before the move below, after which the sink's state is unspecified.
  logSinkGiven_ = static_cast<bool>(sink);
  // The qualifier is needed: a plain setLogSink would find this member function.
  engine::setLogSink(std::move(sink));
}

void HostEnvironment::setAudioEngine(AudioEngine* device, const std::string& name) {
  AudioEngine::setShared(device);
  // A null device drops its name too, because settle() reads an empty name as the silent default.
  audioName_ = device ? name : std::string();
}

std::string HostEnvironment::defaultContentFolder() {
  const std::string folder = folderOfThisBinary();
  if (!folder.empty()) {
    // The folder beside the binary's own is tried first: a program in Game/bin looks for
    // Game/bin/../Resources, then Game/bin/Resources. The result keeps the ".." in it.
    for (const char* candidate : {"/../Resources", "/Resources"}) {
      if (isFolder(folder + candidate)) return folder + candidate;
    }
  }
  // Relative to the working folder and returned without a check; settle() warns if it does not
  // exist.
  return "Resources";
}

void HostEnvironment::settle() {
  settled_ = true;
  if (contentFolder_.empty()) {
    const std::string folder = defaultContentFolder();
    // Set here as well, because a host that never called setContentFolder() has not caused a root
    // to be set.
    FileUtils::shared().setResourceRoot(folder);
    logInfo("host: content folder %s (default: the host gave none)", folder.c_str());
  } else {
    logInfo("host: content folder %s", contentFolder_.c_str());
  }
  // Checks the root in use, whichever branch set it. A missing folder is logged and start-up goes
  // on.
  if (!isFolder(FileUtils::shared().getResourceRoot())) {
    logWarning("host: the content folder %s does not exist; pictures and sounds will be missing",
               FileUtils::shared().getResourceRoot().c_str());
  }

  // Resolving the writable folder creates it.
  const std::string writable = FileUtils::shared().getWritablePath();
  logInfo("host: writable folder %s%s", writable.c_str(),
          writableFolder_.empty() ? " (default: the host gave none)" : "");
  if (!isFolder(writable))
    logWarning("host: the writable folder %s cannot be created; nothing will be saved", writable.c_str());

  const LanguageType language = Application::deviceLanguage();
  // The host's locale comes before the process locale, so with both present the log names the
  // host's.
  if (!locale_.empty()) {
    // At most 32 bytes of the host's text reach the log.
    logInfo("host: language %s (the host's \"%.32s\")", languageName(language), locale_.c_str());
  } else if (Application::usesProcessLocale()) {
    logInfo("host: language %s (from the process locale)", languageName(language));
  } else {
    logInfo("host: language %s (default: the host named none)", languageName(language));
  }
  logInfo("host: log lines go to %s", logSinkGiven_ ? "the host's sink" : "stderr (default)");
  if (audioName_.empty()) {
    logInfo("host: sound device: silent recording device (default: the host gave none)");
  } else {
    logInfo("host: sound device: %s", audioName_.c_str());
  }
}

}  // namespace engine
