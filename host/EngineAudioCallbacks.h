// One of the engine's own sound devices (SDL2_mixer, Web Audio) as a host's audio callback table, for the
// hosts that play sound with an engine back end of their own: the desktop player and the page.
#pragma once
#include "fizzlet/fizzlet.h"

namespace engine {
class AudioEngine;
}

// A table whose calls go to `device` (kept by the caller for the process's life).
fizzlet_audio_callbacks engineAudioCallbacks(engine::AudioEngine* device);
