// Writing and reading the session file; every line is checked, so a damaged file is an error with a
// line number, never a replay of something else.
#include "core/InputRecording.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/Base64.h"

namespace engine {

namespace {

// First word of a recording: headerText writes it and parse refuses a text whose first line lacks
// it.
const char kMagic[] = "fizzlet-recording";
// The position of a name is the enum's numeric value: eventText indexes the table with the phase,
// and parseEvent casts the found index back. Reordering either side alone would turn one phase
// into another.
const char* const kPhases[] = {"began", "moved", "ended", "cancelled"};
// Same rule as for the phases, with the values of NavigationKey: a key added there needs its name
// here at the same position, or eventText reads past the table.
const char* const kKeys[] = {"up", "down", "left", "right", "next", "previous", "activate"};
// A recording is a few hundred kilobytes an hour; anything far larger is not one of ours.
constexpr size_t kMaxFileBytes = 64u << 20;

// Nine significant digits are enough for a float to come back bit for bit through readFloat, so a
// replay gets the recorded steps and coordinates. The float nearest 1/60 is written as
// 0.0166666675.
std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

// Splits at single spaces without merging them: "a  b" gives "a", "" and "b", so a doubled space
// changes the field count and the exact size checks in parse refuse the line. An empty line gives
// no fields.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    const size_t space = line.find(' ', i);
    const size_t end = space == std::string::npos ? line.size() : space;
    out.push_back(line.substr(i, end - i));
    i = end + 1;
  }
  // A last field may be empty (an empty file's contents).
  if (!line.empty() && line.back() == ' ') out.push_back("");
  return out;
}

// The whole text must be one finite number. errno is cleared first because strtof leaves it alone
// on success, and the isfinite test is needed because strtof accepts "inf" and "nan". The output
// is written on success alone.
bool readFloat(const std::string& text, float* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const float value = std::strtof(text.c_str(), &end);
  if (errno != 0 || !end || *end != '\0' || !std::isfinite(value)) return false;
  *out = value;
  return true;
}

// The digit check comes first because strtoll would also take leading blanks, a plus sign or
// trailing text. A minus is allowed in front when something follows it, so "-1" passes and "-"
// fails. A 19-digit number too large for long long is clamped by strtoll and then fails the range
// test, as the callers' limits are far lower.
bool readInt(const std::string& text, long long min, long long max, long long* out) {
  if (text.empty() || text.size() > 19) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] >= '0' && text[i] <= '9') && !(i == 0 && text[i] == '-' && text.size() > 1)) return false;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value < min || value > max) return false;
  *out = value;
  return true;
}

// Takes one to four lower-case hex digits, the form headerText writes, so the value fits 16 bits:
// "330e" gives 13070. Upper-case digits are refused.
bool readHexWord(const std::string& text, unsigned short* out) {
  if (text.empty() || text.size() > 4) return false;
  unsigned value = 0;
  for (char c : text) {
    const int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  *out = static_cast<unsigned short>(value);
  return true;
}

template <size_t N>
int indexOf(const char* const (&names)[N], const std::string& name) {
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<int>(i);
  return -1;
}

// Padded to eight digits because parse compares the checksum as text: 0x1a2b has to read
// "00001a2b".
std::string hex(uint32_t crc) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(crc));
  return text;
}

