// The program's windows as a screen reader finds them: every button, toggle and text of the
// main window by role and name in reading order, states that follow the game, a game played
// through the readers' actions, which answer before they act, the board as a table, the
// drop-down's choices, the record dialog's name box with its label, the best players as a
// table with a close button, the help and about windows, and nothing left behind when the
// windows go.

#include "AppTestSupport.h"
#include "tests/controls/AccessibilityTestSupport.h"

#include "accessible/ReaderBridge.h"
#include "board/PuzzleGameAccessible.h"
#include "controls/Edit.h"
#include "controls/GlassButton.h"
#include "controls/accessible/Accessibility.h"
#include "info/InfoForm.h"
#include "scores/BestUnit.h"
#include "scores/ZadejUnit.h"

#include <QAccessible>
#include <QLineEdit>

#include <functional>

namespace {

// The first interface below Root, depth first, with that role and name.
QAccessibleInterface* Find(QAccessibleInterface* Root, QAccessible::Role Role, const QString& Name)
{
    // Depth first: each child is tested before its own subtree is searched, so a match in an
    // earlier branch wins over one in a later sibling, even a shallower one; a Root without
    // children gives nullptr.
    for (int I = 0; I < Root->childCount(); ++I) {
        QAccessibleInterface* Child = Root->child(I);
        if (Child->role() == Role && Child->text(QAccessible::Name) == Name)
            return Child;
        if (QAccessibleInterface* Deeper = Find(Child, Role, Name))
            return Deeper;
    }
    return nullptr;
}

// A reader's action, and what it starts once the reader's call has been answered.
void Press(QAccessibleInterface* Control)
{
    // QVERIFY in a void function records the failure and returns, so a missing control or one
    // without actions ends the press instead of dereferencing a null pointer.
    QVERIFY(Control && Control->actionInterface());
    const QStringList Names = Control->actionInterface()->actionNames();
    // The first action name is used; value(0) gives an empty name when the list is empty, and that
    // empty name is passed on as it is.
    Control->actionInterface()->doAction(Names.value(0));
    // The action only leaves its effect (a click, a window) for after the reader's call, so events
    // are processed here to make the effect visible before Press returns.
    QCoreApplication::processEvents();
}

// Each row of the board as a reader has it, the cells joined by "|".
QStringList BoardRows(QAccessibleInterface* Table)
{
    QStringList Rows;
    // Cell names come from the table interface, so a covered board reads as empty cells, not as
    // the model's numbers.
    QAccessibleTableInterface* Cells = Table->tableInterface();
    for (int Row = 0; Row < Cells->rowCount(); ++Row) {
        QStringList Names;
        for (int Col = 0; Col < Cells->columnCount(); ++Col)
            Names << Cells->cellAt(Row, Col)->text(QAccessible::Name);
        // Example: a row holding 13, 14, 15 and the blank joins as "13|14|15|"; four empty cells
        // join as "|||".
        Rows << Names.join('|');
    }
    return Rows;
}

// The board's rows as the model has them, the blank as an empty text.
QStringList ModelRows(const TPuzzleBoard& Board)
{
    QStringList Rows;
    for (int Row = 0; Row < Board.Size(); ++Row) {
        QStringList Names;
        for (int Col = 0; Col < Board.Size(); ++Col)
            Names << (Board.Cells(Col, Row) ? QString::number(Board.Cells(Col, Row)) : QString());
        Rows << Names.join('|');
    }
    return Rows;
}

// The rows of a solved board of that size: 1 up to Size*Size-1 in reading order, with the last
// cell blank.
QStringList SolvedRows(int Size)
{
    QStringList Rows;
    for (int Row = 0; Row < Size; ++Row) {
        QStringList Names;
        for (int Col = 0; Col < Size; ++Col)
            Names << (Row * Size + Col + 1 < Size * Size ? QString::number(Row * Size + Col + 1) : QString());
        Rows << Names.join('|');
    }
    return Rows;
}

// The main window's controls as a reader has them.
struct TMainTree {
    // Taken once; each lookup below searches it again, so a control found later reflects the tree
    // at that moment, including renamed texts such as the clock.
    QAccessibleInterface* Window;
    explicit TMainTree(TRun& Run)
        : Window(Of(Run.Main))
    {}
    QAccessibleInterface* Button(const QString& Name) const { return Find(Window, QAccessible::Button, Name); }
    QAccessibleInterface* Toggle(const QString& Name) const { return Find(Window, QAccessible::CheckBox, Name); }
    QAccessibleInterface* Text(const QString& Name) const { return Find(Window, QAccessible::StaticText, Name); }
    // The board is looked up as the main window's Table with that reader name.
    QAccessibleInterface* Board() const { return Find(Window, QAccessible::Table, "Hrací pole"); }
};

// Names from NameChanged events gathered by RecordNames while it is the hook; a test clears the
// list before it records.
QStringList ToldNames;

void RecordNames(QAccessibleEvent* Event)
{
    // Only name changes are kept; every other event passed to the hook is dropped.
    if (Event->type() == QAccessible::NameChanged)
        ToldNames << Event->accessibleInterface()->text(QAccessible::Name);
}

} // namespace

class TAccessibilityTreeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void mainWindowTree();
    void mainWindowControls_data();
    void mainWindowControls();
    void gamePlayedThroughActions();
    void boardFollowsMovesAndDifficulty();
    void recordDialogNamesItsBox();
    void bestPlayers();
    void modalWindowsOpenAfterTheCall_data();
    void modalWindowsOpenAfterTheCall();
    void infoWindows_data();
    void infoWindows();
    void windowNames_data();
    void windowNames();
    void goneWindowsLeaveNoInterface();
};

void TAccessibilityTreeTest::initTestCase()
{
    // Done once, before any TRun builds windows, so every test's windows get the program's
    // interfaces.
    InitFonts();
    InstallAccessibility();
    InstallPuzzleGameAccessibility();
}

void TAccessibilityTreeTest::mainWindowTree()
{
    TRun Run;
    QVERIFY(Run.Exposed);
    const QAccessibleInterface* Window = Of(Run.Main);
    QCOMPARE(Describe(Window), QString("Window \"Zorvak\""));
    QVERIFY(Children(Of(qApp)).contains("Window \"Zorvak\""));
    // Top to bottom, then left to right; the skin and the closed drop-down's panel are not there.
    QCOMPARE(Children(Window), (QStringList{"StaticText \"Zorvak\"", "StaticText \"Čas:\"", "StaticText \"000\"", "Button \"Nová hra\"", "Pane \"\"", "Table \"Hrací pole\"", "CheckBox \"Pauza\"", "Button \"Obtížnost\"", "Button \"Nejlepší...\"", "Button \"Nápověda\"", "Button \"About...\"", "Button \"Konec\""}));
    // Each child must know its parent and its index, and a hit test at its centre must find it.
    for (int I = 0; I < Window->childCount(); ++I) {
        QAccessibleInterface* Child = Window->child(I);
        QCOMPARE(Child->parent(), Window);
        QCOMPARE(Window->indexOfChild(Child), I);
        // The Pane is the one exception: at its centre the hit test is expected to give the next
        // child, so the board table lies over the pane's middle.
        QCOMPARE(Window->childAt(Child->rect().center().x(), Child->rect().center().y()),
                 Child->role() == QAccessible::Pane ? Window->child(I + 1) : Child);
    }
}

void TAccessibilityTreeTest::mainWindowControls_data()
{
    QTest::addColumn<QString>("Name");
    QTest::addColumn<int>("Role");
    QTest::addColumn<bool>("Disabled");

    QTest::newRow("new game") << "Nová hra" << int(QAccessible::Button) << false;
    // The only control expected disabled in a fresh window: pause has nothing to pause yet.
    QTest::newRow("pause, off until a game runs") << "Pauza" << int(QAccessible::CheckBox) << true;
    QTest::newRow("difficulty") << "Obtížnost" << int(QAccessible::Button) << false;
    QTest::newRow("best players") << "Nejlepší..." << int(QAccessible::Button) << false;
    QTest::newRow("help") << "Nápověda" << int(QAccessible::Button) << false;
    QTest::newRow("about") << "About..." << int(QAccessible::Button) << false;
    QTest::newRow("end") << "Konec" << int(QAccessible::Button) << false;
    QTest::newRow("title, without its padding") << "Zorvak" << int(QAccessible::StaticText) << false;
    QTest::newRow("clock's caption") << "Čas:" << int(QAccessible::StaticText) << false;
    QTest::newRow("clock") << "000" << int(QAccessible::StaticText) << false;
}

