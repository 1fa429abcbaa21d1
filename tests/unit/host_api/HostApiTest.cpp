// The C API as a careless host uses it: wrong calls get one log line and change nothing, pause stops frame
// requests and drops input, a log callback may call back in, answers and frames from two threads, work
// queued from another thread wakes the host.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DataSource.h"
#include "GameUser.h"
#include "HostBridge.h"
#include "base/Log.h"
#include "base/RefString.h"
#include "core/GLView.h"
#include "core/InputRecording.h"
#include "fizzlet/fizzlet.h"
#include "services/AudioEngine.h"
#include "services/HttpClient.h"
#include "services/HttpRequest.h"
#include "support/FileTestSupport.h"
#include "support/LocalHttpServer.h"

namespace {

std::mutex gLinesMutex;
std::vector<std::string> gLines;

void capture(void*, int, const char* line) {
  std::lock_guard<std::mutex> lock(gLinesMutex);
  gLines.push_back(line);
}

int linesWith(const std::string& part) {
  std::lock_guard<std::mutex> lock(gLinesMutex);
  int n = 0;
  for (const std::string& l : gLines) n += l.find(part) != std::string::npos;
  return n;
}

std::string dataFolder() {
  const std::string folder = testing::TempDir() + "host_api_" + std::to_string(getpid()) + "/";
  mkdir(folder.c_str(), 0700);
  return folder;
}

fizzlet_start_info startInfo(const std::string& data, fizzlet_log_fn log = capture) {
  fizzlet_start_info info{};
  info.struct_size = sizeof info;
  info.content_folder = "Resources";
  info.writable_folder = data.c_str();
  info.log = log;
  return info;
}

}  // namespace