// One event line's fields after "@F": false when they do not make an event.
bool parseEvent(const std::vector<std::string>& f, int version, InputEvent* e) {
  using Kind = InputEvent::Kind;
  // parse has checked that there are at least two fields. On a false return the event may be half
  // filled, and parse then gives up on the whole text.
  const std::string& what = f[1];
  if (what == "touch") {
    if (f.size() < 4) return false;
    e->kind = Kind::Touch;
    const int phase = indexOf(kPhases, f[2]);
    long long count = 0;
    // The count is limited to 1 to 10 before it is used, so the loop below cannot overrun the
    // event's arrays. Each finger takes three fields (id, x, y): two fingers need exactly 4 + 6 =
    // 10 fields.
    if (phase < 0 || !readInt(f[3], 1, InputEvent::kMaxTouches, &count) ||
        f.size() != 4 + 3 * static_cast<size_t>(count))
      return false;
    e->phase = static_cast<InputEvent::Phase>(phase);
    e->count = static_cast<int>(count);
    for (int i = 0; i < e->count; ++i) {
      long long id = 0;
      const size_t at = 4 + 3 * static_cast<size_t>(i);
      if (!readInt(f[at], 0, 1000, &id) || !readFloat(f[at + 1], &e->xs[i]) || !readFloat(f[at + 2], &e->ys[i]))
        return false;
      e->ids[i] = static_cast<int>(id);
    }
    return true;
  }
  // "menu" belongs to format version 2 and later. In a version 1 recording it falls through to the
  // final return and is reported as a damaged event.
  if (what == "back" || what == "background" || what == "foreground" || (what == "menu" && version >= 2)) {
    e->kind = what == "back"         ? Kind::Back
              : what == "menu"       ? Kind::Menu
              : what == "background" ? Kind::Background
                                     : Kind::Foreground;
    return f.size() == 2;
  }
  if (what == "resize") {
    long long w = 0, h = 0;
    e->kind = Kind::Resize;
    if (f.size() != 4 || !readInt(f[2], 1, 16384, &w) || !readInt(f[3], 1, 16384, &h)) return false;
    e->width = static_cast<int>(w);
    e->height = static_cast<int>(h);
    return true;
  }
  if (what == "nav") {
    const int key = f.size() == 3 ? indexOf(kKeys, f[2]) : -1;
    if (key < 0) return false;
    e->kind = Kind::Key;
    e->key = static_cast<NavigationKey>(key);
    return true;
  }
  if (what == "pointer") {
    float x = 0, y = 0;
    if (f.size() != 4 || !readFloat(f[2], &x) || !readFloat(f[3], &y)) return false;
    *e = InputEvent::pointer(x, y);
    return true;
  }
  return false;
}

// CRC-32 (IEEE 802.3, as zlib and PNG compute it), bit by bit: recordings are small.
uint32_t crc32Of(const std::string& bytes, uint32_t crc) {
  // Inverting on entry and again on exit lets calls be chained: passing the result for one piece
  // as the start for the next gives the checksum of both joined. InputRecorder relies on this to
  // keep a running checksum from 0.
  crc = ~crc;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // The subtraction makes a mask from the lowest bit, all ones when it is set and zero
    // otherwise, so the polynomial is applied without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace

// Used by the recorder when it collects files and by parse when it reads them, so both accept the
// same names. With no slash and no leading dot, a name cannot point out of its folder, and with no
// space it stays one field of its line.
bool InputRecording::isPlainFileName(const std::string& name) {
  // Not hidden files (temporaries of an atomic write), and never the player's lock.
  if (name.empty() || name.size() > 128 || name[0] == '.' || name == "fizzlet.lock") return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
          c == '-'))
      return false;
  return true;
}

// Writes one keyed line per setting, in the form parse expects, and these lines must come before
// the first step or event. The saved files go last.
std::string InputRecording::headerText(const InputRecording& h) {
  std::ostringstream s;
  s << kMagic << " " << kFormatVersion << "\n";
  s << "player " << (h.playerVersion.empty() ? "unknown" : h.playerVersion) << "\n";
  s << "size " << h.width << " " << h.height << "\n";
  s << "language " << h.language << "\n";
  s << "channel " << h.channel << "\n";
  s << "host " << (h.host ? "on" : "off") << "\n";
  char random[32];
  std::snprintf(random, sizeof random, "%04x %04x %04x", h.random[0], h.random[1], h.random[2]);
  s << "random " << random << "\n";
  // Base64 turns arbitrary bytes into a single field without spaces or newlines, so file contents
  // cannot break the line structure.
  for (const File& f : h.files)
    s << "file " << f.name << " "
      << base64Encode(reinterpret_cast<const unsigned char*>(f.bytes.data()), f.bytes.size()) << "\n";
  return s.str();
}

// Equal consecutive steps share a line: 60 frames of 1/60 give "step 0.0166666675 x60", and a
// single frame leaves the count out. parse expands the run again.
std::string InputRecording::stepText(float dt, uint64_t count) {
  return "step " + number(dt) + (count > 1 ? " x" + std::to_string(count) : "") + "\n";
}

