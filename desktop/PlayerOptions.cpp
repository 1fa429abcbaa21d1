// The desktop player's command line.
#include "PlayerOptions.h"

#include <cstdlib>

namespace fizzlet_desktop {

namespace {

// Turns the argument list into a PlayerOptions in one pass from left to right, stopping at the
// first error. Number and size values go through strict parsers that report only success or
// failure, and the option's branch words the message. Checks that involve two options wait until
// the pass is over, so the order of the options does not matter to them. Callers must look at ok()
// before using the settings.
bool parseInt(const std::string& text, int min, int max, int* out) {
  // Nine digits at most keep the value within an int, 999999999 being the largest; longer text is
  // refused even when it is only leading zeros.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  // Only digits get this far, so signs, spaces and trailing letters have already been refused and
  // strtol needs no end pointer.
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value < min || value > max) return false;
  *out = static_cast<int>(value);
  return true;
}

// Splits at the first x: 480x800 gives 480 and 800, while 480x800x2 fails because 800x2 is not all
// digits. Each side must be from 16 to 8192. The width may already be stored when the height
// fails, so the caller has to treat false as an error.
bool parseSize(const std::string& text, int* w, int* h) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return parseInt(text.substr(0, x), 16, 8192, w) && parseInt(text.substr(x + 1), 16, 8192, h);
}

}  // namespace

PlayerOptions parsePlayerOptions(const std::vector<std::string>& args) {
  PlayerOptions o;
  for (size_t i = 0; i < args.size() && o.ok(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasInlineValue = false;
    const size_t eq = arg.find('=');
    // Only long options are split, and at the first equals sign, so --data-dir=a=b gives the value
    // a=b.
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasInlineValue = true;
    }
    // Takes the inline value if there is one, else the next argument, and moves i past it so that
    // the loop does not read it as an option. The next argument is taken whatever it looks like:
    // --data-dir --fps names a folder called --fps.
    auto needValue = [&](std::string* out) {
      if (hasInlineValue) {
        *out = value;
      } else if (i + 1 < args.size()) {
        *out = args[++i];
      } else {
        o.error = arg + " needs a value";
        return false;
      }
      return true;
    };
    std::string v;
    // A value that may not be empty, into `field`; an empty one is an error saying what the option wants.
    auto needText = [&](std::string* field, const char* wants) {
      if (!needValue(&v)) return;
      if (v.empty())
        o.error = arg + " wants " + wants;
      else
        *field = v;
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--quiet" || arg == "-q") {
      // The last of --quiet and --verbose on the line wins, as both set the same level.
      o.logLevel = 3;
    } else if (arg == "--verbose" || arg == "-v") {
      o.logLevel = 0;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--record") {
      needText(&o.recordFile, "a file name");
    } else if (arg == "--replay") {
      needText(&o.replayFile, "a file name");
    } else if (arg == "--size") {
      // When the value is missing, needValue has set its own error and the short circuit keeps it
      // from being replaced.
      if (needValue(&v) && !parseSize(v, &o.width, &o.height)) o.error = "--size wants WxH, like 480x800";
    } else if (arg == "--lang") {
      if (needValue(&v)) {
        if (v == "zh" || v == "en")
          o.language = v;
        else
          o.error = "--lang wants zh or en";
      }
    } else if (arg == "--data-dir") {
      needText(&o.dataDir, "a folder");
    } else if (arg == "--resources") {
      needText(&o.resourceDir, "a folder");
    } else if (arg == "--frames") {
      // Starting from 1 keeps 0 free to mean that the option was not given, which the checks after
      // the loop rely on.
      if (needValue(&v) && !parseInt(v, 1, 1000000, &o.frames)) o.error = "--frames wants a number from 1";
    } else if (arg == "--screenshot") {
      needText(&o.screenshot, "a file name");
    } else if (arg == "--fps") {
      o.showFps = true;
    } else if (arg == "--no-vsync") {
      o.vsync = false;
    } else if (arg == "--offscreen") {
      o.offscreen = true;
    } else if (arg == "--first-frame-line") {
      o.announceFirstFrame = true;
    } else if (arg == "--no-host") {
      o.noHost = true;
    } else if (arg == "--channel") {
      // Zero is a valid channel here, so the default of -1 is what marks the option as absent.
      if (needValue(&v) && !parseInt(v, 0, 99, &o.channel)) o.error = "--channel wants a number from 0 to 99";
    } else {
      // Quotes the argument as typed, with any inline value, since arg may have been cut at the
      // equals sign.
      o.error = "unknown option " + args[i];
    }
  }
  // The ok() tests keep an earlier error from being overwritten, so the first problem found is the
  // one reported.
  if (o.ok() && !o.screenshot.empty() && o.frames == 0) o.error = "--screenshot needs --frames N";
  if (o.ok() && !o.recordFile.empty() && !o.replayFile.empty()) o.error = "--record and --replay do not go together";
  if (o.frames > 0) o.offscreen = true;
  return o;
}

// The defaults in this text are written by hand: a change to PlayerOptions or to the parser, such
// as another default size, has to be made here too.
std::string playerUsage(const std::string& program) {
  return "usage: " + program +
         " [options]\n"
         "Plays Fizzlet in a window.\n\n"
         "  --size WxH         frame size in pixels (default 480x800; 540x960, 720x1280, 1080x1920...)\n"
         "  --lang zh|en       language (default from the locale)\n"
         "  --data-dir DIR     where settings and saved games live (default ~/.local/share/fizzlet)\n"
         "  --resources DIR    the Resources folder (default: the build tree's Resources)\n"
         "  --frames N         run N frames at a fixed 1/60 s step offscreen, then quit\n"
         "  --screenshot FILE  with --frames: save the last frame as a PNG\n"
         "  --fps              show the frame rate in the window title\n"
         "  --no-vsync         do not wait for the display between frames\n"
         "  --offscreen        no window on screen (SDL's offscreen video driver)\n"
         "  --first-frame-line print \"first frame\" on standard output once it is drawn\n"
         "  --no-host          no embedded Java host: the game runs on the bridge's defaults\n"
         "  --channel N        the desktop host's distribution channel (default from config/fizzlet.cfg)\n"
         "  --fullscreen       start fullscreen\n"
         "  --record FILE      write a recording of this session (seeds, frame steps, input) to FILE\n"
         "  --replay FILE      play a recording back (with --frames N --screenshot F.png: a picture of frame N)\n"
         "  --quiet, -q        log errors only\n"
         "  --verbose, -v      log everything, debug lines included (FIZZLET_LOG=debug|info|warning|error too)\n"
         "  --version          the player's version\n"
         "  --help             this text\n\n"
         "Keys: arrows or WASD move the board cursor, Enter or Space touches the cat under it; Tab and the\n"
         "arrows move between buttons and Enter presses one; Escape or Backspace is the back key;\n"
         "F11 or Alt+Enter switches fullscreen; F5 recreates the window (a lost GL context); F1 toggles the\n"
         "frame rate.\n";
}

}  // namespace fizzlet_desktop
