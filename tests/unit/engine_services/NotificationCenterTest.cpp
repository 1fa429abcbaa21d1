// Notifications: delivery by name and sender, and observers added or removed while a post runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/RefObject.h"
#include "services/NotificationCenter.h"

using namespace engine;

namespace {

// Checks the shared notification centre by letting handlers write labels into log_ and comparing
// the whole log, so who was called and in what order are tested together. A Target carries no
// data; its address is what an observer is registered and removed under. The centre outlives each
// test while the handlers point back at the fixture, so TearDown removes all four targets before
// the fixture goes away.
struct Target : RefObject {};

class NotificationTest : public ::testing::Test {
 public:
  void TearDown() override {
    for (Target* t : {&a_, &b_, &c_, &late_}) center().removeAllObservers(t);
  }
  static NotificationCenter& center() { return NotificationCenter::shared(); }
  // A label gets "+obj" when the post carried a sender, so "a" and "a+obj" tell the two kinds of
  // post apart.
  NotificationCenter::Handler note(const std::string& what) {
    return [this, what](RefObject* object) { log_.push_back(what + (object ? "+obj" : "")); };
  }
  Target a_, b_, c_, late_;
  std::vector<std::string> log_;
};

}  // namespace

TEST_F(NotificationTest, DeliversByNameAndSenderInRegistrationOrder) {
  Target sender, other;
  center().addObserver(&a_, note("a"), "tick");
  center().addObserver(&b_, note("b"), "tick", &sender);
  center().addObserver(&c_, note("c"), "tock");
  center().addObserver(&a_, note("a-again"), "tick");  // already observing: kept once
  center().postNotification("tick");
  center().postNotification("tick", &other);
  center().postNotification("tick", &sender);
  center().postNotification("none");
  // The post without a sender and the one from other reach only a, because b asked for one sender.
  // The post from sender reaches both, and "none" reaches nobody.
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "a+obj", "a+obj", "b+obj"}));
  // A count of 1 shows that the second addObserver for a left no extra entry behind.
  EXPECT_EQ(center().removeAllObservers(&a_), 1);
  EXPECT_EQ(center().removeAllObservers(&a_), 0);
  log_.clear();
  center().removeObserver(&c_, "tick");  // other name: nothing happens
  center().postNotification("tock");
  EXPECT_EQ(log_, (std::vector<std::string>{"c"}));
  center().addObserver(nullptr, note("x"), "tick");
  center().addObserver(&c_, nullptr, "tick");
  center().postNotification("tick");
  // Neither a null target nor an empty handler was registered. With a removed and b waiting for
  // its sender, the log stays as it was.
  EXPECT_EQ(log_, (std::vector<std::string>{"c"}));
}

TEST_F(NotificationTest, ObserversChangedDuringAPost) {
  struct Case {
    const char* name;
    // What a's handler does to the centre when it runs first.
    std::function<void(NotificationTest*)> action;
    std::vector<std::string> firstPost, secondPost;
  } cases[] = {
      {"removes a later observer",
       [](NotificationTest* t) { center().removeObserver(&t->b_, "go"); },
       {"a", "c"},
       {"a", "c"}},
      {"removes itself", [](NotificationTest* t) { center().removeAllObservers(&t->a_); }, {"a", "b", "c"}, {"b", "c"}},
      {"removes everyone",
       [](NotificationTest* t) {
         for (Target* x : {&t->a_, &t->b_, &t->c_}) center().removeAllObservers(x);
       },
       {"a"},
       {}},
      {"adds an observer: called from the next post",
       [](NotificationTest* t) {
         center().addObserver(
             &t->late_, [t](RefObject*) { t->log_.push_back("late"); }, "go");
       },
       {"a", "b", "c"},
       {"a", "b", "c", "late"}},
      {"posts again from inside (nested)",
       [](NotificationTest* t) {
         center().removeObserver(&t->a_, "go");
         // The inner post runs b and c to the end, then the outer one goes on to b and c, which
         // gives a, b, c, b, c. Removing a first keeps it out of the inner post.
         center().postNotification("go");
       },
       {"a", "b", "c", "b", "c"},
       {"b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    // Also drops late_, which the adding case leaves registered for the next one.
    for (Target* t : {&a_, &b_, &c_, &late_}) center().removeAllObservers(t);
    auto action = c.action;
    // Shared by pointer so that copies of the handler see one flag. The action then runs in the
    // first post only, and the second post shows its lasting effect.
    auto fired = std::make_shared<bool>(false);
    center().addObserver(
        &a_,
        [this, action, fired](RefObject*) {
          log_.push_back("a");
          if (!*fired) {
            *fired = true;
            action(this);
          }
        },
        "go");
    center().addObserver(&b_, note("b"), "go");
    center().addObserver(&c_, note("c"), "go");
    center().postNotification("go");
    EXPECT_EQ(log_, c.firstPost);
    log_.clear();
    center().postNotification("go");
    EXPECT_EQ(log_, c.secondPost);
  }
}
