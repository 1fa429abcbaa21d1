// The recording format read back: every kind of line, numbers bit for bit, and the checksum over it all;
// a file of the first version still reads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/InputRecording.h"

using engine::InputEvent;
using engine::InputRecording;
using Event = InputRecording::Event;
using Kind = Event::Kind;

TEST(InputRecording, EveryLineReadsBackAsWritten) {
  InputRecording header;
  header.playerVersion = "1.0.0";
  header.width = 720;
  header.height = 1280;
  header.language = "zh";
  header.channel = 4;
  header.host = true;
  header.random[0] = 0x330e;
  header.random[1] = 0xabcd;
  header.random[2] = 0x1234;
  header.files = {{"Settings.xml", std::string("<plist>\0\xff", 9)}, {"empty.bin", ""}};
  std::string text = InputRecording::headerText(header);

  const int ids[] = {0, 3};
  const float xs[] = {0.1f, 719.99994f}, ys[] = {1e-7f, 1279.5f};
  std::vector<Event> events = {
      InputEvent::touches(InputEvent::Phase::Moved, 2, ids, xs, ys),
      InputEvent::simple(Kind::Back),
      InputEvent::simple(Kind::Menu),
      InputEvent::simple(Kind::Background),
      InputEvent::simple(Kind::Foreground),
      InputEvent::resize(1080, 1920),
      InputEvent::navigation(engine::NavigationKey::Previous),
      InputEvent::pointer(12.25f, 3.0e3f),
  };
  const float odd = 0.016835f;  // a real frame's step, not a round number
  text += InputRecording::stepText(1.0f / 60, 3);
  for (Event& e : events) {
    e.frame = 3;
    text += InputRecording::eventText(e);
  }
  text += InputRecording::stepText(odd, 1);
  text += InputRecording::finalText("score 5 board 0123");
  text += InputRecording::endText(4, InputRecording::crcOf(text));

  InputRecording read;
  std::string error;
  ASSERT_TRUE(InputRecording::parse(text, &read, &error)) << error;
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
  for (size_t i = 0; i < events.size(); ++i) EXPECT_TRUE(read.events[i] == events[i]) << "event " << i;
  EXPECT_EQ(read.finalState, "score 5 board 0123");

  // Cut short by a kill: the whole lines before the cut still replay, marked incomplete.
  const std::string cut = text.substr(0, text.find("step 0.016835") + 5);
  ASSERT_TRUE(InputRecording::parse(cut, &read, &error)) << error;
  EXPECT_FALSE(read.complete);
  EXPECT_EQ(read.steps.size(), 3u);
  EXPECT_EQ(read.events.size(), events.size());
}

TEST(InputRecording, TheFirstVersionReadsAndItsChecksumIsZlibs) {
  // Written by the first player (zlib's CRC-32 in its end line); "menu" did not exist then.
  const std::string v1 =
      "fizzlet-recording 1\nsize 480 800\nrandom 0000 0000 0000\nstep 0.0166666675 x2\n@2 touch began 1 0 240 438\n";
  InputRecording read;
  std::string error;
  ASSERT_TRUE(InputRecording::parse(v1, &read, &error)) << error;
  EXPECT_EQ(InputRecording::crcOf("123456789"), 0xcbf43926u) << "the standard check value";
  EXPECT_FALSE(InputRecording::parse(v1 + "@2 menu\n", &read, &error));
  EXPECT_NE(error.find("line 6"), std::string::npos) << error;
}
