#include "app/QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace sv {
namespace {

volatile std::sig_atomic_t received = 0;

// Only records the signal: everything else waits for the frame loop, outside the handler.
void OnQuitSignal(int signal) {
  if (received == 0) received = signal;
}

}  // namespace

void InstallQuitSignalHandlers() {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, OnQuitSignal);
}

int QuitSignalReceived() { return received; }

}  // namespace sv
