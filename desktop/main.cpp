// The desktop player: opens a window and starts the library through its C API (fizzlet/fizzlet.h), as
// any host would, then drives the frame loop.
#include <jni.h>
#include <malloc.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "AlsaQuiet.h"
#include "DesktopHost.h"
#include "DisplayCheck.h"
#include "EngineAudioCallbacks.h"
#include "GameConfig.h"
#include "InstanceLock.h"
#include "JniHostCallbacks.h"
#include "LiveLoop.h"
#include "LogLevels.h"
#include "NativeEntryPoints.h"
#include "PlayerFolders.h"
#include "PlayerOptions.h"
#include "ResolutionHelper.h"
#include "SessionControl.h"
#include "StartupContent.h"
#include "StartupMessage.h"
#include "StopSignals.h"
#include "TemporaryFolder.h"
#include "backends/sdl/SdlAudioEngine.h"
#include "backends/sdl/SdlInput.h"
#include "backends/sdl/SdlWindow.h"
#include "base/Log.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/HostEnvironment.h"
#include "fizzlet/fizzlet.h"
#include "render/Renderer.h"
#include "resources/FileUtils.h"
#include "resources/Image.h"
#include "resources/TextureCache.h"
#include "services/SettingsStore.h"

using namespace engine;
using fizzlet_desktop::PlayerOptions;
using Clock = std::chrono::steady_clock;

namespace {

// Exit codes besides 0 (done) and 1 (a failure while running).
constexpr int kExitUsage = 2;
constexpr int kExitNoDisplay = 3;
constexpr int kExitContentMissing = 4;
constexpr int kExitDataFolderInUse = 5;
constexpr int kExitBadRecording = 6;

// Whether the Java host's own lines are dropped as the log's info lines are.
bool gQuietHost = false;

// --quiet and --verbose win over FIZZLET_LOG, which wins over the default (info). Returns the C API's level.
int applyLogLevel(const PlayerOptions& options) {
  LogLevel level = LogLevel::Info;
  const char* env = std::getenv("FIZZLET_LOG");
  const std::string wanted = env ? env : "";
  if (wanted == "debug")
    level = LogLevel::Debug;
  else if (wanted == "warning")
    level = LogLevel::Warning;
  else if (wanted == "error")
    level = LogLevel::Error;
  if (options.logLevel == 0) level = LogLevel::Debug;
  if (options.logLevel == 3) level = LogLevel::Error;
  setLogLevel(level);
  gQuietHost = level > LogLevel::Info;
  return hostLogLevel(level);
}

std::string defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/fizzlet";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share/fizzlet";
  return "fizzlet-data";
}

// The player is the desktop's host: it gives the library its world through the C API, as any host does
// (the writable folder once the player holds its lock). Without --lang the desktop's locale (LANG and
// friends) names the language.
bool startLibrary(const PlayerOptions& options, const std::string& content, const std::string& dataDir, int logLevel,
                  SdlAudioEngine* audio) {
  fizzlet_start_info info{};
  info.struct_size = sizeof info;
  info.content_folder = content.c_str();
  info.writable_folder = dataDir.c_str();
  info.language = options.language.c_str();
  info.use_process_locale = options.language.empty() ? 1 : 0;
  info.log_level = logLevel;
  // Work from the library's own threads (an HTTP answer, the sound device) ends the live loop's wait.
  info.wake = &fizzlet_desktop::LiveLoop::wake;
  // The SDL2_mixer device plays what the library hands its host.
  static const fizzlet_audio_callbacks sound = engineAudioCallbacks(audio);
  info.audio = "host";
  info.audio_callbacks = &sound;
  info.host_callbacks = jniHostCallbacks();
  return fizzlet_start(&info) == FIZZLET_OK;
}

void announceFirstFrame(const PlayerOptions& options) {
  static bool announced = false;
  if (!options.announceFirstFrame || announced) return;
  announced = true;
  std::fputs("first frame\n", stdout);
  std::fflush(stdout);
}

// The sound device; it opens once the first frame is up (loading sound libraries would compete with it).
SdlAudioEngine* gAudio = nullptr;

