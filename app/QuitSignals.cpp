#include "app/QuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <iterator>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The socket end the handler writes to; one watcher at a time.
volatile sig_atomic_t WriteEnd = -1;

void Handle(int Signal)
{
    const int SavedErrno = errno;
    const char Byte = static_cast<char>(Signal);
    // A full socket already holds a request: this one may go.
    [[maybe_unused]] const ssize_t Written = ::write(WriteEnd, &Byte, 1);
    errno = SavedErrno;
}

} // namespace

TQuitSignals::TQuitSignals(std::function<void()> OnQuit, QObject* Parent)
    : QObject(Parent)
    , FOnQuit(std::move(OnQuit))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, FSockets) != 0)
        return;
    WriteEnd = FSockets[1];
    FNotifier = new QSocketNotifier(FSockets[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TQuitSignals::Received);
    struct sigaction Action = {};
    Action.sa_handler = Handle;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (size_t I = 0; I < std::size(Signals); ++I) {
        ::sigaction(Signals[I], nullptr, &FOld[I]);
        // Ignored from the start stays ignored: nohup's SIGHUP, a background job's SIGINT.
        if (FOld[I].sa_handler != SIG_IGN)
            ::sigaction(Signals[I], &Action, nullptr);
    }
}

TQuitSignals::~TQuitSignals()
{
    if (FSockets[0] < 0)
        return;
    for (size_t I = 0; I < std::size(Signals); ++I)
        ::sigaction(Signals[I], &FOld[I], nullptr);
    WriteEnd = -1;
    delete FNotifier;
    ::close(FSockets[0]);
    ::close(FSockets[1]);
}

void TQuitSignals::Received()
{
    // One end answers every request that came meanwhile.
    char Bytes[64];
    while (::read(FSockets[0], Bytes, sizeof Bytes) > 0) {
    }
    if (FOnQuit)
        FOnQuit();
}