// The frame number must equal the count of steps written before this line, or parse refuses the
// recording. The recorder therefore flushes its pending steps first. byKey is not written, so it
// comes back with its default.
std::string InputRecording::eventText(const Event& e) {
  std::string line = "@" + std::to_string(e.frame) + " ";
  switch (e.kind) {
    case Event::Kind::Touch:
      // The mask keeps the index within the four phase names.
      line += std::string("touch ") + kPhases[static_cast<int>(e.phase) & 3] + " " + std::to_string(e.count);
      for (int i = 0; i < e.count; ++i)
        line += " " + std::to_string(e.ids[i]) + " " + number(e.xs[i]) + " " + number(e.ys[i]);
      break;
    case Event::Kind::Back:
      line += "back";
      break;
    case Event::Kind::Menu:
      line += "menu";
      break;
    case Event::Kind::Background:
      line += "background";
      break;
    case Event::Kind::Foreground:
      line += "foreground";
      break;
    case Event::Kind::Resize:
      line += "resize " + std::to_string(e.width) + " " + std::to_string(e.height);
      break;
    case Event::Kind::Key:
      line += std::string("nav ") + kKeys[static_cast<int>(e.key)];
      break;
    case Event::Kind::Pointer:
      line += "pointer " + number(e.xs[0]) + " " + number(e.ys[0]);
      break;
  }
  return line + "\n";
}

// The state may contain spaces, since parse takes the rest of the line whole, but a newline in it
// would end the line early and leave the remainder to be read as another key.
std::string InputRecording::finalText(const std::string& state) {
  return "final " + state + "\n";
}

uint32_t InputRecording::crcOf(const std::string& bytes, uint32_t crc) {
  return crc32Of(bytes, crc);
}

// The checksum has to cover the text before this line and not the line itself, which is why the
// recorder passes its running value before writing the result.
std::string InputRecording::endText(uint64_t steps, uint32_t crc) {
  return "end " + std::to_string(steps) + " " + hex(crc) + "\n";
}

