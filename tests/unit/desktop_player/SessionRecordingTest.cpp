// The recording format read back: every kind of line, numbers bit for bit, and the checksum over it all.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SessionRecording.h"

using fizzlet_desktop::SessionRecording;
using Event = SessionRecording::Event;
using Kind = Event::Kind;

// Writes a whole recording with the text functions of SessionRecording, parses it and compares
// field by field. The pieces go into one string in file order: header, steps, events, final state,
// then an end line carrying the step count and a checksum of all the text before it. The same
// text, cut in the middle of a step line, is then parsed again to check what is kept of an
// unfinished recording.
TEST(SessionRecording, EveryLineReadsBackAsWritten) {
  SessionRecording header;
  header.playerVersion = "1.0.0";
  header.width = 720;
  header.height = 1280;
  header.language = "zh";
  header.channel = 4;
  header.host = true;
  header.random[0] = 0x330e;
  header.random[1] = 0xabcd;
  header.random[2] = 0x1234;
  // The explicit length 9 (seven characters of "<plist>", the zero byte and 0xff) keeps the string
  // from ending at the zero. The second file checks that empty content is still listed as a file.
  header.files = {{"Settings.xml", std::string("<plist>\0\xff", 9)}, {"empty.bin", ""}};
  std::string text = SessionRecording::headerText(header);

  std::vector<Event> events(7);
  events[0].kind = Kind::Touch;
  events[0].phase = 1;
  events[0].ids = {0, 3};
  // Values that a short decimal form would spoil: 0.1 has no exact float, and 719.99994 is the
  // float just below 720.
  events[0].xs = {0.1f, 719.99994f};
  events[0].ys = {1e-7f, 1279.5f};
  events[1].kind = Kind::Back;
  events[2].kind = Kind::Background;
  events[3].kind = Kind::Foreground;
  events[4].kind = Kind::Resize;
  events[4].width = 1080;
  events[4].height = 1920;
  events[5].kind = Kind::Navigate;
  events[5].key = engine::NavigationKey::Previous;
  events[6].kind = Kind::Pointer;
  events[6].xs = {12.25f};
  events[6].ys = {3.0e3f};
  const float odd = 0.016835f;  // a real frame's step, not a round number
  text += SessionRecording::stepText(1.0f / 60, 3);
  for (Event& e : events) {
    // An event carries the number of steps written before it. Three steps precede these events, so
    // they belong to frame 3, the fourth one counting from 0.
    e.frame = 3;
    text += SessionRecording::eventText(e);
  }
  text += SessionRecording::stepText(odd, 1);
  text += SessionRecording::finalText("score 5 board 0123");
  // 4 is the three equal steps plus the odd one. The checksum is taken before the end line is
  // appended, so it does not cover that line itself.
  text += SessionRecording::endText(4, SessionRecording::crcOf(text));

  SessionRecording read;
  std::string error;
  ASSERT_TRUE(SessionRecording::parse(text, &read, &error)) << error;
  EXPECT_TRUE(read.complete);
  EXPECT_EQ(read.playerVersion, "1.0.0");
  EXPECT_EQ(read.width, 720);
  EXPECT_EQ(read.height, 1280);
  EXPECT_EQ(read.language, "zh");
  EXPECT_EQ(read.channel, 4);
  EXPECT_TRUE(read.host);
  EXPECT_EQ(std::memcmp(read.random, header.random, sizeof header.random), 0);
  ASSERT_EQ(read.files.size(), 2u);
  EXPECT_EQ(read.files[0].bytes, header.files[0].bytes) << "binary bytes survive";
  EXPECT_EQ(read.files[1].bytes, "");
  ASSERT_EQ(read.steps.size(), 4u);
  EXPECT_EQ(read.steps[0], 1.0f / 60);
  EXPECT_EQ(read.steps[3], odd) << "bit for bit";
  ASSERT_EQ(read.events.size(), events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read.events[i].frame, 3u);
    EXPECT_EQ(read.events[i].kind, events[i].kind);
    EXPECT_EQ(read.events[i].phase, events[i].phase);
    EXPECT_EQ(read.events[i].ids, events[i].ids);
    EXPECT_EQ(read.events[i].xs, events[i].xs);
    EXPECT_EQ(read.events[i].ys, events[i].ys);
    EXPECT_EQ(read.events[i].width, events[i].width);
    EXPECT_EQ(read.events[i].key, events[i].key);
  }
  EXPECT_EQ(read.finalState, "score 5 board 0123");

  // Cut short by a kill: the whole lines before the cut still replay, marked incomplete.
  const std::string cut = text.substr(0, text.find("step 0.016835") + 5);
  // The cut leaves "step " without its number, so that line is dropped and three steps remain. The
  // events for frame 3 stand on whole lines before it and stay, though their frame has no step any
  // more. Parsing into the used object also has to replace its earlier four steps and its complete
  // flag.
  ASSERT_TRUE(SessionRecording::parse(cut, &read, &error)) << error;
  EXPECT_FALSE(read.complete);
  EXPECT_EQ(read.steps.size(), 3u);
  EXPECT_EQ(read.events.size(), events.size());
}
