// Scheduler: update priorities, timer intervals and delays, pausing, and changes from call-backs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RuntimeFixture.h"
#include "core/Scheduler.h"
#include "nodes/Node.h"

using namespace engine;
using runtime_test::RuntimeTest;

namespace {
// Writes its name to a shared log at each update, so the log shows the order of the calls. The log
// belongs to the test and must outlive the frames that run the node.
class Recorder : public Node {
 public:
  static Recorder* create(std::vector<std::string>* log, const char* name) {
    Recorder* r = createAutoreleased<Recorder>();
    r->log = log;
    r->name = name;
    return r;
  }
  void update(float) override { log->push_back(name); }
  std::vector<std::string>* log = nullptr;
  const char* name = "";
};
}  // namespace

using SchedulerTest = RuntimeTest;

TEST_F(SchedulerTest, UpdatesRunByPriorityThenArrival) {
  Scene* scene = runScene();
  std::vector<std::string> log;
  const struct {
    const char* name;
    int priority;
  } order[] = {{"c", 5}, {"a", -10}, {"b", 0}, {"b2", 0}};
  // The nodes are added out of priority order on purpose. Lower values run first, and the two at 0
  // keep the order in which they were scheduled.
  for (const auto& o : order) {
    Recorder* r = Recorder::create(&log, o.name);
    scene->addChild(r);
    r->scheduleUpdateWithPriority(o.priority);
  }
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b2", "c"}));
}

// One timer set-up and the number of calls expected over 60 frames of 1/60 s.
struct TimerCase {
  const char* name;
  float interval, delay;
  int repeat;
  int expectedCallsInOneSecond;
};

TEST_F(SchedulerTest, TimersFireByIntervalDelayAndRepeatWithoutDrift) {
  // The repeat value counts the calls after the first: 0 means one call, and 2 with a delay of 0.5
  // s and an interval of 0.1 s means calls at about 0.5, 0.6 and 0.7 s. An interval of 0.1 s is
  // six frames, so ten calls fit in 60 frames only if rounding errors do not add up.
  const TimerCase cases[] = {
      {"every frame", 0, 0, Scheduler::kRepeatForever, 60},
      {"every 0.1 s", 0.1f, 0, Scheduler::kRepeatForever, 10},
      {"every 0.25 s", 0.25f, 0, Scheduler::kRepeatForever, 4},
      {"once after 0.5 s", 0, 0.5f, 0, 1},
      {"after 0.5 s then twice more every 0.1 s", 0.1f, 0.5f, 2, 3},
      {"interval longer than the run", 2, 0, Scheduler::kRepeatForever, 0},
  };
  Scheduler* scheduler = Director::shared().getScheduler();
  for (const TimerCase& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    // Only the address matters: it identifies the timer's target, which need not be a node.
    int key = 0;
    scheduler->schedule([&](float) { ++calls; }, &key, "t", c.interval, c.repeat, c.delay, false);
    frames(60);
    EXPECT_EQ(calls, c.expectedCallsInOneSecond);
    // The timer's function refers to locals of this loop pass, so it must be gone before they are.
    scheduler->unscheduleAllForTarget(&key);
  }
}

TEST_F(SchedulerTest, PausedTargetsWaitAndCallBacksMayUnscheduleThemselves) {
  Scene* scene = runScene();
  Node* node = Node::create();
  scene->addChild(node);
  int ticks = 0;
  node->schedule([&](float) { ++ticks; }, "tick");
  frames(2);
  node->pauseSchedulerAndActions();
  frames(2);
  // The two paused frames added nothing, and resuming does not make up for them.
  EXPECT_EQ(ticks, 2);
  node->resumeSchedulerAndActions();
  frame();
  EXPECT_EQ(ticks, 3);

  int once = 0;
  node->schedule(
      [&](float) {
        // The timer removes itself while it is running and adds another under a new key, so the
        // scheduler's list changes in the middle of its own pass.
        ++once;
        node->unschedule("self");
        node->schedule([&](float) { ++once; }, "added");  // first runs in the next frame
      },
      "self");
  frame();
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(node->isScheduled("self"));
  frame();
  EXPECT_EQ(once, 2);

  // Replacing a key keeps one timer.
  node->schedule([&](float) { ticks += 100; }, "tick");
  frame();
  // The count was 3, and the two frames of the self-removing timer added one each, making 5. The
  // replacement then adds 100 alone; a leftover old timer would give 106.
  EXPECT_EQ(ticks, 5 + 100);
}

namespace {
// Schedules another node from inside its own update, at a priority that places it ahead of the
// entry now running.
class Spawner : public Node {
 public:
  static Spawner* create(std::vector<std::string>* log, Node* other) {
    Spawner* s = createAutoreleased<Spawner>();
    s->log = log;
    s->other = other;
    return s;
  }
  void update(float) override {
    log->push_back("spawner");
    other->scheduleUpdateWithPriority(-100);  // lands before this entry in the list
  }
  std::vector<std::string>* log = nullptr;
  Node* other = nullptr;
};
}  // namespace

TEST_F(SchedulerTest, UpdatesScheduledDuringAnUpdateStartInTheNextFrameAndNobodyRunsTwice) {
  Scene* scene = runScene();
  std::vector<std::string> log;
  Recorder* late = Recorder::create(&log, "late");
  scene->addChild(late);
  Spawner* spawner = Spawner::create(&log, late);
  scene->addChild(spawner);
  spawner->scheduleUpdate();
  frame();
  // The insertion ahead of the running entry must neither run the new node in this pass nor shift
  // the list so that the spawner runs again.
  EXPECT_EQ(log, (std::vector<std::string>{"spawner"}));
  log.clear();
  frame();
  // The second frame schedules the same node once more, yet it still appears only once and, at
  // -100, first.
  EXPECT_EQ(log, (std::vector<std::string>{"late", "spawner"}));
}

TEST_F(SchedulerTest, ANodeFreedWithoutCleanupLeavesNoSchedulesBehind) {
  int calls = 0;
  {
    Node* orphan = Node::create();  // never added: freed when the pool drains
    orphan->schedule([&](float) { ++calls; }, "tick");
    // Adds an update entry next to the timer, so both kinds of schedule must go when the node is
    // freed.
    orphan->scheduleUpdate();
  }
  // Later frames would reach a dead node if either schedule had outlived it.
  frames(3);
  EXPECT_EQ(calls, 0);
}
