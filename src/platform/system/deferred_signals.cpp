/*
 * Replaces the actions of the listed signals by a handler that only sets a flag, and on
 * destruction puts them back and raises what was flagged.
 */
#include "platform/system/deferred_signals.h"

namespace zq {
namespace {

constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1,
                                  SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ};

volatile std::sig_atomic_t gArrived[NSIG];

}  // namespace

DeferredSignals::DeferredSignals() {
  struct sigaction note = {};
  note.sa_handler = [](int signal) { gArrived[signal] = 1; };
  note.sa_flags = SA_RESTART;
  for (const int signal : kEndingSignals) {
    struct sigaction former;
    if (sigaction(signal, &note, &former) == 0) former_.emplace_back(signal, former);
  }
}

DeferredSignals::~DeferredSignals() {
  for (const auto& [signal, action] : former_) sigaction(signal, &action, nullptr);
  // A second loop, because a raise may end the program or run a former handler, and by then the
  // former actions must be back. Clearing the flag keeps a later instance from raising the signal
  // again.
  for (const auto& [signal, action] : former_) {
    if (std::exchange(gArrived[signal], 0)) std::raise(signal);
  }
}

}  // namespace zq
