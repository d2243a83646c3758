// The piece of screen-reader support that the controls and the board share: the one factory
// and the order in which it asks the makers, the news going to the hook or to Qt's bridge only
// while a reader listens, the clicks an action leaves for after the reader's call, and
// interfaces that go with their key.

#include "accessible/AccessibleRegistry.h"
#include "accessible/LeafAccessible.h"
#include "accessible/ReaderBridge.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// Classes of their own, so that Qt has no interface for them but ours.
class TPlain : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class TDerived : public TPlain {
    Q_OBJECT
public:
    using TPlain::TPlain;
};

class TOther : public TPlain {
    Q_OBJECT
public:
    using TPlain::TPlain;
};

// Which maker made an interface: its description.
class TMarked : public QAccessibleWidget {
public:
    TMarked(QWidget* Widget, const char* Maker)
        : QAccessibleWidget(Widget)
        , FMaker(QString::fromLatin1(Maker))
    {}
    QString text(QAccessible::Text) const override { return FMaker; }

private:
    QString FMaker;
};

QAccessibleInterface* MakePlain(QObject* Object)
{
    return new TMarked(static_cast<QWidget*>(Object), "plain");
}

QAccessibleInterface* MakeDerived(QObject* Object)
{
    return new TMarked(static_cast<QWidget*>(Object), "derived");
}

// Only for objects marked "mine": any other object goes on to the class's maker.
QAccessibleInterface* MakeMarkedOnes(QObject* Object)
{
    return Object->property("mine").toBool() ? new TMarked(static_cast<QWidget*>(Object), "any") : nullptr;
}

// Counts the presses and releases it takes, in counters that outlive it; a press may make it go.
class TPressTarget : public QWidget {
public:
    explicit TPressTarget(bool GoOnPress)
        : FGoOnPress(GoOnPress)
    {}
    inline static int Presses = 0;
    inline static int Releases = 0;

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        ++Presses;
        if (FGoOnPress)
            delete this;
    }
    void mouseReleaseEvent(QMouseEvent*) override { ++Releases; }

private:
    bool FGoOnPress;
};

class TLeaf : public TLeafAccessible {
public:
    explicit TLeaf(bool* Gone)
        : FGone(Gone)
    {}
    ~TLeaf() override { *FGone = true; }
    QWindow* window() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return nullptr; }
    QString text(QAccessible::Text) const override { return {}; }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override { return {}; }

private:
    bool* FGone;
};

} // namespace

class TReaderBridgeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void makersByClass_data();
    void makersByClass();
    void newsOnlyWhileListening();
    void clickAfterTheCall();
    void clickStopsWhenThePressTakesTheWindow();
    void registryForgets();
};

void TReaderBridgeTest::initTestCase()
{
    RegisterAccessibleMaker("TPlain", &MakePlain);
    RegisterAccessibleMaker("TDerived", &MakeDerived);
    RegisterAccessibleMaker("", &MakeMarkedOnes);
    // Registering again changes nothing, neither the order nor how often a maker is asked.
    RegisterAccessibleMaker("TPlain", &MakePlain);
}

void TReaderBridgeTest::makersByClass_data()
{
    QTest::addColumn<QString>("Class");
    QTest::addColumn<bool>("Marked");
    QTest::addColumn<QString>("Maker");

    QTest::newRow("its class's maker") << "plain" << false << "plain";
    QTest::newRow("the derived class's own maker first") << "derived" << false << "derived";
    QTest::newRow("a class without one: its base class's") << "other" << false << "plain";
    QTest::newRow("the maker for every class comes first") << "derived" << true << "any";
}