// The sound device starts opening and the Java host starts after the first frame is on screen, so
// neither delays it; the splash shows for half a second before the game first asks for either.
void afterFirstFrame(const PlayerOptions& options) {
  if (gAudio) gAudio->beginOpening();
  static bool started = false;
  if (started || options.noHost) return;
  started = true;
  DesktopHostOptions host;
  host.channel = options.channel >= 0 ? options.channel : GameConfig::shared().getDesktopChannel();
  host.version = FIZZ_VERSION;
  host.adKitFolder = FileUtils::shared().getWritablePath() + "ZVAdKit";
  host.quiet = gQuietHost;
  if (!startDesktopHost(host)) logWarning("player: no Java host; the game runs on the bridge's defaults");
}

void surfaceReady(SdlWindow& window) {
  fizzlet_surface_created(window.drawableWidth(), window.drawableHeight());
}

int runScreenshot(SdlWindow& window, SdlInput& input, fizzlet_desktop::SessionControl& session,
                  const PlayerOptions& options) {
  for (int i = 0; i < options.frames && !fizzlet_desktop::StopSignals::requested(); ++i) {
    input.pump();
    float step = 1.0f / 60.0f;
    session.frame(&step);
    fizzlet_frame_step(step);
    if (i + 1 < options.frames) window.swap();
    announceFirstFrame(options);
    afterFirstFrame(options);
  }
  if (options.screenshot.empty()) return 0;
  Renderer* renderer = Director::shared().getRenderer();
  Image* image = renderer ? renderer->readFramebuffer() : nullptr;
  if (!image || !image->saveToPNG(options.screenshot)) {
    std::fprintf(stderr, "fizzlet: could not save the screenshot to %s\n", options.screenshot.c_str());
    return 1;
  }
  std::printf("fizzlet: saved %dx%d screenshot to %s\n", image->getWidth(), image->getHeight(),
              options.screenshot.c_str());
  return 0;
}

// A replay in the window: the recorded steps and input, paced by wall time as they were recorded. The
// window still closes; once the recording is over the player takes over with live input.
void runReplay(SdlWindow& window, SdlInput& input, fizzlet_desktop::SessionControl& session,
               const PlayerOptions& options) {
  Clock::time_point next = Clock::now();
  while (input.pump() && !fizzlet_has_ended() && !fizzlet_desktop::StopSignals::requested()) {
    float dt = 0;
    if (!session.frame(&dt)) {
      input.sink() = session.playerSink();
      return;
    }
    fizzlet_frame_step(dt);
    window.swap();
    announceFirstFrame(options);
    afterFirstFrame(options);
    if (options.offscreen) continue;  // nobody watches: as fast as it goes
    next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
    if (Clock::now() < next) std::this_thread::sleep_until(next);
  }
}

// Mesa's software rasteriser starts one thread per online core, even when this process may use only a few;
// more threads than usable cores make each frame slower. An explicit setting is left alone.
void limitSoftwareRasteriserThreads() {
  if (std::getenv("LP_NUM_THREADS")) return;
  cpu_set_t usable;
  CPU_ZERO(&usable);
  if (sched_getaffinity(0, sizeof usable, &usable) != 0) return;
  const int cores = CPU_COUNT(&usable);
  if (cores > 0) setenv("LP_NUM_THREADS", std::to_string(cores).c_str(), 0);
}

// The player reads no text, only keys: Xlib's compose table, which it otherwise parses (some 5 ms) while
// the window opens, is never used. A table the user names is left alone.
void skipTheComposeTable() {
  setenv("XCOMPOSEFILE", "/dev/null", 0);
}

