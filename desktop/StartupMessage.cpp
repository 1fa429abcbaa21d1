// Start-up failures on standard error and, for a windowed run, in SDL's message box.
#include "StartupMessage.h"

#include <SDL.h>

#include <cstdio>

#include "DisplayCheck.h"
#include "base/Log.h"

namespace fizzlet_desktop {

void tellStartupFailure(const std::string& message, bool windowed) {
  std::fprintf(stderr, "fizzlet: %s\n", message.c_str());
  std::fflush(stderr);
  if (!windowed || !missingDisplayReason().empty()) return;
  engine::logInfo("player: telling the person at the display in a message box");
  // With the video driver up, SDL shows its own box on that display (without it, SDL would first try
  // helper programs that may be missing). A display that does not answer fails at once; standard error
  // has the message already.
  const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  // The box reads as sentences: a capital first letter, a line for each part.
  std::string text = message;
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  for (size_t at = text.find("; "); at != std::string::npos; at = text.find("; ", at)) text.replace(at, 2, ";\n");
  if (!video || SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Fizzlet", text.c_str(), nullptr) != 0)
    engine::logWarning("player: no message box (%s)", SDL_GetError());
  if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace fizzlet_desktop
