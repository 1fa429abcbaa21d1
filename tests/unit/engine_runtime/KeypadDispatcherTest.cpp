// Back and menu keys delivered now: each key reaches its own handler method on every handler, newest
// first, and handlers added or removed during a delivery take effect after it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/KeypadDispatcher.h"

using engine::KeypadDelegate;
using engine::KeypadDispatcher;

namespace {

struct Heard : KeypadDelegate {
  Heard(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
  void keyBackClicked() override { hear("back"); }
  void keyMenuClicked() override { hear("menu"); }
  void hear(const char* key) {
    log->push_back(name + " " + key);
    if (onKey) onKey();
  }
  std::string name;
  std::vector<std::string>* log;
  std::function<void()> onKey;
};

struct KeyCase {
  const char* key;
  void (KeypadDispatcher::*dispatch)();
};

const KeyCase kKeys[] = {
    {"back", &KeypadDispatcher::dispatchBackKey},
    {"menu", &KeypadDispatcher::dispatchMenuKey},
};

}  // namespace

TEST(KeypadDispatcher, EachKeyReachesItsOwnMethodOnEveryHandlerNewestFirst) {
  for (const KeyCase& c : kKeys) {
    SCOPED_TRACE(c.key);
    std::vector<std::string> log;
    Heard first("first", &log), second("second", &log);
    KeypadDispatcher keys;
    keys.addDelegate(&first);
    keys.addDelegate(&second);
    keys.addDelegate(&first);  // twice: served once
    (keys.*c.dispatch)();
    const std::string key = c.key;
    EXPECT_EQ(log, (std::vector<std::string>{"second " + key, "first " + key}));
  }
}

TEST(KeypadDispatcher, ChangesDuringADeliveryTakeEffectAfterIt) {
  for (const KeyCase& c : kKeys) {
    SCOPED_TRACE(c.key);
    std::vector<std::string> log;
    Heard older("older", &log), newer("newer", &log), late("late", &log);
    KeypadDispatcher keys;
    keys.addDelegate(&older);
    keys.addDelegate(&newer);
    // The newest handler, served first, removes the older one and adds another.
    newer.onKey = [&] {
      keys.removeDelegate(&older);
      keys.addDelegate(&late);
    };
    (keys.*c.dispatch)();
    const std::string key = c.key;
    EXPECT_EQ(log, (std::vector<std::string>{"newer " + key})) << "a removed handler hears nothing more";
    EXPECT_FALSE(keys.hasDelegate(&older));
    EXPECT_TRUE(keys.hasDelegate(&late));
    log.clear();
    newer.onKey = nullptr;
    (keys.*c.dispatch)();
    EXPECT_EQ(log, (std::vector<std::string>{"late " + key, "newer " + key}));
  }
}
