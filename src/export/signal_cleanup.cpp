#include "export/signal_cleanup.h"

#include <csignal>

#include "export/atomic_file.h"

namespace vyr {

namespace {

// Async-signal-safe only: unlink, then the default action of the signal.
void OnTerminatingSignal(int sig) {
    RemovePendingTemporaryFiles();
    std::signal(sig, SIG_DFL);
    std::raise(sig);  // delivered with the default action once the handler returns
}

}  // namespace

void RemoveTemporaryFilesOnSignals() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old = {};
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction action = {};
        action.sa_handler = OnTerminatingSignal;
        sigemptyset(&action.sa_mask);
        for (int other : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, other);
        sigaction(sig, &action, nullptr);
    }
}

}  // namespace vyr
