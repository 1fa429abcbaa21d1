// The transport in use: JNI unless a host installed its own.
#include "HostTransport.h"

#include "JniHostTransport.h"

namespace {
HostTransport* gInstalled = nullptr;
}

HostTransport& HostTransport::shared() {
  static JniHostTransport jni;
  return gInstalled ? *gInstalled : jni;
}

void HostTransport::setShared(HostTransport* transport) {
  gInstalled = transport;
}