TEST(HostApi, WrongUsesGetOneLineEach) {
  engine::setLogSink([](engine::LogLevel, const std::string& line) { capture(nullptr, 0, line.c_str()); });
  // Before start: each call is refused, once each.
  EXPECT_EQ(FIZZLET_REFUSED, fizzlet_frame());
  EXPECT_EQ(FIZZLET_REFUSED, fizzlet_surface_created(480, 800));
  EXPECT_EQ(-1, fizzlet_next_frame_delay());
  fizzlet_touch(FIZZLET_TOUCH_BEGIN, 0, 1, 1);
  EXPECT_EQ(0, fizzlet_key(FIZZLET_KEY_BACK));
  fizzlet_pause();
  fizzlet_stop();
  for (const char* f : {"fizzlet_frame", "fizzlet_surface_created", "fizzlet_next_frame_delay", "fizzlet_touches",
                        "fizzlet_key", "fizzlet_pause", "fizzlet_stop"})
    EXPECT_EQ(1, linesWith(std::string(f) + " refused: called before fizzlet_start")) << f;
  EXPECT_EQ(FIZZLET_REFUSED, fizzlet_start(nullptr));
  fizzlet_start_info small = startInfo(dataFolder());
  small.struct_size = 8;
  EXPECT_EQ(FIZZLET_REFUSED, fizzlet_start(&small));

  // Start, then the same again (continues) and other values (refused, the first stay).
  const std::string data = dataFolder();
  fizzlet_start_info info = startInfo(data);
  ASSERT_EQ(FIZZLET_OK, fizzlet_start(&info));
  EXPECT_EQ(FIZZLET_OK, fizzlet_start(&info));
  EXPECT_EQ(1, linesWith("started again with the same values"));
  const std::string huge(100000, 'x');
  fizzlet_start_info other = startInfo(data);
  other.content_folder = huge.c_str();
  other.language = "\xff\xfe zh";
  EXPECT_EQ(FIZZLET_REFUSED, fizzlet_start(&other));
  EXPECT_EQ(1, linesWith("the content folder differs"));

  // 0x0 is refused and launches nothing; a later real size launches and a new size re-fits the view.
  EXPECT_EQ(FIZZLET_REFUSED, fizzlet_surface_created(0, 0));
  EXPECT_EQ(FIZZLET_REFUSED, fizzlet_surface_changed(-5, 800));
  EXPECT_EQ(0, fizzlet_frame());
  EXPECT_EQ(FIZZLET_OK, fizzlet_surface_changed(480, 800));
  EXPECT_EQ(0, fizzlet_next_frame_delay());
  fizzlet_frame();
  EXPECT_EQ(engine::Size(480, 800), engine::GLView::shared()->getFrameSize());
  for (int i = 0; i < 60; ++i) fizzlet_frame();
  EXPECT_EQ(FIZZLET_OK, fizzlet_surface_changed(800, 480));
  fizzlet_frame();
  EXPECT_EQ(engine::Size(800, 480), engine::GLView::shared()->getFrameSize());
  EXPECT_EQ(engine::Size(480, 800), engine::GLView::shared()->getDesignResolutionSize()) << "profile kept";
  EXPECT_NEAR(engine::GLView::shared()->getViewPortRect().size.height, 480, 0.5) << "letterboxed";

  EXPECT_EQ(FIZZLET_REFUSED, fizzlet_frame_step(-1));
  EXPECT_EQ(FIZZLET_REFUSED, fizzlet_frame_step(std::nanf("")));
  EXPECT_EQ(2, linesWith("fizzlet_frame_step refused: the step is negative or not finite"));

  // Null and invalid strings are taken as texts.
  fizzlet_did_purchase_product(nullptr);
  fizzlet_purchase_product_failed("\xc3\x28");
  EXPECT_EQ(fizzlet_mm_app_key(nullptr, 0) > 0, true);
  char tiny[2] = {'a', 'b'};
  fizzlet_mm_app_key(tiny, sizeof tiny);
  EXPECT_EQ('a', tiny[0]) << "a buffer that is too small is left alone";

  // Pause: delay -1, input dropped, no frame; resume: frames again.
  fizzlet_pause();
  fizzlet_pause();
  EXPECT_EQ(1, linesWith("fizzlet_pause refused: already paused"));
  EXPECT_EQ(-1, fizzlet_next_frame_delay());
  fizzlet_touch(FIZZLET_TOUCH_BEGIN, 0, 240, 400);
  EXPECT_EQ(0, fizzlet_key(FIZZLET_KEY_BACK));
  EXPECT_EQ(2, linesWith("input while paused is dropped"));
  EXPECT_EQ(-1, fizzlet_next_frame_delay()) << "dropped input asks for no frame";
  EXPECT_EQ(0, fizzlet_frame());
  fizzlet_resume();
  fizzlet_resume();
  EXPECT_EQ(1, linesWith("fizzlet_resume refused: not paused"));
  EXPECT_EQ(0, fizzlet_next_frame_delay());
  EXPECT_EQ(1, fizzlet_frame());

  // Stop, then everything is refused; twice too.
  fizzlet_stop();
  fizzlet_stop();
  EXPECT_EQ(FIZZLET_REFUSED, fizzlet_frame());
  EXPECT_EQ(1, linesWith("fizzlet_stop refused: called after fizzlet_stop"));
  EXPECT_EQ(1, linesWith("fizzlet_frame refused: called after fizzlet_stop"));
}

namespace {
std::atomic<int> gReentries{0};
// A log callback that calls back in, and logs from inside itself.
void reentrantLog(void*, int, const char* line) {
  capture(nullptr, 0, line);
  if (gReentries.fetch_add(1) > 50) return;
  fizzlet_next_frame_delay();
  fizzlet_frame();
  fizzlet_surface_changed(0, 0);
}
}  // namespace

TEST(HostApi, ALogCallbackMayCallBackInAndThreadsMayCallAtOnce) {
  const std::string data = dataFolder();
  fizzlet_start_info info = startInfo(data, reentrantLog);
  ASSERT_EQ(FIZZLET_OK, fizzlet_start(&info));
  ASSERT_EQ(FIZZLET_OK, fizzlet_surface_created(480, 800));
  EXPECT_GT(gReentries.load(), 0);
  // The refusals the callback caused went to stderr, not round through the callback again.

  // Answers and touches from other threads while this one draws, and a thread trying to draw too: answers
  // keep their order, the intruder is refused, nothing breaks.
  std::atomic<bool> stop{false};
  std::thread answers([] {
    for (int i = 1; i <= 10000; ++i) fizzlet_did_submit_score(i);
  });
  std::thread intruder([&stop] {
    while (!stop) fizzlet_frame();
  });
  std::thread touches([] {
    for (int i = 0; i < 10000; ++i) fizzlet_touch(i % 2 ? FIZZLET_TOUCH_END : FIZZLET_TOUCH_BEGIN, 1, 5, 5);
  });
  for (int i = 0; i < 200; ++i) fizzlet_frame();
  answers.join();
  touches.join();
  stop = true;
  intruder.join();
  fizzlet_frame();
  EXPECT_EQ(10000.0, DataSource::sharedDataSource()->getGameUser()->getLeaderboardHighScore());
}

