// SPDX-License-Identifier: MIT
#include "toolkit/core/removeonsignal.h"

// C++
#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
// POSIX
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace {

// A signal's position here is also its index in gPrevious and gInstalled.
constexpr std::array<int, 3> Signals = {SIGINT, SIGTERM, SIGHUP};

// What the handler reads: set before it is installed, cleared after it is gone.
char gName[NAME_MAX + 1];
std::atomic<int> gFolderFd{-1};
std::array<struct sigaction, Signals.size()> gPrevious{};
std::array<bool, Signals.size()> gInstalled{};

void removeAndPassOn(int signal)
{
    // Taking the descriptor and leaving -1 in one step lets only one run of the handler unlink the
    // name, even when two signals land on different threads.
    const int folder = gFolderFd.exchange(-1);
    if (folder >= 0)
        unlinkat(folder, gName, 0);
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        if (Signals[i] == signal && gInstalled[i]) {
            sigaction(signal, &gPrevious[i], nullptr);
            gInstalled[i] = false;
        }
    }
    // Delivered once this handler returns, with the disposition it had before.
    raise(signal);
}

} // namespace

TRemoveOnSignal::TRemoveOnSignal(int folderFd, const QByteArray &name)
{
    // gName has room for NAME_MAX bytes and the terminating zero; for a longer name nothing is
    // registered.
    if (name.size() > NAME_MAX)
        return;
    std::memcpy(gName, name.constData(), std::size_t(name.size()) + 1);
    gFolderFd = folderFd;
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        struct sigaction previous
        {};
        // A handler already in place is not saved again: it would become its own predecessor, and
        // the raised signal would come back to it.
        if (gInstalled[i] || sigaction(Signals[i], nullptr, &previous) != 0 ||
            previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action
        {};
        action.sa_handler = removeAndPassOn;
        sigemptyset(&action.sa_mask);
        // The three signals block one another while the handler runs.
        for (const int other : Signals)
            sigaddset(&action.sa_mask, other);
        gPrevious[i] = previous;
        gInstalled[i] = sigaction(Signals[i], &action, nullptr) == 0;
    }
}

TRemoveOnSignal::~TRemoveOnSignal()
{
    // From here on a signal no longer removes the name, even while the old handlers are still
    // being put back.
    gFolderFd = -1;
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        if (gInstalled[i])
            sigaction(Signals[i], &gPrevious[i], nullptr);
        gInstalled[i] = false;
    }
}

TSignalsHeld::TSignalsHeld()
{
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : Signals)
        sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &FPrevious);
}

TSignalsHeld::~TSignalsHeld()
{
    // Restoring the whole mask, not unblocking the three, keeps signals held that were blocked
    // before, as by an outer TSignalsHeld.
    pthread_sigmask(SIG_SETMASK, &FPrevious, nullptr);
}
