#pragma once

#include <QObject>

#include <csignal>
#include <functional>
#include <iterator>

class QSocketNotifier;

// The requests to end that come as signals: SIGTERM (a logout, a system shutdown), SIGHUP (the
// terminal goes) and SIGINT (Ctrl+C). Each is handed to OnQuit on the event loop's thread, so
// that the game ends as the player would end it; the handler itself only writes the signal's
// number to a socket, the one thing it may safely do. The default handling comes back when
// this goes.
class TQuitSignals : public QObject {
    Q_OBJECT
public:
    explicit TQuitSignals(std::function<void()> OnQuit, QObject* Parent = nullptr);
    ~TQuitSignals() override;

    TQuitSignals(const TQuitSignals&) = delete;
    TQuitSignals& operator=(const TQuitSignals&) = delete;

    static constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};

private:
    void Received();

    std::function<void()> FOnQuit;
    int FSockets[2] = {-1, -1};
    QSocketNotifier* FNotifier = nullptr;
    struct sigaction FOld[std::size(Signals)] = {};
};
