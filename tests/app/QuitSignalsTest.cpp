// The signals that ask the program to end reach it on its event loop, each as one request;
// one ignored from the start stays ignored, and the default handling returns afterwards.

#include "app/QuitSignals.h"

#include <QCoreApplication>
#include <QTest>

#include <csignal>

class TQuitSignalsTest : public QObject {
    Q_OBJECT
private slots:
    void signalsAskToEnd_data();
    void signalsAskToEnd();
};

void TQuitSignalsTest::signalsAskToEnd_data()
{
    QTest::addColumn<int>("Signal");
    QTest::addColumn<bool>("IgnoredBefore");
    QTest::newRow("SIGTERM") << SIGTERM << false;
    QTest::newRow("SIGHUP") << SIGHUP << false;
    QTest::newRow("SIGINT") << SIGINT << false;
    QTest::newRow("SIGHUP under nohup") << SIGHUP << true;
}

void TQuitSignalsTest::signalsAskToEnd()
{
    QFETCH(int, Signal);
    QFETCH(bool, IgnoredBefore);
    std::signal(Signal, IgnoredBefore ? SIG_IGN : SIG_DFL);
    int Requests = 0;
    {
        const TQuitSignals Watch([&] { ++Requests; });
        // Two in a row before the loop runs: one ending is enough.
        ::raise(Signal);
        ::raise(Signal);
        QCOMPARE(Requests, 0);
        QTest::qWait(200);
        QCOMPARE(Requests, IgnoredBefore ? 0 : 1);
        ::raise(Signal);
        QTRY_COMPARE(Requests, IgnoredBefore ? 0 : 2);
    }
    struct sigaction After = {};
    ::sigaction(Signal, nullptr, &After);
    QVERIFY(After.sa_handler == (IgnoredBefore ? SIG_IGN : SIG_DFL));
    std::signal(Signal, SIG_DFL);
}

QTEST_GUILESS_MAIN(TQuitSignalsTest)
#include "QuitSignalsTest.moc"
