// An event that any number of listeners follow: each called in the order it subscribed, for as
// long as its subscription lives, whatever the listeners do to the list while it is raised, and
// whichever of the list and a subscription ends first.

#include "board/Listeners.h"

#include <QStringList>
#include <QTest>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Three listeners "a", "b" and "c", each logging its name and the raised value, and then doing
// what its row says to the list or the subscriptions.
struct TFixture {
    TListeners<int> Event;
    std::vector<TSubscription> Subscriptions;
    QStringList Log;
    // What a listener does once it has logged, by its name.
    std::function<void(const QString& Name)> Then = [](const QString&) {};

    TFixture()
    {
        for (const QString Name : {"a", "b", "c"})
            Subscriptions.push_back(Listener(Name));
    }

    TSubscription Listener(const QString& Name)
    {
        return Event.Subscribe([this, Name](int Value) {
            Log << Name + QString::number(Value);
            Then(Name);
        });
    }

    std::size_t Index(const QString& Name) const { return std::size_t(Name.at(0).unicode() - 'a'); }
};

} // namespace

class TListenersTest : public QObject {
    Q_OBJECT

private slots:
    // What a listener does during the first raise, and what that raise and the next one call.
    void changesDuringARaise_data()
    {
        QTest::addColumn<QString>("listener");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");

        const QStringList All{"a1", "b1", "c1"};
        QTest::newRow("nothing") << ""
                                 << "" << All << QStringList{"a2", "b2", "c2"};
        QTest::newRow("the first cancels itself") << "a"
                                                  << "cancel a" << All << QStringList{"b2", "c2"};
        QTest::newRow("the last cancels itself") << "c"
                                                 << "cancel c" << All << QStringList{"a2", "b2"};
        QTest::newRow("one cancels the next") << "a"
                                              << "cancel b" << QStringList{"a1", "c1"} << QStringList{"a2", "c2"};
        QTest::newRow("one cancels all that follow")
            << "a"
            << "cancel b, cancel c" << QStringList{"a1"} << QStringList{"a2"};
        QTest::newRow("one cancels the one before") << "b"
                                                    << "cancel a" << All << QStringList{"b2", "c2"};
        QTest::newRow("one cancels every one, itself included")
            << "b"
            << "cancel a, cancel b, cancel c" << QStringList{"a1", "b1"} << QStringList{};
        QTest::newRow("one subscribes another")
            << "b"
            << "subscribe d" << All << QStringList{"a2", "b2", "c2", "d2"};
        QTest::newRow("one subscribes another and cancels itself")
            << "a"
            << "subscribe d, cancel a" << All << QStringList{"b2", "c2", "d2"};
        QTest::newRow("one replaces itself by a new subscription")
            << "b"
            << "replace b" << All << QStringList{"a2", "c2", "b2"};
    }

    void changesDuringARaise()
    {
        QFETCH(QString, listener);
        QFETCH(QString, action);
        TFixture F;
        bool Done = false;
        F.Then = [&](const QString& Name) {
            if (Name != listener || std::exchange(Done, true))
                return;
            for (const QString& Step : action.split(", ")) {
                const QString Other = Step.section(' ', 1);
                if (Step.startsWith("cancel"))
                    F.Subscriptions[F.Index(Other)].Cancel();
                else if (Step.startsWith("subscribe"))
                    F.Subscriptions.push_back(F.Listener(Other));
                else if (Step.startsWith("replace"))
                    F.Subscriptions[F.Index(Other)] = F.Listener(Other);
            }
        };

        F.Event.Raise(1);
        QTEST(F.Log, "first");
        F.Log.clear();
        F.Event.Raise(2);
        QTEST(F.Log, "second");
    }

    // A listener that raises the same event again: the inner raise calls every listener alive
    // then, and one cancelled inside is called by neither raise afterwards.
    void nestedRaise()
    {
        TFixture F;
        bool Done = false;
        F.Then = [&](const QString& Name) {
            if (Name == "a" && !std::exchange(Done, true)) {
                F.Subscriptions[F.Index("c")].Cancel();
                F.Event.Raise(2);
            }
        };
        F.Event.Raise(1);
        QCOMPARE(F.Log, (QStringList{"a1", "a2", "b2", "b1"}));
        F.Log.clear();
        F.Event.Raise(3);
        QCOMPARE(F.Log, (QStringList{"a3", "b3"}));
    }

