// The timer's period when it is enabled again, and the error box's text.

#include "controls/Timer.h"
#include "services/ErrorBox.h"

#include <QTest>

#include <limits>

class TTimerErrorBoxTest : public QObject {
    Q_OBJECT
private slots:
    void timerStartsOff();
    void enablingAgainKeepsThePeriod();
    void enablingFromOffStartsAFullPeriod();
    void ticksCallOnTimer();
    void tagHoldsAny32BitNumber_data();
    void tagHoldsAny32BitNumber();
    void errorBoxText_data();
    void errorBoxText();
    void errorBoxHookTakesTheText();
};

// A new timer has a 1000 ms period, is off, reports -1 as its remaining time and has tag 0.
void TTimerErrorBoxTest::timerStartsOff()
{
    TTimer Timer;
    QCOMPARE(Timer.Interval(), 1000);
    QVERIFY(!Timer.Enabled());
    QCOMPARE(Timer.RemainingTime(), -1);
    QCOMPARE(Timer.Tag(), 0);
}

// Enabling a timer that is already running must leave its current period running.
void TTimerErrorBoxTest::enablingAgainKeepsThePeriod()
{
    TTimer Timer;
    Timer.SetEnabled(true);
    const int First = Timer.RemainingTime();
    QVERIFY(First > 0 && First <= 1000);
    // Far enough into the period that a restart would show.
    QVERIFY(QTest::qWaitFor([&] { return Timer.RemainingTime() <= First - 50; }));
    // At least 50 ms have gone by, so a restart would make the remaining time larger than First.
    Timer.SetEnabled(true);
    // Restarting would have given a full period again.
    QVERIFY2(Timer.RemainingTime() < First, qPrintable(QString::number(Timer.RemainingTime())));
}

// Off and then on again starts a fresh period.
void TTimerErrorBoxTest::enablingFromOffStartsAFullPeriod()
{
    TTimer Timer;
    Timer.SetEnabled(true);
    QVERIFY(QTest::qWaitFor([&] { return Timer.RemainingTime() <= 950; }));
    const int Running = Timer.RemainingTime();
    Timer.SetEnabled(false);
    QCOMPARE(Timer.RemainingTime(), -1);
    Timer.SetEnabled(true);
    // Running is at most 950, and a fresh period starts from 1000.
    QVERIFY(Timer.RemainingTime() > Running);
}

// The handler turns the timer off on its third tick, and the timer must stay off afterwards.
void TTimerErrorBoxTest::ticksCallOnTimer()
{
    TTimer Timer;
    Timer.SetInterval(5);
    int Ticks = 0;
    Timer.OnTimer = [&] {
        if (++Ticks == 3)
            Timer.SetEnabled(false);
    };
    Timer.SetEnabled(true);
    QTRY_COMPARE(Ticks, 3);
    QVERIFY(!Timer.Enabled());
}

// The extremes check that the tag keeps a full signed 32-bit value.
void TTimerErrorBoxTest::tagHoldsAny32BitNumber_data()
{
    QTest::addColumn<int32_t>("Value");
    QTest::newRow("zero") << int32_t(0);
    QTest::newRow("largest") << std::numeric_limits<int32_t>::max();
    QTest::newRow("smallest") << std::numeric_limits<int32_t>::min();
}

void TTimerErrorBoxTest::tagHoldsAny32BitNumber()
{
    QFETCH(int32_t, Value);
    TTimer Timer;
    Timer.SetTag(Value);
    QCOMPARE(Timer.Tag(), Value);
}

// A full stop is added after a letter, a digit or a slash, and nothing is added after a quote,
// '!', '.', '-', a space or an empty text. The row names place '!', '-' and '/' around the full
// stop in character order.
void TTimerErrorBoxTest::errorBoxText_data()
{
    QTest::addColumn<QString>("Message");
    QTest::addColumn<QString>("Shown");

    QTest::newRow("ends in a letter") << "Failed to create key options"
                                      << "Failed to create key options.";
    QTest::newRow("ends in a quote") << "Invalid data type for 'obtiz'"
                                     << "Invalid data type for 'obtiz'";
    QTest::newRow("set data") << "Failed to set data for 'bestLi'"
                              << "Failed to set data for 'bestLi'";
    QTest::newRow("ends in an exclamation mark, before the full stop") << "a!"
                                                                       << "a!";
    QTest::newRow("ends in a full stop") << "Done."
                                         << "Done.";
    QTest::newRow("ends in a digit") << "Error 5"
                                     << "Error 5.";
    QTest::newRow("ends in a slash, just after the full stop") << "a/"
                                                               << "a/.";
    QTest::newRow("ends in a hyphen, just before it") << "a-"
                                                      << "a-";
    QTest::newRow("ends in a space") << "a "
                                     << "a ";
    QTest::newRow("ends in a Czech letter") << QString::fromUtf8("Chyba č") << QString::fromUtf8("Chyba č.");
    QTest::newRow("empty") << ""
                           << "";
}

void TTimerErrorBoxTest::errorBoxText()
{
    QFETCH(QString, Message);
    QFETCH(QString, Shown);
    QCOMPARE(ErrorBoxText(Message), Shown);
}

// The hook receives the text after the full-stop rule, so only the second message gains one.
void TTimerErrorBoxTest::errorBoxHookTakesTheText()
{
    QStringList Shown;
    ErrorBoxHook = [&](const QString& Text) { Shown << Text; };
    ShowErrorBox("Failed to set data for 'BestL'");
    ShowErrorBox("Failed to create key OPTIONS");
    // The hook captures Shown by reference, so it is cleared before Shown goes out of scope.
    ErrorBoxHook = nullptr;
    QCOMPARE(Shown, (QStringList{"Failed to set data for 'BestL'", "Failed to create key OPTIONS."}));
}

QTEST_MAIN(TTimerErrorBoxTest)
#include "TimerErrorBoxTest.moc"
