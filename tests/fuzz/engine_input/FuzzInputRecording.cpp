// Fuzz target: any bytes as an input recording handed to a host to replay. What parses must be what a
// replay can follow: frames that never decrease, touches within their fingers, plain file names only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/InputRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using engine::InputRecording;
  InputRecording recording;
  std::string error;
  if (!InputRecording::parse(std::string(reinterpret_cast<const char*>(data), size), &recording, &error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  uint64_t last = 0;
  for (const InputRecording::Event& event : recording.events) {
    if (event.frame < last || event.count < 0 || event.count > engine::InputEvent::kMaxTouches) std::abort();
    last = event.frame;
  }
  for (const InputRecording::File& file : recording.files)
    if (!InputRecording::isPlainFileName(file.name)) std::abort();
  return 0;
}
