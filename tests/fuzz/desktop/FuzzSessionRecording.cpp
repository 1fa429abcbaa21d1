// Fuzz target: any bytes as a session recording handed to the desktop player to replay. What parses
// must be what a replay can follow: frames that never decrease and plain file names only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "SessionRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using fizzlet_desktop::SessionRecording;
  SessionRecording recording;
  std::string error;
  if (!SessionRecording::parse(std::string(reinterpret_cast<const char*>(data), size), &recording, &error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  uint64_t last = 0;
  for (const SessionRecording::Event& event : recording.events) {
    if (event.frame < last) std::abort();
    last = event.frame;
  }
  for (const SessionRecording::File& file : recording.files)
    if (!SessionRecording::isPlainFileName(file.name)) std::abort();
  return 0;
}
