// The transport in use: the installed one, else one that has no host (every call missing).
#include "HostTransport.h"

#include <atomic>

namespace {
// Installed by the host core at start (any thread), read on the drawing thread.
std::atomic<HostTransport*> gInstalled{nullptr};
}  // namespace

HostTransport& HostTransport::shared() {
  static HostTransport none;
  HostTransport* installed = gInstalled.load();
  return installed ? *installed : none;
}

void HostTransport::setShared(HostTransport* transport) {
  gInstalled = transport;
}
