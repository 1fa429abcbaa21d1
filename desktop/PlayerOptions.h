// The desktop player's command line: parsed into settings, with a usage text; bad input is an error
// message, never a crash.
#pragma once
#include <string>
#include <vector>

namespace fizzlet_desktop {

struct PlayerOptions {
  int width = 480;
  int height = 800;
  std::string language;     // "zh" or "en"; empty: from the locale
  std::string dataDir;      // empty: the user's data folder
  std::string resourceDir;  // empty: Resources next to the build tree
  int frames = 0;           // > 0: run this many fixed steps offscreen, then stop
  std::string screenshot;   // with frames: where the last frame goes (PNG)
  bool showFps = false;
  bool vsync = true;
  bool offscreen = false;           // no window on screen (implied by --frames)
  bool announceFirstFrame = false;  // print a line when the first frame is on screen (start-up timing)
  bool noHost = false;              // no embedded JVM: the game runs on the bridge's defaults
  int channel = -1;                 // the desktop host's distribution channel; -1: from the configuration
  bool help = false;
  bool version = false;     // print the version and stop
  int logLevel = 1;         // 0 debug (--verbose), 1 info, 3 errors only (--quiet)
  bool fullscreen = false;  // start fullscreen (F11 and Alt+Enter switch at run time)
  std::string recordFile;   // write what replays this session here
  std::string replayFile;   // play this recording back instead of live input
  std::string error;        // set when the command line cannot be used

  bool ok() const { return error.empty(); }
};

PlayerOptions parsePlayerOptions(const std::vector<std::string>& args);
std::string playerUsage(const std::string& program);

}  // namespace fizzlet_desktop
