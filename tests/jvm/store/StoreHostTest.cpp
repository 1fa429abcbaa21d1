// The store prompt and the magic-star panel with a recording host in an embedded JVM: purchases
// through the gate and back through the export, the analytics event per channel, and the buttons
// that depend on the channel.
#include <dlfcn.h>
#include <jni.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CallbackHostTransport.h"
#include "HostAnswerExports.h"
#include "HostBridge.h"
#include "IAPCallback.h"
#include "IAPHelper.h"
#include "IAPProductCfg.h"
#include "JniHostCallbacks.h"
#include "LabelSpriteFrame.h"
#include "MagicFishLabel.h"
#include "StoreMenuItem.h"
#include "base/MainThreadQueue.h"
#include "base/RefArray.h"
#include "nodes/ParticleSystemQuad.h"
#include "nodes/Sprite.h"
#include "services/JniHelper.h"
#include "services/NotificationCenter.h"
#include "support/StoreFixture.h"

using namespace engine;

namespace store_test {
namespace {

// Drives the shop and panel by taps and direct calls, then compares what the Java host recorded
// with what the game shows. One JVM serves the process; its host class is bound to the library's
// natives and the bridge is routed to it. Requests travel through the bridge into Java, where
// calls and hostCalls read them back as text. Answers go the other way in hostAnswers, through a
// Java method and then the main thread queue. The records and any open purchase are cleared before
// each test, and the channel is a static field of the host that tests set.
const char* const kHost = "com/zorvikstudio/fizzlet/Fizzlet";
const char* const kAnalytics = "com/zorvikstudio/fizzlet/ZVJniUmengHelper";
const char* const kFish35 = "com.zorvikstudio.fizzlet.magicfish35";

// One JVM for the process, with the host's answers bound to the library's exports.
JNIEnv* startJvm() {
  // The static runs the start once and keeps a failure too: later calls get the same null and do
  // not try again. The env belongs to the thread that made the first call, so its use must stay on
  // that thread.
  static JNIEnv* env = []() -> JNIEnv* {
    void* library = dlopen(FIZZ_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
    if (!library) return nullptr;
    using CreateVm = jint (*)(JavaVM**, void**, void*);
    auto create = reinterpret_cast<CreateVm>(dlsym(library, "JNI_CreateJavaVM"));
    if (!create) return nullptr;
    std::string classPath = std::string("-Djava.class.path=") + FIZZ_STORE_HOST_CLASSES;
    // Every JNI call checked: a wrong one prints a warning that fails the test.
    std::string checkJni = "-Xcheck:jni";
    // The options hold plain char pointers into the two strings above, which must live until the
    // VM is created.
    JavaVMOption options[] = {{&classPath[0], nullptr}, {&checkJni[0], nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    JavaVM* vm = nullptr;
    JNIEnv* e = nullptr;
    if (create(&vm, reinterpret_cast<void**>(&e), &args) != JNI_OK) return nullptr;
    jclass host = e->FindClass(kHost);
    if (!host) return nullptr;
    if (!registerHostNatives(e, host)) return nullptr;
    e->DeleteLocalRef(host);
    JniHelper::setJavaVM(vm);
    // The bridge reaches the recording host as a JVM host's start gives it: through the JNI host callbacks.
    static CallbackHostTransport transport(*jniHostCallbacks());
    // The bridge is given a pointer, so the transport is static and outlives the tests.
    HostTransport::setShared(&transport);
    return e;
  }();
  return env;
}

class StoreHostTest : public StoreFixture {
 protected:
  static void SetUpTestSuite() {
    StoreFixture::SetUpTestSuite();
    ASSERT_NE(nullptr, startJvm());
    // The catalogue is fixed when first used: Google Play's for the whole process.
    setChannel(0);
    IAPHelper::sharedIAPHelper();
    IAPHelper::registerHostCallbacks();
    IAPCallback::registerHostCallbacks();
  }
  void SetUp() override {
    StoreFixture::SetUp();
    ASSERT_NE(nullptr, env());
    callStatic(kHost, "reset");
    clearList(kAnalytics);
    clearPurchaseInProgress();
  }

  static JNIEnv* env() { return startJvm(); }
  // Every call into Java is checked before the next JNI call, as -Xcheck:jni asks; a Java exception fails.
  static void checked(const char* what) { EXPECT_FALSE(JniHelper::clearException(env(), what)) << what; }
  static void callStatic(const char* cls, const char* method) {
    jclass c = env()->FindClass(cls);
    env()->CallStaticVoidMethod(c, env()->GetStaticMethodID(c, method, "()V"));
    checked(method);
    env()->DeleteLocalRef(c);
  }
  // Returns a local reference that the caller must delete.
  static jobject list(const char* cls) {
    jclass c = env()->FindClass(cls);
    jobject l = env()->GetStaticObjectField(c, env()->GetStaticFieldID(c, "calls", "Ljava/util/List;"));
    env()->DeleteLocalRef(c);
    return l;
  }
  static void clearList(const char* cls) {
    jobject l = list(cls);
    jclass listClass = env()->FindClass("java/util/List");
    // Empties the list the host class already holds instead of putting in a new one, so the field
    // and its object stay as they were.
    env()->CallVoidMethod(l, env()->GetMethodID(listClass, "clear", "()V"));
    checked("List.clear");
    env()->DeleteLocalRef(listClass);
    env()->DeleteLocalRef(l);
  }
  // The recorded calls of a host class, as "name(signature)|arg|…".
  static std::vector<std::string> calls(const char* cls) {
    std::vector<std::string> out;
    jobject l = list(cls);
    jclass listClass = env()->FindClass("java/util/List");
    jmethodID size = env()->GetMethodID(listClass, "size", "()I");
    jmethodID get = env()->GetMethodID(listClass, "get", "(I)Ljava/lang/Object;");
    const jint n = env()->CallIntMethod(l, size);
    checked("List.size");
    for (jint i = 0; i < n; ++i) {
      auto text = static_cast<jstring>(env()->CallObjectMethod(l, get, i));
      checked("List.get");
      out.push_back(JniHelper::jstringToString(env(), text));
      env()->DeleteLocalRef(text);
    }
    env()->DeleteLocalRef(listClass);
    env()->DeleteLocalRef(l);
    return out;
  }
  // Matches the start of the recorded text, so a bare method name finds its calls with any
  // arguments. It would also match a longer name that begins the same way.
  static std::vector<std::string> hostCalls(const std::string& prefix) {
    std::vector<std::string> all = calls(kHost), out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                 [&](const std::string& c) { return c.compare(0, prefix.size(), prefix) == 0; });
    return out;
  }
  static void setChannel(int channel) {
    jclass c = env()->FindClass(kHost);
    env()->SetStaticIntField(c, env()->GetStaticFieldID(c, "channel", "I"), channel);
    env()->DeleteLocalRef(c);
  }
  // The host reporting a finished purchase through its native method.
  static void hostAnswers(const char* method, const char* id) {
    jclass c = env()->FindClass(kHost);
    jstring text = env()->NewStringUTF(id);
    env()->CallStaticVoidMethod(c, env()->GetStaticMethodID(c, method, "(Ljava/lang/String;)V"), text);
    checked(method);
    env()->DeleteLocalRef(text);
    env()->DeleteLocalRef(c);
    // The answer is queued for the next frame's start.
    engine::MainThreadQueue::shared().runPending();
  }
};

TEST_F(StoreHostTest, PurchaseFromThePromptReachesTheHostAndItsAnswerRaisesTheFish) {
  MagicStarLayer* panel = openPanel();
  ASSERT_NE(nullptr, panel);
  tapNode(panelItem(panel, MagicStarLayer::kTagShop));
  advance(0.6f);
  auto* store = dynamic_cast<StoreAlertLayer*>(host->getChildByTag(StoreAlertLayer::kTag));
  ASSERT_NE(nullptr, store);
  MenuItem* buy35 = storeItem(store, StoreAlertLayer::kTagFirstBuy + 1);
  tapNode(buy35);
  // A second product tapped while the first purchase is unanswered must not reach the host, so the
  // record below holds one call.
  tapNode(storeItem(store, StoreAlertLayer::kTagFirstBuy + 3));
  const std::vector<std::string> one = {std::string("purchaseProductStatic(Ljava/lang/String;)V|") + kFish35};
  EXPECT_EQ(one, hostCalls("purchaseProductStatic"));
  // A host that has not answered blocks purchases only: the game goes on and the prompt closes.
  frames(120);
  EXPECT_TRUE(isPurchaseInProgress());
  EXPECT_EQ("10", panel->getMagicFishLabel()->getNumber()->getString());

  // The answer adds 35 to the 10 fish from before, giving 45 in both the user's data and the open
  // panel, and ends the purchase.
  hostAnswers("didPurchaseProduct", kFish35);
  EXPECT_FALSE(isPurchaseInProgress());
  EXPECT_EQ(45, user()->getMagicStarNumber());
  EXPECT_EQ("45", panel->getMagicFishLabel()->getNumber()->getString());
  const std::vector<std::string> event = {
      "event(Ljava/lang/String;Ljava/lang/String;)V|GooglePlayIAP|MagicFish35_$4.99"};
  EXPECT_EQ(event, calls(kAnalytics));

  // The gate is open again; a failed answer grants nothing and opens it too.
  tapNode(buy35);
  // The record is not cleared in between: the first purchase and this one make 2, and the blocked
  // tap is not among them.
  EXPECT_EQ(2u, hostCalls("purchaseProductStatic").size());
  hostAnswers("purchaseProductFailed", kFish35);
  EXPECT_FALSE(isPurchaseInProgress());
  EXPECT_EQ(45, user()->getMagicStarNumber());
  tapNode(storeItem(store, StoreAlertLayer::kTagClose));
  advance(0.4f);
  EXPECT_EQ(nullptr, host->getChildByTag(StoreAlertLayer::kTag));
}

TEST_F(StoreHostTest, PurchaseEventByChannel) {
  struct Case {
    int channel;
    std::vector<std::string> events;
  };
  // Of these channels only 0 and 4 log an event, under different names. The price text stays $4.99
  // on channel 4 because the shared catalogue is still Google Play's.
  const Case cases[] = {
      {0, {"event(Ljava/lang/String;Ljava/lang/String;)V|GooglePlayIAP|MagicFish35_$4.99"}},
      {4, {"event(Ljava/lang/String;Ljava/lang/String;)V|MMIAP|MagicFish35_$4.99"}},
      {1, {}},
      {6, {}},
  };
  for (const Case& c : cases) {
    setChannel(c.channel);
    clearList(kAnalytics);
    // Fish add up from case to case, so each case compares with its own start: 10 would become 45
    // after the first and 80 after the second.
    const int before = user()->getMagicStarNumber();
    IAPCallback::didPurchaseProduct(kFish35);
    EXPECT_EQ(before + 35, user()->getMagicStarNumber()) << c.channel;
    EXPECT_EQ(c.events, calls(kAnalytics)) << c.channel;
  }
}

TEST_F(StoreHostTest, FreeButtonOnEveryChannelButGooglePlay) {
  struct Case {
    int channel;
    int products;
    bool free;
  };
  // Channels 1 and 6 have no products. With the close button the menu holds 1 + 5 = 6 items on
  // channel 0, 1 + 5 + 1 = 7 on channel 4 and 1 + 0 + 1 = 2 on channels 1 and 6.
  const Case cases[] = {{0, 5, false}, {4, 5, true}, {1, 0, true}, {6, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    setChannel(c.channel);
    callStatic(kHost, "reset");
    // Set again after the reset, so the case's channel holds whatever value the reset leaves in
    // the field.
    setChannel(c.channel);
    // Asks for this channel's products instead of using the shared catalogue, which is why channel
    // 4 can show ¥1.99 below.
    StoreAlertLayer* store = openStore(IAPHelper::productCfgsForChannel(c.channel));
    ASSERT_NE(nullptr, store);
    EXPECT_EQ(c.products, buyButtonCount(store));
    MenuItem* free = storeItem(store, StoreAlertLayer::kTagFree);
    ASSERT_EQ(c.free, free != nullptr);
    // The close and buy buttons, and the free button when there is one.
    EXPECT_EQ(1u + c.products + (c.free ? 1 : 0), store->getMenu()->getChildrenCount());
    if (free) {
      Sprite* light = nullptr;
      ParticleSystemQuad* particles = nullptr;
      // Particles are picked by type. A sprite counts as the light only at z-order -1, behind the
      // button; other sprites are passed over.
      for (Node* child : free->getChildren()) {
        if (auto* p = dynamic_cast<ParticleSystemQuad*>(child))
          particles = p;
        else if (auto* s = dynamic_cast<Sprite*>(child); s && child->getZOrder() == -1)
          light = s;
      }
      ASSERT_NE(nullptr, light);
      EXPECT_NE(nullptr, particles);
      // The light may already have turned, so the check uses the difference: about 30 degrees in
      // one second.
      const float turned = light->getRotation();
      advance(1.0f);
      EXPECT_NEAR(30, light->getRotation() - turned, 1.0f);
      // Cleared so that the sound count below covers this tap alone.
      audio().clear();
      tapNode(free);
      EXPECT_EQ(1u, hostCalls("showFreeFishWallStatic").size());
      EXPECT_EQ(1, effectCount("EffectButton"));
      EXPECT_FALSE(store->getIsDismiss());
    }
    if (c.channel == 4) {
      auto* first = dynamic_cast<StoreMenuItem*>(storeItem(store, StoreAlertLayer::kTagFirstBuy));
      ASSERT_NE(nullptr, first);
      EXPECT_EQ("¥1.99", first->getProductCfg()->getPrice()->getString());
    }
    store->dismiss();
    advance(0.4f);
  }
}

TEST_F(StoreHostTest, PanelOffersTheShopOrFreeFishByChannel) {
  struct Case {
    int channel;
    bool shop;
    const char* hostCall;  // what the free-fish button asks of the host
  };
  // The shop and the free-fish button exclude each other. Where the shop is shown, no host call is
  // expected and the null pointer is not read.
  const Case cases[] = {{0, true, nullptr},
                        {4, true, nullptr},
                        {1, false, "showFreeFishWallStatic"},
                        {6, false, "showMoreGamesPage"},
                        {3, false, "showFreeFishWallStatic"}};
  for (LanguageType language : {kLanguageEnglish, kLanguageChinese}) {
    Application::setCurrentLanguage(language);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.channel) + (language == kLanguageChinese ? " zh" : " en"));
      callStatic(kHost, "reset");
      setChannel(c.channel);
      MagicStarLayer* panel = openPanel();
      ASSERT_NE(nullptr, panel);
      EXPECT_EQ(c.shop, panelItem(panel, MagicStarLayer::kTagShop) != nullptr);
      MenuItem* free = panelItem(panel, MagicStarLayer::kTagFreeFish);
      ASSERT_EQ(!c.shop, free != nullptr);
      if (free) {
        // On channels without a shop the button exists in both languages but is visible only in
        // Chinese.
        EXPECT_EQ(language == kLanguageChinese, free->isVisible());
        // Called directly instead of tapped, so the action is also checked in English, where the
        // button is hidden.
        panel->freeFishAction(free);
        EXPECT_EQ(1u, hostCalls(c.hostCall).size());
      }
      panel->dismiss();
      advance(0.4f);
    }
  }
  // The language is shared by the process, so it is put back for later tests.
  Application::setCurrentLanguage(kLanguageEnglish);
}

}  // namespace
}  // namespace store_test