namespace {
std::vector<std::string> gSounds;
void sound(const char* what, const char* path) {
  gSounds.push_back(std::string(what) + (path ? std::string(" ") + path : std::string()));
}
int hostChannel(void*, int* channel) {
  *channel = 4;
  return FIZZLET_HOST_DONE;
}
int hostVersion(void*, const char** text) {
  *text = "9.9";
  return FIZZLET_HOST_DONE;
}
int hostFails(void*, int* shown) {
  *shown = 1;
  return FIZZLET_HOST_FAILED;
}
}  // namespace

// The "host" audio back end hands every sound call to the table, with absolute paths and clamped volumes;
// the host callbacks carry the bridge's calls, a failed or missing one gives the bridge's default.
TEST(HostApi, SoundAndOutwardCallsGoToTheHostsTables) {
  fizzlet_audio_callbacks audio{};
  audio.play_effect = [](void*, const char* path, int) {
    sound("play_effect", path);
    return 7u;
  };
  audio.pause_music = [](void*) { sound("pause_music", nullptr); };
  audio.pause_all_effects = [](void*) { sound("pause_all_effects", nullptr); };
  audio.set_effects_volume = [](void*, float v) { sound(v == 0 ? "effects 0" : "effects other", nullptr); };
  fizzlet_host_callbacks host{};
  host.get_channel = hostChannel;
  host.get_app_version = hostVersion;
  host.show_interstitial_ad = hostFails;
  const std::string data = dataFolder();
  fizzlet_start_info info = startInfo(data);
  info.audio = "host";
  info.audio_callbacks = &audio;
  info.host_callbacks = &host;
  ASSERT_EQ(FIZZLET_OK, fizzlet_start(&info));
  ASSERT_EQ(FIZZLET_OK, fizzlet_surface_created(480, 800));
  // Past the splash at a fixed step.
  for (int i = 0; i < 60; ++i) fizzlet_frame_step(1.0f / 60.0f);

  EXPECT_EQ(4, getChannel());
  EXPECT_EQ("9.9", ZVJniGetAppVersion()->getString());
  EXPECT_FALSE(showInterstitialAd()) << "a failed call gives the default";
  EXPECT_TRUE(ZVJniGetZVAdKitFolderPath()->getString().empty()) << "a missing call gives the default";

  // What the game's sound code calls, as the button sound plays it.
  EXPECT_EQ(7u, engine::AudioEngine::shared().playEffect("EffectButton.wav"));
  engine::AudioEngine::shared().setEffectsVolume(std::nanf(""));
  EXPECT_EQ(0.0f, engine::AudioEngine::shared().getEffectsVolume());
  fizzlet_pause();
  ASSERT_FALSE(gSounds.empty());
  bool played = false;
  for (const std::string& s : gSounds) {
    if (s.rfind("play_effect /", 0) != 0) continue;
    played = true;
    struct stat st;
    EXPECT_EQ(0, stat(s.substr(12).c_str(), &st)) << s;
  }
  EXPECT_TRUE(played) << "the effect, with an absolute path";
  const auto has = [](const char* s) { return std::find(gSounds.begin(), gSounds.end(), s) != gSounds.end(); };
  EXPECT_TRUE(has("effects 0"));
  EXPECT_TRUE(has("pause_music"));
  EXPECT_TRUE(has("pause_all_effects"));
}

namespace {
std::mutex gWakeMutex;
std::condition_variable gWoken;
std::thread::id gDrawingThread;
bool gWokenElsewhere = false;
void noteWake(void*) {
  std::lock_guard<std::mutex> lock(gWakeMutex);
  if (std::this_thread::get_id() != gDrawingThread) gWokenElsewhere = true;
  gWoken.notify_all();
}
}  // namespace