// Pictures come and go with scenes, and the software GL keeps a copy of each one uploaded, a megabyte or
// more. glibc raises its threshold for serving blocks from their own mappings each time such a block is
// freed, so that later ones come from the heap and stay there, as the process's memory, once freed. A fixed
// threshold keeps big blocks in mappings of their own, which go back to the system as soon as they are freed.
void returnFreedPicturesToTheSystem() {
#ifdef __GLIBC__
  if (!std::getenv("MALLOC_MMAP_THRESHOLD_")) mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  PlayerOptions options = fizzlet_desktop::parsePlayerOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (options.help) {
    std::fputs(fizzlet_desktop::playerUsage("fizzlet").c_str(), stdout);
    return 0;
  }
  if (!options.ok()) {
    std::fprintf(stderr, "fizzlet: %s\n%s", options.error.c_str(), fizzlet_desktop::playerUsage("fizzlet").c_str());
    return kExitUsage;
  }
  if (options.version) {
    std::printf("fizzlet %s\n", FIZZ_VERSION);
    return 0;
  }
  const int logLevel = applyLogLevel(options);
  fizzlet_desktop::SessionControl session;
  std::string sessionError;
  if (!session.loadReplay(&options, &sessionError)) {
    std::fprintf(stderr, "fizzlet: %s\n", sessionError.c_str());
    return kExitBadRecording;
  }
  // A driver the user chose (SDL_VIDEODRIVER=offscreen included) is taken as asked for.
  const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!options.offscreen) {
    const std::string reason = fizzlet_desktop::missingDisplayReason();
    if (!reason.empty()) {
      std::fprintf(stderr, "fizzlet: %s\n", fizzlet_desktop::noDisplayMessage(reason).c_str());
      return kExitNoDisplay;
    }
    fizzlet_desktop::chooseVideoDriver();
  }
  if (options.offscreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Nobody listens to an offscreen run; the dummy device also spares probing real sound cards.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  const std::string content =
      options.resourceDir.empty() ? fizzlet_desktop::defaultContentFolder() : options.resourceDir;
  limitSoftwareRasteriserThreads();
  returnFreedPicturesToTheSystem();
  skipTheComposeTable();

  // Before any window opens: the profile is the one the window's size will choose.
  // Failures before the window opens are told in a message box too when someone would watch the window.
  const bool windowed = !options.offscreen && options.frames <= 0;
  const std::string contentProblem = StartupContent::check(
      content,
      ResolutionHelper::searchDirectoryFor(ResolutionHelper::chooseResolutionType(options.width, options.height)));
  if (!contentProblem.empty()) {
    fizzlet_desktop::tellStartupFailure(
        contentProblem + "\n" +
            (options.resourceDir.empty()
                 ? "Build the content (cmake --build build), or name the Resources folder with --resources."
                 : "--resources must name the Resources folder of a build or an install."),
        windowed);
    return kExitContentMissing;
  }
  // A replay never touches the player's own saves: without --data-dir it plays in a temporary folder,
  // and a --data-dir that holds anything is a wrong command line.
  const std::string occupant = session.isReplay() && !options.dataDir.empty()
                                   ? fizzlet_desktop::firstSavedEntry(options.dataDir)
                                   : std::string();
  if (!occupant.empty()) {
    std::fprintf(stderr,
                 "fizzlet: a replay needs an empty data folder, and %s holds %s; give another --data-dir (or none: a "
                 "temporary one is used)\n",
                 options.dataDir.c_str(), occupant.c_str());
    return kExitUsage;
  }
  const fizzlet_desktop::TemporaryFolder replayFolder(session.isReplay() && options.dataDir.empty() ? "fizzlet-replay"
                                                                                                    : "");
  if (session.isReplay() && options.dataDir.empty() && replayFolder.path().empty()) return kExitBadRecording;
  const std::string dataDir = !replayFolder.path().empty() ? replayFolder.path()
                              : options.dataDir.empty()    ? defaultDataDir()
                                                           : options.dataDir;
  std::string lockError;
  const std::unique_ptr<fizzlet_desktop::InstanceLock> lock =
      fizzlet_desktop::InstanceLock::acquire(dataDir, &lockError);
  if (!lock) {
    fizzlet_desktop::tellStartupFailure(lockError, windowed);
    return kExitDataFolderInUse;
  }
  log(LogLevel::Debug, "player: process %d holds the data folder %s", static_cast<int>(getpid()), dataDir.c_str());
  // A folder removed under a running player is made again only with the lock, never beside a second player.
  FileUtils::shared().setWritableFolderLostHandler([&lock](const std::string&) { return lock->retake(); });
  if (!session.prepare(dataDir, &sessionError)) {
    std::fprintf(stderr, "fizzlet: %s\n", sessionError.c_str());
    return kExitBadRecording;
  }
  fizzlet_desktop::quietAlsaErrors();

  SdlWindow::Options windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.vsync = options.vsync && !options.offscreen;
  std::unique_ptr<SdlWindow> window = SdlWindow::create(windowOptions);
  if (!window) {
    if (!options.offscreen) {
      std::fprintf(stderr, "fizzlet: %s\n", fizzlet_desktop::noDisplayMessage("the display does not answer").c_str());
      return kExitNoDisplay;
    }
    std::fprintf(stderr, "fizzlet: no window with an OpenGL ES 2.0 context could be opened\n");
    return 1;
  }
  if (!options.offscreen && !driverChosen && fizzlet_desktop::isInvisibleVideoDriver(window->videoDriver())) {
    const std::string reason =
        std::string("the display did not answer (SDL fell back to its ") + window->videoDriver() + " driver)";
    std::fprintf(stderr, "fizzlet: %s\n", fizzlet_desktop::noDisplayMessage(reason).c_str());
    return kExitNoDisplay;
  }
  if (options.fullscreen) window->setFullscreen(true);
  SdlAudioEngine audio(false);
  gAudio = &audio;
  if (!startLibrary(options, content, dataDir, logLevel, &audio)) return 1;
  if (!session.startRecording(options)) {
    std::fprintf(stderr, "fizzlet: cannot record to %s\n", options.recordFile.c_str());
    return kExitBadRecording;
  }

  fizzlet_desktop::StopSignals::install(&SdlInput::wake);
  SdlInput::Sink engineSink = SdlInput::engineSink();
  // The window's size and visibility reach the game through the C API, as a phone's do; its touches and
  // keys go into the engine's input stream by the translator's rules, as every host's do.
  engineSink.background = [] { fizzlet_pause(); };
  engineSink.foreground = [] { fizzlet_resume(); };
  engineSink.resized = [](int w, int h) { fizzlet_surface_changed(w, h); };
  engineSink.toggleFullscreen = [&window] { window->setFullscreen(!window->isFullscreen()); };
  SdlInput input(session.liveSink(engineSink));
  input.setSizes(options.width, options.height, window->drawableWidth(), window->drawableHeight());

  JNI_OnLoad(nullptr, nullptr);
  surfaceReady(*window);
  session.begin(window->drawableWidth(), window->drawableHeight(), options);

  int status = 0;
  if (options.frames > 0) {
    status = runScreenshot(*window, input, session, options);
  } else {
    // Offscreen nobody can take over once a replay is over, so the player ends with it.
    if (session.replaying()) runReplay(*window, input, session, options);
    if (!session.isReplay() || !options.offscreen) {
      fizzlet_desktop::LiveLoop::Hooks hooks;
      hooks.afterFrame = [&options] {
        announceFirstFrame(options);
        afterFirstFrame(options);
      };
      hooks.stopRequested = &fizzlet_desktop::StopSignals::requested;
      fizzlet_desktop::LiveLoop(*window, input, session, options.showFps, std::move(hooks)).run();
    }
  }
  session.endReplay();
  // Every way out (window closed, a signal, the last of --frames, the back key on the main menu) leaves
  // as going to the background does: the records and the ad kit's data are saved, before the host goes.
  input.sink() = session.playerSink();
  input.leave();
  const int sessionStatus = session.finish();
  if (status == 0) status = sessionStatus;
  // The way out saved, but the save did not reach the disk: the player must hear it, not a success.
  if (SettingsStore::shared().lastFlushFailed()) {
    std::fprintf(stderr, "fizzlet: the game could not be saved in %s; progress since the last save is lost\n",
                 dataDir.c_str());
    if (status == 0) status = 1;
  }
  // Sounds stop before the device goes; the director's scenes go with the process.
  fizzlet_stop();
  stopDesktopHost();
  return status;
}