void TAccessibilityTreeTest::mainWindowControls()
{
    QFETCH(QString, Name);
    QFETCH(int, Role);
    QFETCH(bool, Disabled);

    TRun Run;
    QVERIFY(Run.Exposed);
    QAccessibleInterface* Control = Find(Of(Run.Main), QAccessible::Role(Role), Name);
    QVERIFY2(Control, qPrintable(Children(Of(Run.Main)).join(", ")));
    const QAccessible::State State = Control->state();
    QCOMPARE(bool(State.disabled), Disabled);
    QVERIFY(!State.invisible);
    QVERIFY(!State.checked);
    // Only the toggle is checkable; no control is checked at the start.
    QCOMPARE(bool(State.checkable), Role == QAccessible::CheckBox);
    // The control's rectangle must lie inside the window's frame, so a reader's highlight falls on
    // the window.
    QVERIFY(Run.Main->frameGeometry().contains(Control->rect()));
    QCOMPARE(Control->window(), Run.Main->windowHandle());
    // Texts offer no action, and every button and toggle offers exactly one.
    if (Role == QAccessible::StaticText)
        QVERIFY(!Control->actionInterface());
    else
        QCOMPARE(Control->actionInterface()->actionNames().size(), 1);
}

void TAccessibilityTreeTest::gamePlayedThroughActions()
{
    TRun Run;
    QVERIFY(Run.Exposed);
    const TMainTree Tree(Run);
    QAccessibleInterface* Board = Tree.Board();
    // Before any game the board reads as solved, 4 x 4.
    QCOMPARE(BoardRows(Board), SolvedRows(4));

    Press(Tree.Button("Nová hra"));
    QVERIFY(Run.Main->PauzaButon->Enabled());
    QVERIFY(!Tree.Toggle("Pauza")->state().disabled);
    // After a new game the board is shuffled, and what a reader sees must equal the model.
    QVERIFY(BoardRows(Board) != SolvedRows(4));
    QCOMPARE(BoardRows(Board), ModelRows(Run.Game().Board()));

    // The clock is told to readers once a second, and only then.
    QAccessible::setActive(true);
    // The hook is set only while accessibility is active, and both are reset at once so later
    // tests record nothing.
    ReaderEventHook = RecordNames;
    ToldNames.clear();
    Run.Tick(2);
    ReaderEventHook = nullptr;
    QAccessible::setActive(false);
    // Two ticks lead to exactly two name changes, "1" then "2", in that order.
    QCOMPARE(ToldNames, (QStringList{"1", "2"}));
    QVERIFY(Tree.Text("2"));

    // Pausing through the reader checks the toggle and disables the new game button.
    Press(Tree.Toggle("Pauza"));
    QVERIFY(Tree.Toggle("Pauza")->state().checked);
    QVERIFY(Tree.Button("Nová hra")->state().disabled);
    // The covered board is not to be read, nor played through a reader.
    QVERIFY(Board->state().invisible);
    // Four rows of three separators: the 4 x 4 board with every cell read as empty while covered.
    QCOMPARE(BoardRows(Board), QStringList(4, "|||"));
    const QStringList Covered = ModelRows(Run.Game().Board());
    // Every cell is pressed while covered; the model must stay as it was.
    for (int I = 0; I < Board->childCount(); ++I)
        Press(Board->child(I));
    QCOMPARE(ModelRows(Run.Game().Board()), Covered);
    // "Nová hra" is pressed while disabled: its handler ignores it.
    Press(Tree.Button("Nová hra"));
    // The time stays at 2: neither the cell presses nor the press on the disabled button restarted
    // the game, and no tick has run since.
    QCOMPARE(Run.Game().Seconds(), 2);

    Press(Tree.Toggle("Pauza"));
    QVERIFY(!Tree.Toggle("Pauza")->state().checked);
    QVERIFY(!Board->state().invisible);
    // Unpausing shows exactly the arrangement that was hidden.
    QCOMPARE(BoardRows(Board), Covered);
}