// A host asleep between frames is woken when work is queued from another thread, the library's own (an HTTP
// answer) or the host's, and when it resumes the game; the delay is then 0 and the next frame runs the work.
TEST(HostApi, WorkQueuedFromAnotherThreadWakesTheHost) {
  LocalHttpServer server;
  server.set("/list", "hello");
  gDrawingThread = std::this_thread::get_id();
  const std::string data = dataFolder();
  fizzlet_start_info info = startInfo(data);
  info.wake = noteWake;
  ASSERT_EQ(FIZZLET_OK, fizzlet_start(&info));
  ASSERT_EQ(FIZZLET_OK, fizzlet_surface_created(480, 800));
  // Past the splash, onto the main menu.
  for (int i = 0; i < 60; ++i) fizzlet_frame_step(1.0f / 60.0f);

  bool answered = false;
  struct Case {
    const char* what;
    std::function<void()> queue;  // on the drawing thread; the work itself comes from another
  };
  const Case cases[] = {
      {"an HTTP answer",
       [&] {
         engine::HttpRequest* request = engine::HttpRequest::create();
         request->setUrl(server.url("/list"));
         request->setResponseCallback([&](engine::HttpClient*, engine::HttpResponse*) { answered = true; });
         engine::HttpClient::getInstance()->send(request);
       }},
      {"a host answer", [] { std::thread([] { fizzlet_did_submit_score(5); }).join(); }},
      {"a touch",
       [] {
         std::thread([] {
           fizzlet_touch(FIZZLET_TOUCH_BEGIN, 1, 5, 5);
           fizzlet_touch(FIZZLET_TOUCH_END, 1, 5, 5);
         }).join();
       }},
      // The host's own lifecycle calls, from its UI thread: frames stop at the pause and are due at the resume.
      {"a resume",
       [] {
         std::thread([] {
           fizzlet_pause();
           fizzlet_resume();
         }).join();
       }},
  };
  for (const Case& c : cases) {
    fizzlet_frame_step(1.0f / 60.0f);
    EXPECT_NE(0, fizzlet_next_frame_delay()) << c.what << ": nothing was waiting before";
    {
      std::lock_guard<std::mutex> lock(gWakeMutex);
      gWokenElsewhere = false;
    }
    c.queue();
    std::unique_lock<std::mutex> lock(gWakeMutex);
    // Bounded only so that a fault fails instead of hanging.
    EXPECT_TRUE(gWoken.wait_for(lock, std::chrono::seconds(30), [] { return gWokenElsewhere; })) << c.what;
    lock.unlock();
    EXPECT_EQ(0, fizzlet_next_frame_delay()) << c.what;
    EXPECT_GE(fizzlet_frame_step(1.0f / 60.0f), 0) << c.what;
  }
  EXPECT_TRUE(answered) << "the HTTP answer ran in the frame after the wake";
  EXPECT_EQ(5.0, DataSource::sharedDataSource()->getGameUser()->getLeaderboardHighScore());
}

