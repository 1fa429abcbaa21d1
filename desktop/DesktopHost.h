// Embeds a JVM in the desktop player and loads the desktop host classes, so the game's bridge
// talks to a real host class exactly as on a device.
#pragma once
#include <string>

struct DesktopHostOptions {
  // Folder holding com/zorvikstudio/fizzlet/*.class; empty: the build tree's or the install's.
  std::string classPath;
  // The JVM library; empty: $JAVA_HOME/lib/server/libjvm.so, else the JDK found at build time.
  std::string jvmLibrary;
  int channel = 0;
  std::string version;
  bool ads = false;
  // Folder for the cross-promotion kit's icons (created when missing); may be empty.
  std::string adKitFolder;
  int purchaseDelayMs = 1500;
  bool openLinks = true;
  // The host classes keep their lines ([host], [analytics]) to themselves, as the player's log does
  // below warnings.
  bool quiet = false;
  // The JVM checks every JNI call and warns on a wrong one (tests fail on its warnings).
  bool checkJni = false;
};

// Starts the JVM on the calling thread (the engine's main thread), binds the host class's native
// methods to the library's exports and hands the VM to the bridge. False (logged) when no JVM can be
// started: the game then runs on the bridge's defaults.
bool startDesktopHost(const DesktopHostOptions& options);
// Detaches the bridge from the VM and destroys it; answers still pending are dropped.
void stopDesktopHost();