void TAccessibilityTreeTest::boardFollowsMovesAndDifficulty()
{
    TRun Run;
    QVERIFY(Run.Exposed);
    const TMainTree Tree(Run);
    Press(Tree.Button("Nová hra"));
    QAccessibleInterface* Board = Tree.Board();
    const TPuzzleBoard& Game = Run.Game().Board();
    const QStringList Before = BoardRows(Board);
    // The tile below the blank moves up, or the one above it down.
    QTest::keyClick(Run.Main->BoardView, Game.BlankRow() + 1 < Game.Size() ? Qt::Key_Up : Qt::Key_Down);
    QVERIFY(BoardRows(Board) != Before);
    QCOMPARE(BoardRows(Board), ModelRows(Game));

    // A press on a cell in the blank's row moves tiles as the mouse would.
    const int Col = Game.BlankCol() == 0 ? 1 : 0;
    const QStringList BeforePress = BoardRows(Board);
    Press(Board->tableInterface()->cellAt(Game.BlankRow(), Col));
    QCOMPARE(Game.BlankCol(), Col);
    QVERIFY(BoardRows(Board) != BeforePress);

    // The drop-down's toggles are read while it is open; choosing "Lehká" makes the board 3 x 3.
    QStringList Toggles;
    // The popup is read and Lehká chosen in the third step, while it is open; the assertions below
    // need Opened to be true.
    const bool Opened = TRun::During([&] { Press(Tree.Button("Obtížnost")); },
                                     [&] { return Run.Main->ObtizPopup->IsOpen(); },
                                     [&] {
                                         QAccessibleInterface* Root = Of(qApp);
                                         Toggles << Describe(Find(Root, QAccessible::Grouping, "Obtížnost"));
                                         for (const QString& Name : QStringList{"Lehká", "Střední", "Těžká"}) {
                                             QAccessibleInterface* Toggle = Find(Root, QAccessible::RadioButton, Name);
                                             Toggles << (Toggle ? Describe(Toggle)
                                                                 + (Toggle->state().checked ? " checked" : "")
                                                                 + (Toggle->state().invisible ? " invisible" : "")
                                                                : "missing " + Name);
                                         }
                                         Press(Find(Root, QAccessible::RadioButton, "Lehká"));
                                     });
    QVERIFY(Opened);
    // Střední is the checked choice at the start, and no toggle is marked invisible while the
    // drop-down is open.
    QCOMPARE(Toggles, (QStringList{"Grouping \"Obtížnost\"", "RadioButton \"Lehká\"", "RadioButton \"Střední\" checked", "RadioButton \"Těžká\""}));
    QVERIFY(!Run.Main->ObtizPopup->IsOpen());
    // Choosing Lehká reshapes the model, and the reader's table follows: three rows, nine cells,
    // matching the model.
    QCOMPARE(Run.Game().Board().Size(), 3);
    QCOMPARE(Board->tableInterface()->rowCount(), 3);
    QCOMPARE(Board->childCount(), 9);
    QCOMPARE(BoardRows(Board), ModelRows(Run.Game().Board()));
    // Closed, the drop-down's toggles are nowhere to be read.
    QVERIFY(!Find(Of(qApp), QAccessible::RadioButton, "Lehká"));
}

void TAccessibilityTreeTest::recordDialogNamesItsBox()
{
    TRun Run;
    TZadejForm& Dialog = Run.Program->ZadejForm();
    QAccessibleInterface* Edit = Of(Dialog.NameEdit);
    // The label's text serves as the box's name, so the box and its label are both found by this
    // text.
    const QString Prompt = "nejlepší čas. Zapište prosím svoje jméno:";
    QCOMPARE(Edit->role(), QAccessible::EditableText);
    QCOMPARE(Edit->text(QAccessible::Name), Prompt);
    QCOMPARE(Edit->text(QAccessible::Value), QString("Anonymní"));

    QAccessibleInterface* Label = Find(Of(&Dialog), QAccessible::StaticText, Prompt);
    QVERIFY(Label);
    // The label names exactly one widget through the Labelled relation, the edit box itself.
    const auto Relations = Label->relations(QAccessible::Labelled);
    QCOMPARE(Relations.size(), 1);
    QCOMPARE(Relations.first().first, Edit);
    // The box comes last in the panel's reading order, after the OK button.
    QCOMPARE(Children(Of(Dialog.DialogPanel)),
             (QStringList{"StaticText \"Blahopřejeme !\"", "StaticText \"V obtížnosti\"", "StaticText \"Střední\"",
                          "StaticText \"máte\"", "StaticText \"" + Prompt + "\"", "Button \"OK\"",
                          "EditableText \"" + Prompt + "\""}));
}