// The recording calls: every wrong use is refused with one line saying why (a path among the saves, through a
// link, a pipe, a folder, one that cannot be written, a second start, nothing recorded), and a recording made
// through them is whole: a replayable text with its end, the same as the file it saves.
TEST(HostApi, RecordingCallsRefuseWrongUsesAndGiveAWholeRecording) {
  namespace fs = std::filesystem;
  engine::setLogSink([](engine::LogLevel, const std::string& line) { capture(nullptr, 0, line.c_str()); });
  EXPECT_EQ(FIZZLET_REFUSED, fizzlet_record_start(nullptr));
  EXPECT_EQ(FIZZLET_REFUSED, fizzlet_record_stop());
  EXPECT_EQ(0u, fizzlet_record_text(nullptr, 0));
  EXPECT_EQ(FIZZLET_REFUSED, fizzlet_record_save("x.rec"));
  for (const char* f : {"fizzlet_record_start", "fizzlet_record_stop", "fizzlet_record_text", "fizzlet_record_save"})
    EXPECT_EQ(1, linesWith(std::string(f) + " refused: called before fizzlet_start")) << f;

  const std::string data = dataFolder();
  fizzlet_start_info info = startInfo(data);
  ASSERT_EQ(FIZZLET_OK, fizzlet_start(&info));
  EXPECT_EQ(FIZZLET_REFUSED, fizzlet_record_stop());
  EXPECT_EQ(0u, fizzlet_record_text(nullptr, 0));
  EXPECT_EQ(FIZZLET_REFUSED, fizzlet_record_save((testing::TempDir() + "nothing.rec").c_str()));
  EXPECT_EQ(1, linesWith("fizzlet_record_stop refused: no recording runs"));
  EXPECT_EQ(1, linesWith("fizzlet_record_text refused: nothing was recorded"));
  EXPECT_EQ(1, linesWith("fizzlet_record_save refused: nothing was recorded"));

  // Paths a recording may not be written to; the file behind the link keeps its bytes.
  const std::string scratch = testing::TempDir() + "host_api_rec_" + std::to_string(getpid()) + "/";
  fs::create_directories(scratch);
  const std::string kept = scratch + "kept.txt";
  std::ofstream(kept) << "keep";
  fs::create_symlink(kept, scratch + "link.rec");
  ASSERT_EQ(0, mkfifo((scratch + "pipe.rec").c_str(), 0600));
  const std::string saves = fs::path(data).parent_path().filename().string();
  const std::string huge = scratch + std::string(100000, 'r');
  const std::pair<std::string, const char*> refused[] = {
      {data + "Settings.xml", "among the saves"},
      {data + "../" + saves + "/a.rec", "among the saves"},
      {scratch + "link.rec", "is not a plain file"},
      {scratch + "pipe.rec", "is not a plain file"},
      {scratch, "is not a plain file"},
      {scratch + "no-such-folder/a.rec", "cannot write the recording"},
      {huge, "cannot write the recording"},
  };
  for (const auto& c : refused) {
    const int before = linesWith("fizzlet_record_start refused");
    EXPECT_EQ(FIZZLET_REFUSED, fizzlet_record_start(c.first.c_str())) << c.first.substr(0, 200);
    EXPECT_EQ(before + 1, linesWith("fizzlet_record_start refused")) << c.first.substr(0, 200);
    std::lock_guard<std::mutex> lock(gLinesMutex);
    EXPECT_NE(std::string::npos, gLines.back().find(c.second)) << gLines.back();
  }
  {
    std::lock_guard<std::mutex> lock(gLinesMutex);
    for (const std::string& l : gLines) EXPECT_LT(l.size(), 400u) << "a long path is cut in the log";
  }
  EXPECT_EQ("keep", testing_support::readBytes(kept));

  // In memory from before the launch; a second start is refused; every frame is asked for while it runs.
  ASSERT_EQ(FIZZLET_OK, fizzlet_record_start(nullptr));
  EXPECT_EQ(FIZZLET_REFUSED, fizzlet_record_start(nullptr));
  EXPECT_EQ(1, linesWith("fizzlet_record_start refused: a recording runs already"));
  ASSERT_EQ(FIZZLET_OK, fizzlet_surface_created(480, 800));
  for (int i = 0; i < 90; ++i) {
    fizzlet_frame_step(1.0f / 60.0f);
    const int delay = fizzlet_next_frame_delay();
    EXPECT_TRUE(delay >= 0 && delay <= 17) << "frame " << i << ": " << delay;
  }
  EXPECT_GT(fizzlet_record_text(nullptr, 0), 0u) << "a running recording's text so far";
  ASSERT_EQ(FIZZLET_OK, fizzlet_record_stop());
  EXPECT_EQ(FIZZLET_REFUSED, fizzlet_record_stop());

  const size_t length = fizzlet_record_text(nullptr, 0);
  char tiny[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(length, fizzlet_record_text(tiny, sizeof tiny));
  EXPECT_EQ('a', tiny[0]) << "a buffer that is too small is left alone";
  std::string text(length + 1, '\0');
  ASSERT_EQ(length, fizzlet_record_text(&text[0], text.size()));
  text.resize(length);
  engine::InputRecording recording;
  std::string error;
  ASSERT_TRUE(engine::InputRecording::parse(text, &recording, &error)) << error;
  EXPECT_TRUE(recording.complete);
  EXPECT_EQ(90u, recording.steps.size());
  EXPECT_FALSE(recording.finalState.empty()) << "the game's state to check a replay against";

  EXPECT_EQ(FIZZLET_REFUSED, fizzlet_record_save((data + "copy.rec").c_str()));
  ASSERT_EQ(FIZZLET_OK, fizzlet_record_save((scratch + "saved.rec").c_str()));
  EXPECT_EQ(text, testing_support::readBytes(scratch + "saved.rec"));
  fizzlet_stop();
  EXPECT_EQ(FIZZLET_REFUSED, fizzlet_record_start(nullptr));
  EXPECT_EQ(1, linesWith("fizzlet_record_start refused: called after fizzlet_stop"));
  fs::remove_all(scratch);
}
