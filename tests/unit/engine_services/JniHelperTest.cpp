// The Java bridge's thread environments: a thread the VM does not know is attached the way asked, once,
// and detached when it ends; a VM that refuses gives no environment.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "services/JniHelper.h"

using engine::JniHelper;

namespace {

// A VM that knows the threads attached to it and counts how each was attached and detached.
class FakeVm {
 public:
  // Only the four entries the bridge needs are filled. The rest of the table stays null from its
  // value initialization, so a call through another entry would crash. Setting current() last
  // makes this object the one the static callbacks answer for.
  FakeVm() {
    table_.GetEnv = &getEnv;
    table_.AttachCurrentThread = &attach;
    table_.AttachCurrentThreadAsDaemon = &attachAsDaemon;
    table_.DetachCurrentThread = &detach;
    vm_.functions = &table_;
    current() = this;
  }
  ~FakeVm() { current() = nullptr; }
  FakeVm(const FakeVm&) = delete;
  FakeVm& operator=(const FakeVm&) = delete;

  JavaVM* vm() { return &vm_; }
  JNIEnv* env() { return &env_; }

  // What GetEnv answers for a thread the VM does not know.
  jint unknownThreadAnswer = JNI_EDETACHED;
  bool refusesAttach = false;
  std::atomic<int> normalAttaches{0}, daemonAttaches{0}, detaches{0};

 private:
  // The table holds plain function pointers with no room for an object, so the callbacks find the
  // fake through this static. Only one FakeVm may live at a time: a second would take over the
  // first one's counts, and its destructor would leave null behind.
  static FakeVm*& current() {
    static FakeVm* vm = nullptr;
    return vm;
  }
  // Each thread has its own flag, starting at false, so a new worker thread is unknown to the VM
  // without a reset between cases.
  static bool& knowsThisThread() {
    thread_local bool known = false;
    return known;
  }
  static jint JNICALL getEnv(JavaVM*, void** env, jint) {
    if (!knowsThisThread()) return current()->unknownThreadAnswer;
    *env = current()->env();
    return JNI_OK;
  }
  // A refusal returns before the count and the flag change, so a refused thread stays unknown and
  // leaves both attach counts at 0.
  static jint attachCounted(void** env, std::atomic<int>& count) {
    if (current()->refusesAttach) return JNI_ERR;
    ++count;
    knowsThisThread() = true;
    *env = current()->env();
    return JNI_OK;
  }
  static jint JNICALL attach(JavaVM*, void** env, void*) { return attachCounted(env, current()->normalAttaches); }
  static jint JNICALL attachAsDaemon(JavaVM*, void** env, void*) {
    return attachCounted(env, current()->daemonAttaches);
  }
  static jint JNICALL detach(JavaVM*) {
    ++current()->detaches;
    knowsThisThread() = false;
    return JNI_OK;
  }

  // Value initialization leaves env_ without a function table. Only its address is usable, as a
  // mark to compare with.
  JNIInvokeInterface_ table_{};
  JavaVM vm_{};
  JNIEnv env_{};
};

struct ThreadCase {
  const char* name;
  JniHelper::Attach attach;
  jint unknownThreadAnswer;
  bool refusesAttach;
  bool givesEnv;
  int normalAttaches, daemonAttaches;
};

// In the last row attaching would succeed if tried, since refusesAttach is false. The zero counts
// therefore show that an answer other than JNI_EDETACHED stops the helper before it attaches.
const ThreadCase kThreadCases[] = {
    {"attached as a normal thread", JniHelper::Attach::Normal, JNI_EDETACHED, false, true, 1, 0},
    {"attached as a daemon", JniHelper::Attach::AsDaemon, JNI_EDETACHED, false, true, 0, 1},
    {"a VM that refuses to attach", JniHelper::Attach::Normal, JNI_EDETACHED, true, false, 0, 0},
    {"a version the VM lacks", JniHelper::Attach::AsDaemon, JNI_EVERSION, false, false, 0, 0},
};

}  // namespace

TEST(JniHelperThreads, AThreadIsAttachedOnceAsAskedAndDetachedWhenItEnds) {
  for (const ThreadCase& c : kThreadCases) {
    SCOPED_TRACE(c.name);
    FakeVm fake;
    fake.unknownThreadAnswer = c.unknownThreadAnswer;
    fake.refusesAttach = c.refusesAttach;
    JNIEnv* first = nullptr;
    JNIEnv* second = nullptr;
    std::thread worker([&] {
      first = JniHelper::threadEnv(fake.vm(), c.attach);
      second = JniHelper::threadEnv(fake.vm(), c.attach);  // known by now: no second attach
    });
    // The detach comes as the thread ends, so the counts and the two plain pointers may be read
    // only after the join.
    worker.join();
    EXPECT_EQ(first, c.givesEnv ? fake.env() : nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(fake.normalAttaches.load(), c.normalAttaches);
    EXPECT_EQ(fake.daemonAttaches.load(), c.daemonAttaches);
    EXPECT_EQ(fake.detaches.load(), c.normalAttaches + c.daemonAttaches) << "detached exactly when attached here";
  }
}

TEST(JniHelperThreads, AKnownThreadIsNeitherAttachedNorDetachedAndNoVmGivesNothing) {
  FakeVm fake;
  std::thread worker([&] {
    // Attached by someone else (the VM's own thread, or a host that attached it itself).
    JavaVM* vm = fake.vm();
    JNIEnv* env = nullptr;
    ASSERT_EQ(vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr), JNI_OK);
    EXPECT_EQ(JniHelper::threadEnv(vm, JniHelper::Attach::AsDaemon), fake.env());
    // The thread gives itself back while still running. A count of 1 after the join then shows
    // that the helper added no detach of its own at thread end.
    vm->DetachCurrentThread();
  });
  worker.join();
  EXPECT_EQ(fake.normalAttaches.load(), 1);
  EXPECT_EQ(fake.daemonAttaches.load(), 0);
  EXPECT_EQ(fake.detaches.load(), 1) << "only the host's own detach";
  EXPECT_EQ(JniHelper::threadEnv(nullptr, JniHelper::Attach::Normal), nullptr);
}

TEST(JniHelperThreads, TheBridgeAttachesItsThreadsAsNormalOnes) {
  FakeVm fake;
  JniHelper::setJavaVM(fake.vm());
  JNIEnv* env = nullptr;
  std::thread worker([&] { env = JniHelper::getEnv(); });
  worker.join();
  // The VM pointer outlives the test, so it is cleared before fake is destroyed, and only after
  // the join, when the worker's detach is done.
  JniHelper::setJavaVM(nullptr);
  EXPECT_EQ(env, fake.env());
  EXPECT_EQ(fake.normalAttaches.load(), 1);
  EXPECT_EQ(fake.daemonAttaches.load(), 0);
  EXPECT_EQ(fake.detaches.load(), 1);
  EXPECT_EQ(JniHelper::getEnv(), nullptr) << "without a VM";
}