// Reads the whole file and leaves the format to parse, whose messages get the path put in front.
// The size limit is tested before any parsing.
bool InputRecording::load(const std::string& path, InputRecording* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read the recording " + path;
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  if (text.size() > kMaxFileBytes) {
    *error = path + " is far too large to be a recording";
    return false;
  }
  if (!parse(text, out, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

// Goes line by line and stops at the first error. The output is reset at the start and filled
// along the way, so after a false return it may hold part of a recording and should not be used.
bool InputRecording::parse(const std::string& text, InputRecording* out, std::string* error) {
  *out = InputRecording();
  size_t at = 0;
  int lineNumber = 0;
  bool sawRandom = false, sawSize = false;
  int formatVersion = kFormatVersion;
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  while (at < text.size()) {
    const size_t newline = text.find('\n', at);
    if (newline == std::string::npos) break;  // a last line cut short by a kill is dropped
    const std::string line = text.substr(at, newline - at);
    // Kept for the end line, whose checksum covers the bytes up to its own start.
    const size_t lineStart = at;
    at = newline + 1;
    ++lineNumber;
    const std::vector<std::string> f = fields(line);
    if (lineNumber == 1) {
      if (f.size() != 2 || f[0] != kMagic) {
        *error = "not a Fizzlet recording (it does not start with \"fizzlet-recording\")";
        return false;
      }
      long long version = 0;
      if (!readInt(f[1], 1, 1000000, &version)) return fail("the format version is not a number");
      // Older versions stay readable. A newer one is refused here, before its lines could be
      // misread.
      if (version < 1 || version > kFormatVersion)
        return fail("a recording of format version " + f[1] + "; this player reads versions 1 to " +
                    std::to_string(kFormatVersion));
      formatVersion = static_cast<int>(version);
      continue;
    }
    if (f.empty() || f[0].empty()) return fail("an empty line");
    const std::string& key = f[0];
    // The set-up describes the state before the first frame, so such a line is an error once a
    // step or an event has been read.
    if (!out->steps.empty() || !out->events.empty()) {
      if (key == "player" || key == "size" || key == "language" || key == "channel" || key == "host" ||
          key == "random" || key == "file")
        return fail("\"" + key + "\" after the first frame");
    }
    long long n = 0;
    if (key == "player") {
      if (f.size() != 2) return fail("a player line wants one version");
      out->playerVersion = f[1];
    } else if (key == "size") {
      long long w = 0, h = 0;
      if (f.size() != 3 || !readInt(f[1], 16, 8192, &w) || !readInt(f[2], 16, 8192, &h)) return fail("a bad size");
      out->width = static_cast<int>(w);
      out->height = static_cast<int>(h);
      sawSize = true;
    } else if (key == "language") {
      if (f.size() != 2 || (f[1] != "en" && f[1] != "zh")) return fail("the language is not en or zh");
      out->language = f[1];
    } else if (key == "channel") {
      if (f.size() != 2 || !readInt(f[1], -1, 99, &n)) return fail("a bad channel");
      out->channel = static_cast<int>(n);
    } else if (key == "host") {
      if (f.size() != 2 || (f[1] != "on" && f[1] != "off")) return fail("host is not on or off");
      out->host = f[1] == "on";
    } else if (key == "random") {
      if (f.size() != 4 || !readHexWord(f[1], &out->random[0]) || !readHexWord(f[2], &out->random[1]) ||
          !readHexWord(f[3], &out->random[2]))
        return fail("a bad random state");
      sawRandom = true;
    } else if (key == "file") {
      if (f.size() != 3 || !isPlainFileName(f[1])) return fail("a file line wants a plain file name and its contents");
      // The buffer is sized for the largest possible result and then cut to the length the decoder
      // reports.
      std::string bytes(base64DecodedCapacity(f[2].size()), '\0');
      size_t length = 0;
      if (base64Decode(reinterpret_cast<const unsigned char*>(f[2].data()), f[2].size(), Base64Rule::kStrict,
                       reinterpret_cast<unsigned char*>(&bytes[0]), &length) != Base64Error::kNone)
        return fail("the contents of " + f[1] + " are damaged");
      bytes.resize(length);
      out->files.push_back({f[1], bytes});
    } else if (key == "step") {
      float dt = 0;
      long long count = 1;
      if (f.size() < 2 || f.size() > 3 || !readFloat(f[1], &dt) || dt < 0 || dt > 10) return fail("a bad frame step");
      if (f.size() == 3 && (f[2].size() < 2 || f[2][0] != 'x' || !readInt(f[2].substr(1), 1, 100000000, &count)))
        return fail("a bad step count");
      // A short line can stand for a huge run, so the total is checked before the vector grows:
      // after 60 million frames, a further x50000000 is refused.
      if (out->steps.size() + static_cast<size_t>(count) > 100000000u) return fail("too many frames");
      out->steps.insert(out->steps.end(), static_cast<size_t>(count), dt);
    } else if (key[0] == '@') {
      long long frame = 0;
      Event e;
      if (f.size() < 2 || !readInt(key.substr(1), 0, 100000000, &frame) || !parseEvent(f, formatVersion, &e))
        return fail("a damaged event");
      // Set after parseEvent, because its pointer branch replaces the whole event and would wipe
      // an earlier value.
      e.frame = static_cast<uint64_t>(frame);
      // An event belongs to the frame about to be stepped: after 120 steps it has to read @120. A
      // lost or repeated step line before it shows up here.
      if (e.frame != out->steps.size())
        return fail("an event for frame " + key.substr(1) + " among the steps of frame " +
                    std::to_string(out->steps.size()));
      out->events.push_back(e);
    } else if (key == "final") {
      // Six is the length of "final " with its space. The raw line is used instead of the fields,
      // so spaces inside the state survive.
      out->finalState = line.size() > 6 ? line.substr(6) : "";
    } else if (key == "end") {
      if (f.size() != 3 || !readInt(f[1], 0, 100000000, &n)) return fail("a damaged end line");
      // Tested before the checksum, so that a wrong frame count gets the more telling message.
      if (static_cast<size_t>(n) != out->steps.size())
        return fail("the end line counts " + f[1] + " frames, the file holds " + std::to_string(out->steps.size()));
      if (f[2] != hex(crcOf(text.substr(0, lineStart))))
        return fail("the checksum does not match: the file was changed or damaged");
      if (at != text.size()) return fail("text after the end line");
      // Set here alone. A recording cut off before its end line still parses successfully with
      // complete left false, and its checksum is then not verified, so a caller that needs a whole
      // session must look at this flag.
      out->complete = true;
      break;
    } else {
      return fail("unknown line \"" + key + "\"");
    }
  }
  // Reached with an empty text, or one that holds no newline at all.
  if (lineNumber == 0) {
    *error = "not a Fizzlet recording";
    return false;
  }
  // The size and the random state have to be given. The other set-up lines may be missing and then
  // keep the defaults of InputRecording.
  if (!sawSize || !sawRandom) {
    *error = "the recording's set-up (size, random state) is missing";
    return false;
  }
  return true;
}

}  // namespace engine