void TReaderBridgeTest::makersByClass()
{
    QFETCH(QString, Class);
    QFETCH(bool, Marked);
    QFETCH(QString, Maker);

    std::unique_ptr<QWidget> Widget;
    if (Class == "plain")
        Widget = std::make_unique<TPlain>();
    else if (Class == "derived")
        Widget = std::make_unique<TDerived>();
    else
        Widget = std::make_unique<TOther>();
    Widget->setProperty("mine", Marked);
    QAccessibleInterface* Made = QAccessible::queryAccessibleInterface(Widget.get());
    QVERIFY(Made);
    QCOMPARE(Made->text(QAccessible::Name), Maker);
    // Qt's own interfaces stay for Qt's own classes.
    QWidget Bare;
    QCOMPARE(QAccessible::queryAccessibleInterface(&Bare)->text(QAccessible::Name), QString());
}

void TReaderBridgeTest::newsOnlyWhileListening()
{
    TPlain Widget;
    QAccessibleInterface* Subject = QAccessible::queryAccessibleInterface(&Widget);
    QList<QAccessible::Event> Told;
    ReaderEventHook = [&Told](QAccessibleEvent* Event) { Told << Event->type(); };
    QAccessible::setActive(false);
    QVERIFY(!ReaderListening());
    QAccessible::setActive(true);
    QVERIFY(ReaderListening());
    QAccessibleEvent Event(Subject, QAccessible::NameChanged);
    SendReaderEvent(&Event);
    QCOMPARE(Told, QList<QAccessible::Event>{QAccessible::NameChanged});
    ReaderEventHook = nullptr;
    QAccessible::setActive(false);
    QVERIFY(!ReaderListening());
}

void TReaderBridgeTest::clickAfterTheCall()
{
    TPressTarget::Presses = TPressTarget::Releases = 0;
    auto* Target = new TPressTarget(false);
    QueueLeftClick(Target, QPointF(2, 2));
    QCOMPARE(TPressTarget::Presses + TPressTarget::Releases, 0);
    QCoreApplication::processEvents();
    QCOMPARE(TPressTarget::Presses, 1);
    QCOMPARE(TPressTarget::Releases, 1);

    // A window gone before the click comes takes none.
    QueueLeftClick(Target, QPointF(2, 2));
    bool Ran = false;
    AfterReaderCall(Target, [&Ran] { Ran = true; });
    delete Target;
    QCoreApplication::processEvents();
    QVERIFY(!Ran);
    QCOMPARE(TPressTarget::Presses, 1);
}

void TReaderBridgeTest::clickStopsWhenThePressTakesTheWindow()
{
    TPressTarget::Presses = TPressTarget::Releases = 0;
    auto* Target = new TPressTarget(true);
    const QPointer<QWidget> Alive(Target);
    SendLeftClick(Target, QPointF(2, 2));
    QVERIFY(!Alive);
    QCOMPARE(TPressTarget::Presses, 1);
    QCOMPARE(TPressTarget::Releases, 0);
}

void TReaderBridgeTest::registryForgets()
{
    TAccessibleRegistry<const QObject*> Registry;
    bool FirstGone = false;
    bool SecondGone = false;
    auto Owner = std::make_unique<QObject>();
    const QObject* Key = Owner.get();
    QObject Other;
    QAccessibleInterface* First = Registry.AddUntilGone(Owner.get(), new TLeaf(&FirstGone));
    Registry.Add(&Other, new TLeaf(&SecondGone));
    const QAccessible::Id FirstId = QAccessible::uniqueId(First);
    QCOMPARE(Registry.Find(Owner.get()), First);
    QCOMPARE(QAccessible::accessibleInterface(FirstId), First);

    Owner.reset();
    QVERIFY(FirstGone);
    QCOMPARE(QAccessible::accessibleInterface(FirstId), nullptr);
    QVERIFY(!Registry.Contains(Key));
    QVERIFY(!SecondGone);
    Registry.Forget(&Other);
    QVERIFY(SecondGone);
    QVERIFY(!Registry.Contains(&Other));
}

QTEST_MAIN(TReaderBridgeTest)
#include "ReaderBridgeTest.moc"