    // Which of the list and a subscription ends first, and what the subscription then does.
    void lifetimes_data()
    {
        QTest::addColumn<QString>("ending");

        QTest::newRow("subscription destroyed, list goes on") << "subscription first";
        QTest::newRow("list destroyed, subscription cancelled after") << "list first, then cancel";
        QTest::newRow("list destroyed, subscription destroyed after") << "list first";
        QTest::newRow("list destroyed by its own listener") << "list in a raise";
    }

    void lifetimes()
    {
        QFETCH(QString, ending);
        auto Event = std::make_unique<TListeners<>>();
        int Calls = 0;
        // Holds what the listener needs, and goes with the listener.
        auto Held = std::make_shared<int>(0);
        std::weak_ptr<int> HeldSeen = Held;
        std::optional<TSubscription> Subscription = Event->Subscribe([&, Held = std::move(Held)] {
            ++Calls;
            if (ending == "list in a raise")
                Event.reset();
        });
        std::optional<TSubscription> After =
            ending == "list in a raise" ? std::optional(Event->Subscribe([&Calls] { ++Calls; })) : std::nullopt;

        if (ending == "subscription first") {
            Subscription.reset();
            QVERIFY(HeldSeen.expired()); // the listener is gone with its subscription
            Event->Raise();
            QCOMPARE(Calls, 0);
            QVERIFY(Event->Empty());
            return;
        }
        if (ending == "list in a raise") {
            Event->Raise();
            // The list ended under the first listener; the one after it is still called.
            QCOMPARE(Calls, 2);
        } else {
            Event.reset();
        }
        QVERIFY(HeldSeen.expired()); // the listener is gone with its list
        if (ending == "list first, then cancel")
            Subscription->Cancel();
        Subscription.reset();
        After.reset();
        QCOMPARE(Calls, ending == "list in a raise" ? 2 : 0);
    }

    // A moved subscription keeps its listener, a moved-from one cancels nothing, and one given
    // another cancels the listener it held.
    void movedSubscription()
    {
        TFixture F;
        TSubscription Moved = std::move(F.Subscriptions[0]);
        F.Subscriptions[0].Cancel();
        F.Subscriptions[0] = TSubscription();
        F.Event.Raise(1);
        QCOMPARE(F.Log, (QStringList{"a1", "b1", "c1"}));

        F.Log.clear();
        Moved = std::move(F.Subscriptions[1]);
        F.Event.Raise(2);
        QCOMPARE(F.Log, (QStringList{"b2", "c2"}));

        F.Log.clear();
        Moved = std::move(Moved);
        F.Event.Raise(3);
        QCOMPARE(F.Log, (QStringList{"b3", "c3"}));

        F.Log.clear();
        {
            const TSubscription Last = std::move(Moved);
        }
        F.Event.Raise(4);
        QCOMPARE(F.Log, QStringList{"c4"});
    }

    // A listener that throws leaves the list as it was: the raise after it calls everyone, what
    // was cancelled meanwhile stays cancelled, and a listener cancelled later goes at once.
    void throwingListener()
    {
        TFixture F;
        auto Held = std::make_shared<int>(0);
        const std::weak_ptr<int> HeldSeen = Held;
        TSubscription Holding = F.Event.Subscribe([Held = std::move(Held)](int) {});
        F.Then = [&](const QString& Name) {
            if (Name == "b" && F.Log.size() == 2) {
                F.Subscriptions[F.Index("a")].Cancel();
                throw 1;
            }
        };
        QVERIFY_THROWS_EXCEPTION(int, F.Event.Raise(1));
        QCOMPARE(F.Log, (QStringList{"a1", "b1"}));
        F.Log.clear();
        F.Event.Raise(2);
        QCOMPARE(F.Log, (QStringList{"b2", "c2"}));
        Holding.Cancel();
        QVERIFY(HeldSeen.expired());
    }
};

QTEST_APPLESS_MAIN(TListenersTest)
#include "ListenersTest.moc"