void TAccessibilityTreeTest::bestPlayers()
{
    TRun Run;
    TBestForm& Best = Run.Program->BestForm;
    QAccessibleInterface* Panel = Of(Best.TablePanel);
    QCOMPARE(Children(Panel), (QStringList{"StaticText \"Nejlepší hráči\"", "Table \"Nejlepší hráči\"", "Button \"Zavřít\""}));
    QAccessibleInterface* Table = Panel->child(1);
    // The header row comes first, then one row per difficulty, each with the starting name
    // "Anonymní" and time "999".
    QCOMPARE(Children(Table), (QStringList{"ColumnHeader \"Obtížnost:\"", "ColumnHeader \"Jméno:\"", "ColumnHeader \"Čas:\"", "Cell \"Lehká\"", "Cell \"Anonymní\"", "Cell \"999\"", "Cell \"Střední\"", "Cell \"Anonymní\"", "Cell \"999\"", "Cell \"Těžká\"", "Cell \"Anonymní\"", "Cell \"999\""}));
    // Rows by difficulty, as the record dialog writes them.
    Best.StredniNLabel->SetCaption("Eva");
    // Changing Střední's labels shows in table row 1, columns 1 and 2, so the rows follow
    // difficulty order.
    Best.StredniCLabel->SetCaption("87");
    QCOMPARE(Table->tableInterface()->cellAt(1, 1)->text(QAccessible::Name), QString("Eva"));
    QCOMPARE(Table->tableInterface()->cellAt(1, 2)->text(QAccessible::Name), QString("87"));
    // The first cell of a row reports the first column header as its own.
    QCOMPARE(Table->tableInterface()->cellAt(1, 0)->tableCellInterface()->columnHeaderCells().value(0)->text(
                 QAccessible::Name),
             QString("Obtížnost:"));
}

void TAccessibilityTreeTest::modalWindowsOpenAfterTheCall_data()
{
    QTest::addColumn<QString>("Button");
    QTest::addColumn<QString>("Window");

    QTest::newRow("best players, closed by its close button") << "Nejlepší..."
                                                              << "best";
    QTest::newRow("help") << "Nápověda"
                          << "help";
    QTest::newRow("about") << "About..."
                           << "about";
}

void TAccessibilityTreeTest::modalWindowsOpenAfterTheCall()
{
    QFETCH(QString, Button);
    QFETCH(QString, Window);

    TRun Run;
    QVERIFY(Run.Exposed);
    // Help and about are made at their first use, so each is looked up only when asked for.
    TProgram& Program = *Run.Program;
    const QHash<QString, std::function<TForm*()>> Windows{{"best", [&] { return &Program.BestForm; }},
                                                          {"help", [&] { return &Program.HelpForm(); }},
                                                          {"about", [&] { return &Program.AboutForm(); }}};
    // Form is a function, so the form is only looked up when called below.
    const auto Form = Windows.value(Window);
    QAccessibleInterface* Opener = TMainTree(Run).Button(Button);
    QVERIFY(Opener);
    // The reader's call returns with the window still to come, so that it is answered while the
    // window runs its modal loop.
    Opener->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!Form()->isVisible());
    QString Close;
    // The processed events show the window; the close button is found and pressed in the third
    // step, while the form is visible.
    const bool Shown = TRun::During([] { QCoreApplication::processEvents(); }, [&] { return Form()->isVisible(); },
                                    [&] {
                                        QAccessibleInterface* Button = Find(Of(Form()), QAccessible::Button, "Zavřít");
                                        Close = Describe(Button);
                                        Press(Button);
                                    });
    QVERIFY(Shown);
    QCOMPARE(Close, QString("Button \"Zavřít\""));
    // After the close button's press the form is hidden again.
    QVERIFY(!Form()->isVisible());
}

void TAccessibilityTreeTest::infoWindows_data()
{
    QTest::addColumn<QString>("Window");
    QTest::addColumn<QStringList>("Texts");

    QTest::newRow("help") << "help"
                          << QStringList{"StaticText \"Nápověda\"", "StaticText \"k programu Zorvak\""};
    QTest::newRow("about, the title above the picture") << "about"
                                                        << QStringList{"StaticText \"Zorvak\"", "Graphic \"Zorvak\"", "StaticText \"autor:\"",
                                                                       "StaticText \"" + AuthorName + "\""};
}

