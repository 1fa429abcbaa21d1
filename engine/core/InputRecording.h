// A recorded session of any host: what a host needs to replay it exactly (set-up, random state, the
// writable folder's files at the start, every frame step and every input event with its frame), and its
// text file.
//
// The file, version 2 (UTF-8 text, one item a line, fields separated by single spaces; version 1 is the
// same without "menu", and is read too):
//   fizzlet-recording 1                  first line: what the file is, and its format version
//   player VERSION                       the program that wrote it (information only)
//   size W H                             the view's size in pixels at the start
//   language en|zh                       the language the game ran in
//   channel N                            the host's channel (-1: from the configuration)
//   host on|off                          whether a Java host ran
//   random XXXX XXXX XXXX                the lrand48 state at the start (three 16-bit words, hex)
//   file NAME BASE64                     a file of the data folder at the start (plain names only)
//   step DT [xN]                         N frames (default 1) of DT seconds each
//   @F EVENT ...                         an input event handed to the game before frame F (from 0):
//       touch began|moved|ended|cancelled N ID X Y [ID X Y ...]   view pixels, as a finger gives them
//       back | menu | background | foreground | resize W H
//       | nav up|down|left|right|next|previous|activate | pointer X Y
//   final TEXT                           the game at the end (score, stage, fish, board), for checking
//   end STEPS CRC                        frames in all, and the CRC-32 (hex) of every byte before this line
// Numbers are written so they read back bit for bit. A file without its end line (the player was
// killed) replays up to its last whole line.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/InputEvent.h"

namespace engine {

class InputRecording {
 public:
  static constexpr int kFormatVersion = 2;

  using Event = InputEvent;
  struct File {
    std::string name;
    std::string bytes;
  };

  std::string playerVersion;
  int width = 480, height = 800;
  std::string language = "en";
  int channel = -1;
  bool host = false;
  unsigned short random[3] = {0, 0, 0};
  std::vector<File> files;
  std::vector<float> steps;   // one per frame
  std::vector<Event> events;  // in order; frames never decrease
  std::string finalState;     // empty when the file has none
  bool complete = false;      // the end line was there and its checksum matched

  // Reads a file; false with *error saying what is wrong (not a recording, a newer version, a damaged
  // line with its number, a checksum that does not match).
  static bool load(const std::string& path, InputRecording* out, std::string* error);
  static bool parse(const std::string& text, InputRecording* out, std::string* error);

  // The text of the lines, as written incrementally by the recorder.
  static std::string headerText(const InputRecording& header);
  static std::string stepText(float dt, uint64_t count);
  static std::string eventText(const Event& event);
  static std::string finalText(const std::string& state);
  // The end line, given the CRC-32 of everything written before it.
  static std::string endText(uint64_t steps, uint32_t crc);
  // CRC-32 of bytes, continuing from crc (0 for the first bytes).
  static uint32_t crcOf(const std::string& bytes, uint32_t crc = 0);

  // Names the recording may carry: a plain file name, no folders, not hidden, not the lock.
  static bool isPlainFileName(const std::string& name);
};

}  // namespace engine
