// Starts the desktop host's JVM through the invocation API and wires its callbacks to the main thread.
#include "DesktopHost.h"

#include <dlfcn.h>
#include <jni.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "HostAnswerExports.h"
#include "PlayerFolders.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "services/JniHelper.h"

#ifndef FIZZ_JVM_LIBRARY
#define FIZZ_JVM_LIBRARY "/usr/lib/jvm/java-17-openjdk-amd64/lib/server/libjvm.so"
#endif

using engine::JniHelper;

namespace {

const char* const kHostClass = "com/zorvikstudio/fizzlet/Fizzlet";
JavaVM* g_vm = nullptr;
void* g_jvmLibrary = nullptr;
jclass g_hostClass = nullptr;  // global reference, for runPending on the main thread

std::string jvmLibraryPath(const DesktopHostOptions& options) {
  if (!options.jvmLibrary.empty()) return options.jvmLibrary;
  const char* home = std::getenv("JAVA_HOME");
  if (home && home[0] == '/') {
    std::string candidate = std::string(home) + "/lib/server/libjvm.so";
    if (access(candidate.c_str(), R_OK) == 0) return candidate;
  }
  const std::string built = FIZZ_JVM_LIBRARY;
  return built.empty() ? "libjvm.so" : built;
}

// Runs on the main thread: lets the host deliver the answers it queued (they call the exports).
void runHostAnswers() {
  JNIEnv* env = JniHelper::getEnv();
  if (!env || !g_hostClass) return;
  jmethodID run = env->GetStaticMethodID(g_hostClass, "runPending", "()V");
  if (JniHelper::clearException(env, "runPending") || !run) return;
  env->CallStaticVoidMethod(g_hostClass, run);
  JniHelper::clearException(env, "runPending");
}

// Called by the host on its own threads; only posts, so exports never run off the main thread.
void JNICALL postToEngine(JNIEnv*, jclass) {
  engine::MainThreadQueue::shared().post(runHostAnswers);
}

// The exports are linked into the player itself; the host class's natives are bound to them here, so
// the class needs no System.load and the player keeps one copy of the engine.
bool bindNatives(JNIEnv* env, jclass host) {
  if (!registerHostNatives(env, host)) {
    engine::logError("desktop host: the host class's natives could not be bound");
    return false;
  }
  JNINativeMethod post = {const_cast<char*>("postToEngine"), const_cast<char*>("()V"),
                          reinterpret_cast<void*>(postToEngine)};
  const jint status = env->RegisterNatives(host, &post, 1);
  return !JniHelper::clearException(env, "RegisterNatives") && status == JNI_OK;
}

}  // namespace

bool startDesktopHost(const DesktopHostOptions& options) {
  if (g_vm) return true;
  const std::string library = jvmLibraryPath(options);
  g_jvmLibrary = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!g_jvmLibrary) {
    engine::logWarning("desktop host: no JVM (%s); running without a host", dlerror());
    return false;
  }
  using CreateVm = jint (*)(JavaVM**, void**, void*);
  auto create = reinterpret_cast<CreateVm>(dlsym(g_jvmLibrary, "JNI_CreateJavaVM"));
  if (!create) {
    engine::logWarning("desktop host: %s has no JNI_CreateJavaVM; running without a host", library.c_str());
    return false;
  }
  if (!options.adKitFolder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(options.adKitFolder, error);
    if (error) engine::logWarning("desktop host: the ad kit folder could not be created");
  }

  const std::string classPath =
      options.classPath.empty() ? fizzlet_desktop::defaultHostClassFolder() : options.classPath;
  std::vector<std::string> texts = {
      "-Djava.class.path=" + classPath,
      "-Dfizzlet.channel=" + std::to_string(options.channel),
      "-Dfizzlet.version=" + options.version,
      "-Dfizzlet.ads=" + std::string(options.ads ? "true" : "false"),
      "-Dfizzlet.adKitFolder=" + options.adKitFolder,
      "-Dfizzlet.purchaseDelayMs=" + std::to_string(options.purchaseDelayMs),
      "-Dfizzlet.openLinks=" + std::string(options.openLinks ? "true" : "false"),
      "-Dfizzlet.quiet=" + std::string(options.quiet ? "true" : "false"),
      "-Xss2m",
      // The host is a few small classes that run now and then: a small heap and young generation with the
      // serial collector, the interpreter only (no compiler threads or compiled code) and no
      // performance-data file keep the JVM's memory and threads down. Class-data sharing is off: the
      // shared archive maps 12 MB, most of it dirtied, for the few hundred classes the host loads (measured
      // with the game running: RSS 5 MB less without it; an archive of just those classes saved nothing).
      "-Xshare:off",
      "-Xint",
      "-Xms1m",
      "-Xmn512k",
      "-Xmx48m",
      "-XX:+UseSerialGC",
      "-XX:ReservedCodeCacheSize=16m",
      "-XX:-UsePerfData",
      // The player handles SIGINT and SIGTERM itself (it saves before it ends); the JVM's own handlers
      // would end the process from under it.
      "-Xrs",
  };
  if (options.checkJni) texts.push_back("-Xcheck:jni");
  std::vector<JavaVMOption> vmOptions;
  for (std::string& t : texts) vmOptions.push_back({&t[0], nullptr});
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(vmOptions.size());
  args.options = vmOptions.data();
  args.ignoreUnrecognized = JNI_FALSE;

  JNIEnv* env = nullptr;
  if (create(&g_vm, reinterpret_cast<void**>(&env), &args) != JNI_OK || !env) {
    engine::logWarning("desktop host: the JVM did not start; running without a host");
    g_vm = nullptr;
    return false;
  }
  jclass host = env->FindClass(kHostClass);
  if (JniHelper::clearException(env, kHostClass) || !host) {
    engine::logWarning("desktop host: no host class under %s; running without a host", classPath.c_str());
    stopDesktopHost();
    return false;
  }
  if (!bindNatives(env, host)) {
    env->DeleteLocalRef(host);
    stopDesktopHost();
    return false;
  }
  g_hostClass = static_cast<jclass>(env->NewGlobalRef(host));
  env->DeleteLocalRef(host);
  JniHelper::setJavaVM(g_vm);
  engine::logInfo("desktop host: started (channel %d)", options.channel);
  return true;
}

void stopDesktopHost() {
  JniHelper::setJavaVM(nullptr);
  if (!g_vm) return;
  JNIEnv* env = nullptr;
  if (g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK && env && g_hostClass) {
    env->DeleteGlobalRef(g_hostClass);
  }
  g_hostClass = nullptr;
  g_vm->DestroyJavaVM();
  g_vm = nullptr;
}
