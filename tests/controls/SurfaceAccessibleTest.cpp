// A surface's reading order as a screen reader walks it: worked out once, and anew after every
// change of what the surface holds where: a control moved, hidden, named, made or settling its
// size while the window is hidden, a child window shown, hidden, moved or restacked, the
// surface resized, a table or a close button given, a child window hidden from readers.

#include "AccessibilityTestSupport.h"

#include "controls/Form.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/accessible/Accessibility.h"
#include "services/Fonts.h"

#include <QTest>

namespace {

// A label that counts how often readers' support asks what it is.
class TCountingLabel : public TLabel {
public:
    using TLabel::TLabel;
    mutable int Asked = 0;
    TReaderKind ReaderKind() const override
    {
        ++Asked;
        return TLabel::ReaderKind();
    }
};

// Two labels, a picture without a name, a child window and a hidden one; read: "A", "W", "B".
struct TFixture {
    TForm Form;
    TCountingLabel* A;
    TCountingLabel* B;
    TImage* Picture;
    QWidget* W;
    QWidget* V;

    TFixture()
    {
        Form.SetClientSize(300, 200);
        Form.setFont(MakeFont("Arial", 11, true));
        A = AddLabel(10, 10, "A");
        B = AddLabel(10, 100, "B");
        Picture = new TImage(&Form);
        Picture->SetBounds(150, 50, 16, 16);
        W = AddWindow(200, 10, "W");
        V = AddWindow(10, 50, "V");
        V->hide();
    }

    TCountingLabel* AddLabel(int Left, int Top, const QString& Caption)
    {
        auto* Label = new TCountingLabel(&Form);
        Label->SetBounds(Left, Top, 0, 0);
        Label->SetCaption(Caption);
        return Label;
    }

    QWidget* AddWindow(int Left, int Top, const QString& Name)
    {
        auto* Window = new QWidget(&Form);
        Window->setGeometry(Left, Top, 40, 30);
        Window->setAccessibleName(Name);
        return Window;
    }

    QAccessibleInterface* Window() { return Of(&Form); }
};

const QString TextA = "StaticText \"A\"";
const QString TextB = "StaticText \"B\"";
const QString WindowW = "Client \"W\"";

} // namespace

class TSurfaceAccessibleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void orderFollowsChanges_data();
    void orderFollowsChanges();
    void orderKeptWhileNothingChanges();
};

void TSurfaceAccessibleTest::initTestCase()
{
    InitFonts();
    InstallAccessibility();
}

void TSurfaceAccessibleTest::orderFollowsChanges_data()
{
    QTest::addColumn<QString>("Change");
    QTest::addColumn<QStringList>("Order");

    QTest::newRow("nothing") << "nothing" << QStringList{TextA, WindowW, TextB};
    QTest::newRow("control moved") << "move B up" << QStringList{TextB, TextA, WindowW};
    QTest::newRow("control hidden") << "hide A" << QStringList{WindowW, TextB};
    QTest::newRow("picture named") << "name picture" << QStringList{TextA, WindowW, "Graphic \"P\"", TextB};
    QTest::newRow("control made") << "make C" << QStringList{TextA, WindowW, "StaticText \"C\"", TextB};
    QTest::newRow("size settled while hidden") << "move B up, hidden" << QStringList{TextB, TextA, WindowW};
    QTest::newRow("child window shown") << "show V" << QStringList{TextA, WindowW, "Client \"V\"", TextB};
    QTest::newRow("child window hidden") << "hide W" << QStringList{TextA, TextB};
    QTest::newRow("child window moved") << "move W down" << QStringList{TextA, TextB, WindowW};
    QTest::newRow("child windows restacked")
        << "raise W over X" << QStringList{TextA, "Client \"X\"", WindowW, TextB};
    // A child window over the whole surface comes last, until the surface outgrows it.
    QTest::newRow("surface grown") << "grow under G" << QStringList{"Client \"G\"", TextA, WindowW, TextB};
    QTest::newRow("table given") << "table of A and B" << QStringList{"Table \"T\"", WindowW};
    QTest::newRow("close button given") << "close button" << QStringList{TextA, WindowW, TextB, "Button \"Zavřít\""};
    QTest::newRow("child window hidden from readers") << "hide W from readers" << QStringList{TextA, WindowW, TextB};
}

void TSurfaceAccessibleTest::orderFollowsChanges()
{
    QFETCH(QString, Change);
    QFETCH(QStringList, Order);

    TFixture F;
    QWidget* X = nullptr;
    QWidget* G = nullptr;
    if (Change == "raise W over X")
        X = F.AddWindow(200, 10, "X");
    if (Change == "grow under G") {
        G = F.AddWindow(0, 0, "G");
        G->resize(300, 200);
    }
    if (!Change.endsWith(", hidden")) {
        F.Form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F.Form));
    }
    QAccessibleInterface* Window = F.Window();
    // The order is known before the change.
    const QStringList Before = Children(Window);
    if (X)
        QCOMPARE(Before, (QStringList{TextA, WindowW, "Client \"X\"", TextB}));
    else if (G)
        QCOMPARE(Before, (QStringList{TextA, WindowW, TextB, "Client \"G\""}));
    else
        QCOMPARE(Before, (QStringList{TextA, WindowW, TextB}));

    if (Change.startsWith("move B up"))
        F.B->SetBounds(10, 5, 0, 0);
    else if (Change == "hide A")
        F.A->SetVisible(false);
    else if (Change == "name picture")
        F.Picture->SetAccessibleName("P");
    else if (Change == "make C")
        F.AddLabel(10, 60, "C");
    else if (Change == "show V")
        F.V->show();
    else if (Change == "hide W")
        F.W->hide();
    else if (Change == "move W down")
        F.W->move(200, 150);
    else if (Change == "raise W over X")
        F.W->raise();
    else if (Change == "grow under G")
        F.Form.SetClientSize(400, 300);
    else if (Change == "table of A and B")
        SetAccessibleTable(&F.Form, "T", {F.A}, {{F.B}});
    else if (Change == "close button")
        SetAccessibleCloseButton(&F.Form, QRect(0, 180, 300, 20));
    else if (Change == "hide W from readers")
        HideFromReaders(F.W);

    QCOMPARE(Children(Window), Order);
    for (int I = 0; I < Window->childCount(); ++I) {
        QAccessibleInterface* Child = Window->child(I);
        QCOMPARE(Window->indexOfChild(Child), I);
        QCOMPARE(Child->parent(), Window);
    }
    if (Change == "hide W from readers")
        QCOMPARE(Window->child(1), Of(F.W));
}

void TSurfaceAccessibleTest::orderKeptWhileNothingChanges()
{
    TFixture F;
    F.Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&F.Form));
    QAccessibleInterface* Window = F.Window();
    QCOMPARE(Children(Window).size(), 3);
    const int Asked = F.A->Asked;
    // A reader walks the children again and again.
    for (int Walk = 0; Walk < 3; ++Walk) {
        for (int I = 0; I < Window->childCount(); ++I)
            QCOMPARE(Window->indexOfChild(Window->child(I)), I);
    }
    QCOMPARE(F.A->Asked, Asked);
    // One change, one new order.
    F.B->SetBounds(10, 5, 0, 0);
    QCOMPARE(Children(Window), (QStringList{TextB, TextA, WindowW}));
    QCOMPARE(Children(Window), (QStringList{TextB, TextA, WindowW}));
    QCOMPARE(F.A->Asked, Asked + 1);
}

QTEST_MAIN(TSurfaceAccessibleTest)
#include "SurfaceAccessibleTest.moc"
