#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

// A repeating timer. Enabling a running timer keeps its period going; enabling a stopped one
// starts a full new period. It starts disabled.
class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* Parent = nullptr);

    // Milliseconds between ticks, 1000 unless set; a change restarts a running timer; 0 stops it.
    int Interval() const { return FInterval; }
    void SetInterval(int Value);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);

    // A number the owner keeps with the timer.
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t Value) { FTag = Value; }

    // Milliseconds until the next tick, -1 while the timer is off.
    int RemainingTime() const { return FTimer.remainingTime(); }

    std::function<void()> OnTimer;

private:
    void Restart();

    QTimer FTimer;
    int FInterval = 1000;
    bool FEnabled = false;
    int32_t FTag = 0;
};
