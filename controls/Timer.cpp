#include "controls/Timer.h"

TTimer::TTimer(QObject* Parent)
    : QObject(Parent)
{
    // The clock counts whole seconds: a coarse timer would let ticks wander by 5 %.
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        if (OnTimer)
            OnTimer();
    });
}

void TTimer::SetInterval(int Value)
{
    if (Value == FInterval)
        return;
    FInterval = Value;
    Restart();
}

void TTimer::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    Restart();
}

void TTimer::Restart()
{
    FTimer.stop();
    if (FEnabled && FInterval > 0)
        FTimer.start(FInterval);
}
