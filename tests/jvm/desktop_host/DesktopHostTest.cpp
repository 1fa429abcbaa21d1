// The desktop player's embedded JVM with the desktop host classes: answers, sandbox billing on the
// main thread only, and the refusal of links that are not web addresses or app ids.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CallbackHostTransport.h"
#include "DesktopHost.h"
#include "HostBridge.h"
#include "HostCallbacks.h"
#include "JniHostCallbacks.h"
#include "base/AutoreleasePool.h"
#include "base/MainThreadQueue.h"
#include "base/RefString.h"

namespace {

// Starts the desktop host with fixed options before each test and checks it through the same
// bridge functions the game calls. Purchase answers come back through engine::MainThreadQueue, so
// a test has to run that queue itself to receive them. The process id in the folder name keeps
// parallel runs apart, and TearDown deletes the folder again.
std::string adKitFolder() {
  return "/tmp/fizzlet-desktop-host-" + std::to_string(getpid()) + "/icons/ZVAdKit";
}

DesktopHostOptions testOptions() {
  DesktopHostOptions o;
  o.adKitFolder = adKitFolder();
  o.classPath = FIZZ_DESKTOP_HOST_CLASSES;
  o.channel = 4;
  o.version = "2.1.0";
  o.purchaseDelayMs = 50;
  o.openLinks = false;
  o.checkJni = true;
  return o;
}

class DesktopHostTest : public ::testing::Test {
 protected:
  // The bridge reaches the JVM host as the player's start gives it: through the JNI host callbacks.
  void SetUp() override {
    static CallbackHostTransport transport(*jniHostCallbacks());
    HostTransport::setShared(&transport);
    ASSERT_TRUE(startDesktopHost(testOptions()));
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all("/tmp/fizzlet-desktop-host-" + std::to_string(getpid()), ignored);
    HostCallbacks::setPurchaseSucceededHandler(nullptr);
    engine::AutoreleasePool::current().drain();
  }
};

TEST_F(DesktopHostTest, AnswersFromItsOptions) {
  EXPECT_EQ(4, getChannel());
  EXPECT_EQ("2.1.0", ZVJniGetAppVersion()->getString());
  EXPECT_FALSE(showInterstitialAd());
  EXPECT_FALSE(ZVJniIsInstalledApp("com.example"));
  EXPECT_EQ(adKitFolder(), ZVJniGetZVAdKitFolderPath()->getString());
  EXPECT_TRUE(std::filesystem::is_directory(adKitFolder()));
}

TEST_F(DesktopHostTest, SandboxPurchaseIsAnsweredOnTheMainThreadOnly) {
  std::vector<std::string> bought;
  const auto mainThread = std::this_thread::get_id();
  bool onMain = true;
  HostCallbacks::setPurchaseSucceededHandler([&](const std::string& id) {
    bought.push_back(id);
    onMain = onMain && std::this_thread::get_id() == mainThread;
  });
  jniPurchaseProduct("com.fizzlet.fish35");
  // Asked for while the first purchase is open, so it must be dropped: only fish35 is expected
  // below.
  jniPurchaseProduct("com.fizzlet.fish80");
  // Past the host's delay, but the main thread has not run its queue: nothing may have arrived.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(bought.empty());
  EXPECT_TRUE(isPurchaseInProgress());
  // Waits up to about two seconds, 200 rounds of 10 ms, and stops at the first answer.
  for (int i = 0; i < 200 && bought.empty(); ++i) {
    engine::MainThreadQueue::shared().runPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(std::vector<std::string>{"com.fizzlet.fish35"}, bought);
  // Starts out true, so it means something only together with the check above that the handler
  // ran.
  EXPECT_TRUE(onMain);
  EXPECT_FALSE(isPurchaseInProgress());
}

TEST_F(DesktopHostTest, RefusesLinksThatAreNotWebAddressesOrAppIds) {
  struct Case {
    bool url;
    const char* text;
    bool opened;
  };
  const Case cases[] = {
      {true, "https://example.com/game", true}, {true, "file:///etc/passwd", false}, {true, "--help", false},
      {false, "com.example.game", true},        {false, "a; rm -rf ~", false},       {false, "", false},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    if (c.url) {
      ZVJniOpenUrl(c.text);
    } else {
      ZVJniOpenAppStore(c.text);
    }
    // Pushes buffered output into the capture before it is read.
    fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.opened, out.find("[host] open ") != std::string::npos) << c.text << ": " << out;
  }
}

}  // namespace