void TAccessibilityTreeTest::infoWindows()
{
    QFETCH(QString, Window);
    QFETCH(QStringList, Texts);

    TRun Run;
    QVERIFY(Run.Exposed);
    // The cast gives both branches of the conditional operator the common type TInfoForm*.
    TInfoForm* Form = Window == "help" ? static_cast<TInfoForm*>(&Run.Program->HelpForm()) : &Run.Program->AboutForm();
    QAccessibleInterface* Panel = Of(Form->ContentPanel);
    // Only the listed leading children are compared; the close overlay is expected as the panel's
    // last child whatever the count.
    for (int I = 0; I < Texts.size(); ++I)
        QCOMPARE(Describe(Panel->child(I)), Texts[I]);
    QAccessibleInterface* Glass = Panel->child(Panel->childCount() - 1);
    QCOMPARE(Describe(Glass), QString("Button \"Zavřít\""));
    // The last child's interface belongs to the form's CloseOverlay.
    QCOMPARE(Glass->object(), Form->CloseOverlay);

    // A reader's press on it closes the window shown modally, as a click does.
    QAccessible::Role Role = QAccessible::NoRole;
    const bool Shown = TRun::During([&] { Form->ShowModal(); }, [&] { return Form->isVisible(); },
                                    [&] {
                                        // The role is read while the form is shown modally; it
                                        // must be Dialog.
                                        Role = Of(Form)->role();
                                        Press(Glass);
                                    });
    QVERIFY(Shown);
    QVERIFY(!Form->isVisible());
    QCOMPARE(Role, QAccessible::Dialog);
}

void TAccessibilityTreeTest::windowNames_data()
{
    QTest::addColumn<QString>("Window");
    QTest::addColumn<QString>("Name");

    QTest::newRow("main") << "main"
                          << "Zorvak";
    QTest::newRow("best players, not its hidden title") << "best"
                                                        << "Nejlepší hráči";
    QTest::newRow("record dialog, not its hidden title") << "record"
                                                         << "Blahopřejeme !";
    QTest::newRow("help") << "help"
                          << "Nápověda";
    QTest::newRow("about") << "about"
                           << "About...";
}

void TAccessibilityTreeTest::windowNames()
{
    QFETCH(QString, Window);
    QFETCH(QString, Name);

    TRun Run;
    TProgram& Program = *Run.Program;
    // All five forms are built for each row, including those made on first use, though only one
    // name is compared.
    const QHash<QString, QWidget*> Windows{{"main", &Program.MainForm}, {"best", &Program.BestForm}, {"record", &Program.ZadejForm()}, {"help", &Program.HelpForm()}, {"about", &Program.AboutForm()}};
    QCOMPARE(Of(Windows.value(Window))->text(QAccessible::Name), Name);
}

void TAccessibilityTreeTest::goneWindowsLeaveNoInterface()
{
    // Held by unique_ptr so that its windows can be destroyed in the middle of the test.
    auto Run = std::make_unique<TRun>();
    QVERIFY(Run->Exposed);
    // A game is started first, so the walk below also covers the board during play.
    Press(TMainTree(*Run).Button("Nová hra"));
    std::vector<QAccessible::Id> Ids;
    std::vector<QAccessibleInterface*> Parents{Of(Run->Main), Of(&Run->Program->BestForm),
                                               Of(&Run->Program->ZadejForm()), Of(&Run->Program->HelpForm()),
                                               Of(&Run->Program->AboutForm())};
    // Every interface below the five windows is visited through a stack, and each one's id is
    // recorded.
    while (!Parents.empty()) {
        QAccessibleInterface* Parent = Parents.back();
        Parents.pop_back();
        Ids.push_back(QAccessible::uniqueId(Parent));
        for (int I = 0; I < Parent->childCount(); ++I)
            Parents.push_back(Parent->child(I));
    }
    // More than 60 ids, so the walk really went through the trees.
    QVERIFY(Ids.size() > 60);
    // Destroying the run takes all the windows away.
    Run.reset();
    // No recorded id may still lead to an interface once its window is gone.
    for (const QAccessible::Id Id : Ids)
        QCOMPARE(QAccessible::accessibleInterface(Id), nullptr);
}

QTEST_MAIN(TAccessibilityTreeTest)
#include "AccessibilityTreeTest.moc"
