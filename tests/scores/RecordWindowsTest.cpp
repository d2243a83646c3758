// The best-players window and the record dialog: loading the table, storing a record,
// the name box across records, keys, store failures, clicks, looks and places.

#include "tests/scores/RecordWindowsTestSupport.h"
#include "tests/support/FileSizeCap.h"

#include "art/Art.h"
#include "controls/Colors.h"
#include "controls/Edit.h"
#include "services/Fonts.h"

#include <QApplication>
#include <QCloseEvent>

#include <map>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The default name each row shows when no result is stored.
const QString Anonym = QStringLiteral("Anonymní");
// Three rows of name and time, for sizes 3, 4 and 5 (Lehká, Střední, Těžká), each with the default
// name and 999.
const QStringList InitialTable{Anonym, "999", Anonym, "999", Anonym, "999"};
// The name box's own grey, checked to the right of the typed name in recordDialogLookAndPlace.
const QColor EditColor(0xBE, 0xBE, 0xBE);

// The store's write lock held as another copy of the game holds it: a flock belongs to an
// open file, not to a process.
class TLockHolder {
public:
    // Opens or creates the file with owner-only rights, then takes an exclusive flock without
    // LOCK_NB, so it waits until the lock is granted. If open fails, FFd stays negative and no
    // lock is taken.
    explicit TLockHolder(const QString& Path)
        : FFd(::open(Path.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (FFd >= 0)
            ::flock(FFd, LOCK_EX);
    }
    // Closing the descriptor releases the flock, because the lock belongs to this open file.
    ~TLockHolder()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    // Copying is deleted: a copy would close the same descriptor a second time.
    TLockHolder(const TLockHolder&) = delete;
    TLockHolder& operator=(const TLockHolder&) = delete;

private:
    // Negative when the open failed.
    int FFd;
};

// Table with one row replaced.
QStringList WithRow(int Size, const QString& Name, const QString& Time)
{
    // Sizes 3, 4 and 5 map to index pairs (0,1), (2,3) and (4,5). For example, WithRow(4, "",
    // "12") gives Anonymní, 999, "", 12, Anonymní, 999. Size must be 3, 4 or 5.
    QStringList Table = InitialTable;
    Table[2 * (Size - 3)] = Name;
    Table[2 * (Size - 3) + 1] = Time;
    return Table;
}

// The letter of a size's best result in the store, as players' files hold it.
char StoreLetter(int Size)
{
    // Size 3 gives 'L', 4 gives 'S' and 5 gives 'T'. Size must be one of these three.
    return "LST"[Size - 3];
}

QString StoredName(int Size)
{
    return QString::fromStdString(TSettingsStore("zorvak.ini").ReadString("options", std::string("best") + StoreLetter(Size), "<none>"));
}

int StoredTime(int Size)
{
    // Adds an "i" to the key, for example "bestTi" for size 5. No case ever stores -12345, so this
    // default makes a missing time stand out.
    return TSettingsStore("zorvak.ini").ReadInteger("options", std::string("best") + StoreLetter(Size) + "i", -12345);
}

// Caret moves typed into the name box: < and > move the caret, { and } extend the selection
// left and right, h is Home.
void MoveCaret(QWindow* Window, const QString& Moves)
{
    // Characters other than the five listed are ignored, and an empty string makes no moves.
    for (const QChar Move : Moves) {
        switch (Move.unicode()) {
        case '<': QTest::keyClick(Window, Qt::Key_Left); break;
        case '>': QTest::keyClick(Window, Qt::Key_Right); break;
        // Each Shift with an arrow extends the selection by one character.
        case '{': QTest::keyClick(Window, Qt::Key_Left, Qt::ShiftModifier); break;
        case '}': QTest::keyClick(Window, Qt::Key_Right, Qt::ShiftModifier); break;
        case 'h': QTest::keyClick(Window, Qt::Key_Home); break;
        }
    }
}

// Every label of a window's panel, in the window's coordinates: its box, taller by the rows
// where its letters reach past it. How far a capital's caron stands above the box depends on
// the font and the Qt release (Qt 6.11 draws a bold 11 px "Č" one row higher than 6.4 and
// 6.8), so the letters are drawn uncut to learn it.
QList<QRect> LabelRects(const TSurface* Panel)
{
    QList<QRect> Rects;
    // dynamic_cast skips every control that is not a label, so only labels get a rectangle.
    for (const TGraphicControl* Control : Panel->Controls())
        if (const auto* Label = dynamic_cast<const TLabel*>(Control)) {
            const QRect Box = OnWindow(Panel, Label->BoundsRect());
            // The box is grown by its own height above and below; for example, a 13-pixel-high box
            // becomes 39 rows, leaving room for marks drawn outside it.
            const QRect Around = Box.adjusted(0, -Box.height(), 0, Box.height());
            const QImage Letters = UncutText(Around, FaceColor, Box, Label->Font(), Label->FontColor(), Label->Caption());
            QRect Rows = Box;
            // Each row of Around with any pixel unlike the face widens Rows to cover that row at
            // the box's width. Columns are never widened.
            for (int Y = 0; Y < Letters.height(); ++Y)
                for (int X = 0; X < Letters.width(); ++X)
                    if (Letters.pixelColor(X, Y) != FaceColor)
                        Rows |= QRect(Box.left(), Around.top() + Y, Box.width(), 1);
            // Each rectangle contains at least the label's own box.
            Rects << Rows;
        }
    return Rects;
}

} // namespace

class TRecordWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TStoreFolder> FFolder;

private slots:
    void initTestCase() { InitFonts(); }
    // A new TStoreFolder is made before each case and destroyed after it. The cases read its
    // Errors, paths and ini bytes.
    void init() { FFolder = std::make_unique<TStoreFolder>(); }
    void cleanup() { FFolder.reset(); }

    void loadsStoredResults_data();
    void loadsStoredResults();
    void unusableStoreLoadsInitialTexts();
    void okStoresTheRecord_data();
    void okStoresTheRecord();
    void sizeWithoutRowStoresNothing_data();
    void sizeWithoutRowStoresNothing();
    void keysNeitherConfirmNorClose_data();
    void keysNeitherConfirmNorClose();
    void desktopCloseKeepsTheRecord_data();
    void desktopCloseKeepsTheRecord();
    void firstRecordReplacesTheNameAsTyped();
    void laterRecordKeepsNameCaretAndSelection_data();
    void laterRecordKeepsNameCaretAndSelection();
    void failedWritesAtOk_data();
    void failedWritesAtOk();
    void bestWindowClicks_data();
    void bestWindowClicks();
    void bestWindowKeysDoNothing();
    void bestWindowLook();
    void longNameRunsUnderTimeAndIsCut();
    void czechNamesShowWholeLetters();
    void recordDialogLookAndPlace();
    void okButtonPictures_data();
    void okButtonPictures();
};

// ---- Loading -------------------------------------------------------------------------------

void TRecordWindowsTest::loadsStoredResults_data()
{
    // Stored values as name=text pairs, and the table they give: name, time per row.
    QTest::addColumn<QStringList>("Stored");
    QTest::addColumn<QStringList>("Table");

    // With nothing stored, every row shows its defaults.
    QTest::newRow("nothing stored") << QStringList{} << InitialTable;
    QTest::newRow("every row")
        << QStringList{"BestL=Jana", "BestLi=41", "BestS=Petr", "BestSi=1500", "BestT=Eva", "BestTi=0"}
        << QStringList{"Jana", "41", "Petr", "1500", "Eva", "0"};
    // An empty stored name is shown as empty, not replaced by Anonymní.
    QTest::newRow("empty name") << QStringList{"BestS=", "BestSi=12"} << WithRow(4, "", "12");
    QTest::newRow("typed Anonymní") << QStringList{"BestL=Anonymní", "BestLi=998"}
                                    << WithRow(3, Anonym, "998");
    // A lowercase "anonymní" is kept exactly as stored.
    QTest::newRow("letter case of Anonymní counts") << QStringList{"BestT=anonymní"}
                                                    << WithRow(5, "anonymní", "999");
    // Ampersands, doubled ones included, are shown as stored, and the times that are missing fall
    // back to 999.
    QTest::newRow("ampersands")
        << QStringList{"BestL=&Jana", "BestS=Petr && Pavel"}
        << QStringList{"&Jana", "999", "Petr && Pavel", "999", Anonym, "999"};
    QTest::newRow("negative time") << QStringList{"BestTi=-5"} << WithRow(5, Anonym, "-5");
    // A time that is not a number gives the default 999.
    QTest::newRow("time text that is no number") << QStringList{"BestSi=abc"} << InitialTable;
    // A leading space and leading zeros are read as the number 7.
    QTest::newRow("time with leading zeros") << QStringList{"BestLi= 007"} << WithRow(3, Anonym, "7");
    // Keys match in any letter case, so "bestl" and "BESTLI" set the Lehká row.
    QTest::newRow("names written in any case") << QStringList{"bestl=Jana", "BESTLI=40"}
                                               << WithRow(3, "Jana", "40");
}

void TRecordWindowsTest::loadsStoredResults()
{
    QFETCH(QStringList, Stored);
    QFETCH(QStringList, Table);
    {
        TSettingsStore Store("zorvak.ini");
        for (const QString& Pair : Stored) {
            // Splits at the first '=', so the value keeps everything after it; for example,
            // "BestS=Petr && Pavel" gives key BestS and value "Petr && Pavel".
            const qsizetype Equals = Pair.indexOf('=');
            Store.WriteString("options", Pair.left(Equals).toStdString(), Pair.mid(Equals + 1).toStdString());
        }
    }
    // The run is built after the store object above has gone out of scope.
    TRecordRun Run;
    QCOMPARE(Run.Table(), Table);
    // No read, even of a malformed value, may report an error.
    QCOMPARE(FFolder->Errors, QStringList());
}

void TRecordWindowsTest::unusableStoreLoadsInitialTexts()
{
    // Reads of a store that is no file give the defaults, and report nothing.
    QVERIFY(QDir().mkpath(FFolder->IniPath()));
    // A folder stands where the ini file belongs, yet the table still shows its defaults.
    TRecordRun Run;
    QCOMPARE(Run.Table(), InitialTable);
    QCOMPARE(FFolder->Errors, QStringList());
}

// ---- Confirming a record --------------------------------------------------------------------

void TRecordWindowsTest::okStoresTheRecord_data()
{
    QTest::addColumn<int>("Size");
    QTest::addColumn<QString>("Name");
    QTest::addColumn<int>("Seconds");

    QTest::newRow("Lehká") << 3 << "Jana" << 41;
    QTest::newRow("Střední, empty name") << 4 << "" << 998;
    QTest::newRow("Těžká, typed Anonymní") << 5 << Anonym << 1;
    QTest::newRow("ampersands") << 4 << "&Petr && Pavel" << 120;
    QTest::newRow("spaces at the ends") << 3 << "  Jana  " << 7;
    QTest::newRow("Czech letters") << 5 << "Šťastný Řehoř" << 0;
    // The name ends with a non-ASCII letter after 40000 characters, so a name cut short or garbled
    // at its tail would show in the comparison.
    QTest::newRow("longer than any edit box's usual limit") << 4 << QString(40000, 'x') + "ž" << 500;
}

void TRecordWindowsTest::okStoresTheRecord()
{
    QFETCH(int, Size);
    QFETCH(QString, Name);
    QFETCH(int, Seconds);
    // For example, Size 3, "Jana" and 41 give Jana, 41 followed by the other two rows at their
    // defaults.
    const QStringList Expected = WithRow(Size, Name, QString::number(Seconds));
    {
        // The run lives in its own scope and is destroyed before the store is read back.
        TRecordRun Run;
        Run.Finish(Size, Seconds);
        bool ClosedByOk = false;
        // setText fills the box directly rather than typing, so every name goes in unchanged,
        // leading spaces and 40000 characters included.
        QVERIFY(WhileShown(Run.Zadej, [&] {
            Run.Zadej.NameEdit->setText(Name);
            Run.ClickOk();
            // Read right after the click, so OK must close the dialog at once.
            ClosedByOk = !Run.Zadej.isVisible();
        }));
        QVERIFY(ClosedByOk);
        QCOMPARE(Run.Table(), Expected);
    }
    QCOMPARE(FFolder->Errors, QStringList());
    // Read back through a fresh store object after the run is gone.
    QCOMPARE(StoredName(Size), Name);
    QCOMPARE(StoredTime(Size), Seconds);
    // Written under the names that begin with "Best", as the file then shows them.
    const QByteArray Letter(1, StoreLetter(Size));
    // The raw ini must hold the capitalised key with the time between newlines; for example,
    // "\nBestSi=120\n" for size 4 and 120 seconds.
    QVERIFY(FFolder->IniBytes().contains("\nBest" + Letter + "i=" + QByteArray::number(Seconds) + "\n"));
    // Only the start of the name line is matched, so the check holds however the name text is
    // written after the '='.
    QVERIFY(FFolder->IniBytes().contains("\nBest" + Letter + "="));

    // A second run built from the same store shows the same table.
    TRecordRun Restarted;
    QCOMPARE(Restarted.Table(), Expected);
}

void TRecordWindowsTest::sizeWithoutRowStoresNothing_data()
{
    // The board's sizes that no difficulty has; it takes none below 3.
    QTest::addColumn<int>("Size");
    // Sizes 6 and 10 have no row, unlike sizes 3, 4 and 5.
    QTest::newRow("6") << 6;
    QTest::newRow("10") << 10;
}

void TRecordWindowsTest::sizeWithoutRowStoresNothing()
{
    QFETCH(int, Size);
    TRecordRun Run;
    Run.Finish(Size, 10);
    // Record() is false for such a size, yet the dialog still opens and OK still closes it.
    QVERIFY(!Run.Game.Record());
    bool ClosedByOk = false;
    QVERIFY(WhileShown(Run.Zadej, [&] {
        Run.ClickOk();
        ClosedByOk = !Run.Zadej.isVisible();
    }));
    QVERIFY(ClosedByOk);
    QCOMPARE(Run.Table(), InitialTable);
    // The ini stays completely empty, with not even a section written.
    QCOMPARE(FFolder->IniBytes(), QByteArray());
    QCOMPARE(FFolder->Errors, QStringList());
}

void TRecordWindowsTest::keysNeitherConfirmNorClose_data()
{
    QTest::addColumn<Qt::Key>("Key");
    // Each key is pressed alone on a freshly opened dialog.
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("Enter") << Qt::Key_Enter;
    QTest::newRow("Escape") << Qt::Key_Escape;
    QTest::newRow("Tab") << Qt::Key_Tab;
}

void TRecordWindowsTest::keysNeitherConfirmNorClose()
{
    QFETCH(Qt::Key, Key);
    TRecordRun Run;
    Run.Finish(3, 10);
    bool StillOpen = false;
    QWidget* Focus = nullptr;
    QStringList TableWhileOpen;
    QByteArray StoredWhileOpen;
    QVERIFY(WhileShown(Run.Zadej, [&] {
        QTest::keyClick(Run.Zadej.windowHandle(), Key);
        StillOpen = Run.Zadej.isVisible();
        Focus = QApplication::focusWidget();
        // The table and the store are read inside the callback, while the dialog is still open, so
        // they show the state after the key and before any close.
        TableWhileOpen = Run.Table();
        StoredWhileOpen = FFolder->IniBytes();
    }));
    QVERIFY(StillOpen);
    // Focus stays in the name box, even after Tab.
    QCOMPARE(Focus, Run.Zadej.NameEdit);
    // The default name is still in the box, so no key cleared or replaced it.
    QCOMPARE(Run.Zadej.NameEdit->text(), Anonym);
    QCOMPARE(TableWhileOpen, InitialTable);
    QCOMPARE(StoredWhileOpen, QByteArray());
}

void TRecordWindowsTest::desktopCloseKeepsTheRecord_data()
{
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("Stored");
    QTest::newRow("the name typed") << "Jana"
                                    << "Jana";
    // A null Typed leaves the box untouched. An empty but non-null one empties the box, and that
    // empty name is then stored.
    QTest::newRow("nothing typed: the default name") << QString() << Anonym;
    QTest::newRow("the name box emptied") << ""
                                          << "";
}

// The dialog has no close button, but the desktop closes it (Alt+F4, a window menu, a
// taskbar): that does what OK does, once.
void TRecordWindowsTest::desktopCloseKeepsTheRecord()
{
    QFETCH(QString, Typed);
    QFETCH(QString, Stored);
    TRecordRun Run;
    Run.Finish(5, 77);
    bool Closed = false;
    QVERIFY(WhileShown(Run.Zadej, [&] {
        // isNull separates the row that types nothing from the row that types an empty string.
        if (!Typed.isNull())
            Run.Zadej.NameEdit->setText(Typed);
        QCloseEvent Close;
        // A close event is sent to the dialog's window, in the way the desktop would close it,
        // rather than calling Close.
        QCoreApplication::sendEvent(Run.Zadej.windowHandle(), &Close);
        Closed = !Run.Zadej.isVisible();
    }));
    QVERIFY(Closed);
    QCOMPARE(FFolder->Errors, QStringList());
    // The close stored the record just as OK does: the Těžká row holds the name and 77.
    QCOMPARE(Run.Table(), WithRow(5, Stored, "77"));
    QCOMPARE(StoredName(5), Stored);
    QCOMPARE(StoredTime(5), 77);

    // Closed while hidden, it stores no record, not even one earned since.
    Run.Finish(5, 12);
    // Close on the hidden dialog, after a faster time of 12 was earned, must leave the stored 77
    // in place.
    Run.Zadej.Close();
    QCOMPARE(StoredTime(5), 77);
}

// ---- The name box ---------------------------------------------------------------------------

void TRecordWindowsTest::firstRecordReplacesTheNameAsTyped()
{
    TRecordRun Run;
    Run.Finish(3, 77);
    QWidget* Focus = nullptr;
    QString Selected;
    QVERIFY(WhileShown(Run.Zadej, [&] {
        Focus = QApplication::focusWidget();
        // The whole default name is selected when the dialog opens, so the first typed letter
        // replaces it.
        Selected = Run.Zadej.NameEdit->selectedText();
        // TypeText goes through the dialog's window, so the letters land in whatever control has
        // the focus.
        TypeText(Run.Zadej.windowHandle(), QStringLiteral("Žofie Čapková"));
        Run.ClickOk();
    }));
    QCOMPARE(Focus, Run.Zadej.NameEdit);
    QCOMPARE(Selected, Anonym);
    QCOMPARE(Run.Table(), WithRow(3, QStringLiteral("Žofie Čapková"), "77"));
    QCOMPARE(StoredName(3), QStringLiteral("Žofie Čapková"));
}

void TRecordWindowsTest::laterRecordKeepsNameCaretAndSelection_data()
{
    // Caret moves made before the first OK, and what the second dialog then opens with.
    QTest::addColumn<QString>("Moves");
    QTest::addColumn<int>("Caret");
    QTest::addColumn<QString>("Selected");
    QTest::addColumn<QString>("AfterTyping");

    // The first dialog gets "Jana" typed and then the moves. The second dialog must open with the
    // same caret and selection, and an X is typed into them.
    QTest::newRow("caret left at the end") << "" << 4 << ""
                                           << "JanaX";
    // "<<" leaves the caret between "Ja" and "na", where the X is inserted.
    QTest::newRow("caret moved left") << "<<" << 2 << ""
                                      << "JaXna";
    // h goes Home, then two Shift+Right presses select "Ja" and leave the caret after it at 2. The
    // X then replaces the selection.
    QTest::newRow("selection made rightwards") << "h}}" << 2 << "Ja"
                                               << "Xna";
    // Two Shift+Left presses from the end select "na" and leave the caret at 2. The X replaces the
    // selection, giving "JaX".
    QTest::newRow("selection made leftwards") << "{{" << 2 << "na"
                                              << "JaX";
}

void TRecordWindowsTest::laterRecordKeepsNameCaretAndSelection()
{
    QFETCH(QString, Moves);
    QFETCH(int, Caret);
    QFETCH(QString, Selected);
    QFETCH(QString, AfterTyping);

    TRecordRun Run;
    Run.Finish(3, 50);
    QVERIFY(WhileShown(Run.Zadej, [&] {
        TypeText(Run.Zadej.windowHandle(), "Jana");
        MoveCaret(Run.Zadej.windowHandle(), Moves);
        Run.ClickOk();
    }));
    // Only "Jana" is stored, because caret moves change no text.
    QCOMPARE(StoredName(3), QString("Jana"));

    // A second record, this time for size 4, reopens the same dialog object.
    Run.Finish(4, 60);
    QString Text;
    int CaretAtOpening = -1;
    QString SelectedAtOpening;
    QWidget* Focus = nullptr;
    QVERIFY(WhileShown(Run.Zadej, [&] {
        Focus = QApplication::focusWidget();
        Text = Run.Zadej.NameEdit->text();
        CaretAtOpening = Run.Zadej.NameEdit->cursorPosition();
        SelectedAtOpening = Run.Zadej.NameEdit->selectedText();
        // A single X is typed at the kept caret or over the kept selection.
        QTest::keyClick(Run.Zadej.windowHandle(), 'X');
        Run.ClickOk();
    }));
    QCOMPARE(Focus, Run.Zadej.NameEdit);
    QCOMPARE(Text, QString("Jana"));
    QCOMPARE(CaretAtOpening, Caret);
    QCOMPARE(SelectedAtOpening, Selected);
    // Lehká keeps the first record, Střední gets the edited name, and Těžká stays at its defaults.
    QCOMPARE(Run.Table(), QStringList({"Jana", "50", AfterTyping, "60", Anonym, "999"}));
    QCOMPARE(StoredName(4), AfterTyping);
}

// ---- Store failures at OK ---------------------------------------------------------------------

void TRecordWindowsTest::failedWritesAtOk_data()
{
    // How the store is spoiled, the error box's text, and whether the name got in before.
    QTest::addColumn<QString>("Spoil");
    QTest::addColumn<QString>("Error");
    QTest::addColumn<bool>("NameStored");

    QTest::newRow("a folder where the file belongs")
        << "folder"
        << "Failed to create key options." << false;
    QTest::newRow("a file where the folder belongs")
        << "file"
        << "Failed to create key options." << false;
    QTest::newRow("no room for the name") << "full"
                                          << "Failed to set data for 'BestS'" << false;
    // Name and time are one save: room for the name alone stores neither.
    QTest::newRow("room for the name alone") << "room for the name"
                                             << "Failed to set data for 'BestS'" << false;
    QTest::newRow("another copy holds the lock") << "lock"
                                                 << "Failed to set data for 'BestS'" << false;
}

void TRecordWindowsTest::failedWritesAtOk()
{
    QFETCH(QString, Spoil);
    QFETCH(QString, Error);
    QFETCH(bool, NameStored);

    // The existing file content, which a failed save must leave unchanged byte for byte.
    const QByteArray Before = "[options]\nobtiz=4\n";
    // Cap stays 0 unless a size limit is wanted. Before is 18 bytes, so "full" caps at 18 and
    // "room for the name" caps at 18 + 11 = 29, exactly enough for "BestS=Jana\n".
    qsizetype Cap = 0;
    std::unique_ptr<TLockHolder> Holder;
    // For "folder", a directory occupies the ini file's path.
    if (Spoil == "folder") {
        QVERIFY(QDir().mkpath(FFolder->IniPath()));
    } else if (Spoil == "file") {
        // For "file", a plain file named blocker is created and XDG_CONFIG_HOME is pointed beneath
        // it, so any path under it meets a file where a folder is needed.
        QFile Blocker(FFolder->Path() + "/blocker");
        QVERIFY(Blocker.open(QIODevice::WriteOnly));
        qputenv("XDG_CONFIG_HOME", (FFolder->Path() + "/blocker/config").toUtf8());
    } else {
        QFile File(FFolder->IniPath());
        QVERIFY(File.open(QIODevice::WriteOnly));
        File.write(Before);
        // For "lock", a second open file takes the lock file beside the ini before the run saves.
        if (Spoil == "lock")
            Holder = std::make_unique<TLockHolder>(FFolder->IniPath() + ".lock");
        else
            Cap = Before.size() + (Spoil == "full" ? 0 : QByteArray("BestS=Jana\n").size());
    }

    // Held by pointer so it can be destroyed before the lock holder is released and the store is
    // read back.
    std::unique_ptr<TRecordRun> Run = std::make_unique<TRecordRun>();
    Run->Finish(4, 321);
    bool ClosedByOk = false;
    QVERIFY(WhileShown(Run->Zadej, [&] {
        Run->Zadej.NameEdit->setText("Jana");
        // The limit is created inside the callback and ends with it, so only the OK click runs
        // under it.
        std::unique_ptr<TFileSizeCap> Limit;
        // Cap is 0 for folder, file and lock, and those rows set no limit.
        if (Cap > 0)
            Limit = std::make_unique<TFileSizeCap>(rlim_t(Cap));
        Run->ClickOk();
        ClosedByOk = !Run->Zadej.isVisible();
    }));
    QVERIFY(ClosedByOk);
    // Each failure reports exactly one error, with the text from the data row.
    QCOMPARE(FFolder->Errors, QStringList{Error});
    // The shown table keeps its defaults, so the failed record never appears.
    QCOMPARE(Run->Table(), InitialTable);
    Run.reset();

    // Released only after the run is gone, so the lock was held for the whole save.
    Holder.reset();
    QCOMPARE(StoredName(4), NameStored ? QString("Jana") : QString("<none>"));
    // No row stores a time, not even the one with room for the name alone.
    QCOMPARE(StoredTime(4), -12345);
    // In the folder and file rows there is no ini file to compare.
    if (Spoil != "folder" && Spoil != "file")
        QCOMPARE(FFolder->IniBytes(), Before);
}

// ---- The best-players window ------------------------------------------------------------------

void TRecordWindowsTest::bestWindowClicks_data()
{
    // What is clicked: a label by name, or a bare point of the panel's client area.
    QTest::addColumn<QString>("Target");
    QTest::addColumn<QPoint>("Bare");
    QTest::addColumn<bool>("Closes");

    // Clicking any label leaves the window open; only the bare points of the panel close it.
    QTest::newRow("heading") << "TitleLabel" << QPoint() << false;
    QTest::newRow("column heading") << "NameHeadingLabel" << QPoint() << false;
    QTest::newRow("difficulty") << "StredniLabel" << QPoint() << false;
    QTest::newRow("name") << "LehkaNLabel" << QPoint() << false;
    QTest::newRow("time") << "TezkaCLabel" << QPoint() << false;
    QTest::newRow("panel beside the heading") << "" << QPoint(250, 25) << true;
    QTest::newRow("panel between name and time") << "" << QPoint(190, 118) << true;
    // (0, 174) is the bottom-left client pixel: the 177-pixel-high window less two border rows
    // leaves 175 rows, numbered 0 to 174.
    QTest::newRow("panel's bottom-left corner") << "" << QPoint(0, 174) << true;
}

void TRecordWindowsTest::bestWindowClicks()
{
    QFETCH(QString, Target);
    QFETCH(QPoint, Bare);
    QFETCH(bool, Closes);

    TRecordRun Run;
    TBestForm& Best = Run.Best;
    const std::map<QString, TLabel*> Labels{{"TitleLabel", Best.TitleLabel}, {"NameHeadingLabel", Best.NameHeadingLabel}, {"StredniLabel", Best.StredniLabel}, {"LehkaNLabel", Best.LehkaNLabel}, {"TezkaCLabel", Best.TezkaCLabel}};
    QPoint Client = Bare;
    // A named label is clicked at its centre. A bare point is first checked against every
    // control's bounds, so that row clicks on no label.
    if (!Target.isEmpty())
        Client = Labels.at(Target)->BoundsRect().center();
    else
        for (const TGraphicControl* Control : Best.TablePanel->Controls())
            QVERIFY2(!Control->BoundsRect().contains(Bare), "the bare point lies on a label");

    bool StillOpen = false;
    QVERIFY(WhileShown(Best, [&] {
        // OnPanel turns the panel point into the position MouseClick is given.
        MouseClick(Best.TablePanel, TRecordRun::OnPanel(Best.TablePanel, Client));
        StillOpen = Best.isVisible();
    }));
    QCOMPARE(StillOpen, !Closes);
}

void TRecordWindowsTest::bestWindowKeysDoNothing()
{
    TRecordRun Run;
    bool StillOpen = false;
    QVERIFY(WhileShown(Run.Best, [&] {
        // Escape, Return and the others all leave the best-players window open.
        for (Qt::Key Key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_A,
                            Qt::Key_1, Qt::Key_Left, Qt::Key_Down})
            QTest::keyClick(Run.Best.windowHandle(), Key);
        StillOpen = Run.Best.isVisible();
    }));
    QVERIFY(StillOpen);
}

void TRecordWindowsTest::bestWindowLook()
{
    TRecordRun Run;
    TBestForm& Best = Run.Best;
    QImage Look;
    QVERIFY(WhileShown(Best, [&] { Look = Grab(&Best); }));
    SaveLook(Look, "best_players");

    // A 305×177 window; the face region checked below is that size less a one-pixel border on each
    // side.
    QCOMPARE(Look.size(), QSize(305, 177));
    QVERIFY(EdgeIs(Look, BorderLineColor));
    // Everything inside the border line is the face, but for the labels' texts in their places.
    const QList<QRect> Labels = LabelRects(Best.TablePanel);
    QCOMPARE(StrayPixels(Look, QRect(1, 1, 303, 175), Labels, FaceColor), QStringList());
    for (const QRect& Label : Labels)
        QVERIFY2(!InkBox(Look, Label).isEmpty(), "a label draws no text");

    // Left edges of the columns, one pixel in from the border line.
    QCOMPARE(Best.TitleLabel->BoundsRect().topLeft(), QPoint(16, 16));
    // Three columns start at x 24, 104 and 224 in panel coordinates, each with its heading and
    // three row labels.
    for (const TLabel* Label : {Best.DifficultyHeadingLabel, Best.LehkaLabel, Best.StredniLabel, Best.TezkaLabel})
        QCOMPARE(Label->Left(), 24);
    for (const TLabel* Label : {Best.NameHeadingLabel, Best.LehkaNLabel, Best.StredniNLabel, Best.TezkaNLabel})
        QCOMPARE(Label->Left(), 104);
    for (const TLabel* Label : {Best.TimeHeadingLabel, Best.LehkaCLabel, Best.StredniCLabel, Best.TezkaCLabel})
        QCOMPARE(Label->Left(), 224);
    // Row tops are 24 apart: 64 for the headings, then 88, 112 and 136. One label is checked from
    // each row.
    const int Rows[] = {64, 88, 112, 136};
    QCOMPARE(Best.DifficultyHeadingLabel->Top(), Rows[0]);
    QCOMPARE(Best.LehkaNLabel->Top(), Rows[1]);
    QCOMPARE(Best.StredniCLabel->Top(), Rows[2]);
    QCOMPARE(Best.TezkaLabel->Top(), Rows[3]);

    // The difficulties are centred in their fixed 49 pixels.
    for (const TLabel* Label : {Best.LehkaLabel, Best.StredniLabel, Best.TezkaLabel}) {
        // Each difficulty label has a fixed 49×13 box whatever the word's length.
        QCOMPARE(Label->BoundsRect().size(), QSize(49, 13));
        const QRect Rect = OnWindow(Best.TablePanel, Label->BoundsRect());
        const QRect Ink = InkBox(Look, Rect);
        // Left margin minus right margin; for example, ink from 5 to 40 in a box from 0 to 48
        // gives 5 − 8 = −3, beyond the 2-pixel tolerance.
        const int Margins = (Ink.left() - Rect.left()) - (Rect.right() - Ink.right());
        QVERIFY2(qAbs(Margins) <= 2, qPrintable(QString("left and right margins differ by %1").arg(Margins)));
    }
    // The heading's letters stand taller than the table's.
    QVERIFY(InkBox(Look, OnWindow(Best.TablePanel, Best.TitleLabel->BoundsRect())).height() >= 14);
    // The table's heading ink is at most 11 pixels high, against at least 14 for the title.
    QVERIFY(InkBox(Look, OnWindow(Best.TablePanel, Best.DifficultyHeadingLabel->BoundsRect())).height() <= 11);
}

void TRecordWindowsTest::longNameRunsUnderTimeAndIsCut()
{
    TRecordRun Run;
    TBestForm& Best = Run.Best;
    // Grabbed before and after the caption change, so the two images differ only by the name.
    const QImage Short = Grab(&Best);
    // Sixty W's make the name far wider than its column.
    Best.LehkaNLabel->SetCaption(QStringLiteral("Velmi dlouhé jméno ") + QString(60, 'W'));
    const QImage Long = Grab(&Best);
    SaveLook(Long, "best_players_long_name");

    // The time label is drawn over the name: its rectangle looks as with a short name.
    const QRect Time = OnWindow(Best.TablePanel, Best.LehkaCLabel->BoundsRect());
    // Equal copies mean the time label is painted after the name and covers it inside its own box.
    QCOMPARE(Long.copy(Time), Short.copy(Time));
    // Right of the time the name goes on to the panel's edge, where the border line cuts it.
    const QRect Beyond(Time.right() + 1, Time.top(), Long.width() - 2 - Time.right(), Time.height());
    // The ink must reach within 10 pixels of the inner edge, Long.width() − 2, so the name was not
    // stopped at the time column.
    QVERIFY(InkBox(Long, Beyond).right() >= Long.width() - 2 - 10);
    QVERIFY(EdgeIs(Long, BorderLineColor));
}

// Names a player typed keep every caron and acute of their capitals, above the label's box too.
void TRecordWindowsTest::czechNamesShowWholeLetters()
{
    TRecordRun Run;
    TBestForm& Best = Run.Best;
    Best.LehkaNLabel->SetCaption(QString::fromUtf8("Žaneta"));
    Best.StredniNLabel->SetCaption(QString::fromUtf8("Řehoř"));
    // Every capital here carries a mark above the letter.
    Best.TezkaNLabel->SetCaption(QString::fromUtf8("ŮČŘŠŽĚĎŤŇÁÉÍÓÚÝ"));
    const QImage Look = Grab(&Best);
    SaveLook(Look, "best_players_czech_names");

    for (const TLabel* Name : {Best.LehkaNLabel, Best.StredniNLabel, Best.TezkaNLabel}) {
        const QRect Box = OnWindow(Best.TablePanel, Name->BoundsRect());
        // The box is grown by 3 pixels left and right and 4 pixels above and below, to take in
        // marks drawn outside it.
        const QRect Around = Box.adjusted(-3, -4, 3, 4);
        // The grab must equal the same text drawn without clipping, so the label's box cuts off no
        // accent.
        QVERIFY2(Look.copy(Around) == UncutText(Around, FaceColor, Box, Name->Font(), Name->FontColor(), Name->Caption()),
                 qPrintable(Name->Caption()));
    }
    // The capitals' accents stand above the box of the last name.
    const QRect Last = OnWindow(Best.TablePanel, Best.TezkaNLabel->BoundsRect());
    // The three rows just above the last name's box must hold ink.
    QVERIFY(!InkBox(Look, QRect(Last.left(), Last.top() - 3, Last.width(), 3)).isEmpty());
}

// ---- The record dialog's look -------------------------------------------------------------------

void TRecordWindowsTest::recordDialogLookAndPlace()
{
    TRecordRun Run;
    TZadejForm& Zadej = Run.Zadej;
    // Uses a fixed difficulty name, so the look and the label's width do not depend on a game.
    Zadej.ObtLabel->SetCaption(QStringLiteral("Lehká"));
    QImage Look;
    QRect Place;
    QVERIFY(WhileShown(Zadej, [&] {
        Place = Zadej.geometry();
        Look = Grab(&Zadej);
    }));
    SaveLook(Look, "record_dialog");

    // The dialog sits at a fixed position, with the same 289×145 size as the grab.
    QCOMPARE(Place, QRect(290, 193, 289, 145));
    QCOMPARE(Look.size(), QSize(289, 145));
    QVERIFY(EdgeIs(Look, BorderLineColor));

    const QRect Edit = Zadej.NameEdit->geometry();
    // The name box's rectangle is in window coordinates, since geometry() is used directly without
    // OnWindow.
    QCOMPARE(Edit, QRect(25, 109, 97, 19));
    QVERIFY(EdgeIs(Look.copy(Edit), BorderLineColor));
    // Right of the name the box shows its own grey.
    QCOMPARE(Look.pixelColor(Edit.right() - 5, Edit.center().y()), EditColor);
    // The OK button is 80×25, the size okButtonPictures scans.
    const QRect Ok = OnWindow(Zadej.DialogPanel, Zadej.OkButon->BoundsRect());
    QCOMPARE(Ok, QRect(161, 105, 80, 25));

    // Labels, the name box and the OK button are the only places allowed to differ from the face.
    const QList<QRect> Drawn = LabelRects(Zadej.DialogPanel) << Edit << Ok;
    QCOMPARE(StrayPixels(Look, QRect(1, 1, 287, 143), Drawn, FaceColor), QStringList());
    // "máte" keeps its place whatever the difficulty's name.
    QCOMPARE(Zadej.YouHaveLabel->Left(), 152);
    // With "Lehká" shown, the difficulty label ends left of x 152.
    QVERIFY(Zadej.ObtLabel->BoundsRect().right() < 152);
}

void TRecordWindowsTest::okButtonPictures_data()
{
    QTest::addColumn<QString>("Mouse");
    QTest::addColumn<int>("Picture");
    // Picture values go into an int column and are cast back to TArtPicture in the case.
    QTest::newRow("at rest") << "away" << int(TArtPicture::ButtonUp);
    QTest::newRow("pointer over") << "over" << int(TArtPicture::ButtonOver);
    QTest::newRow("pressed") << "pressed" << int(TArtPicture::ButtonDown);
}

void TRecordWindowsTest::okButtonPictures()
{
    QFETCH(QString, Mouse);
    QFETCH(int, Picture);

    TRecordRun Run;
    TZadejForm& Zadej = Run.Zadej;
    const QRect Ok = OnWindow(Zadej.DialogPanel, Zadej.OkButon->BoundsRect());
    QImage Look;
    QVERIFY(WhileShown(Zadej, [&] {
        QWindow* Window = Zadej.windowHandle();
        // The pointer first moves to (5, 5), off the button, so every row starts from the rest
        // state.
        QTest::mouseMove(Window, QPoint(5, 5));
        if (Mouse != "away")
            QTest::mouseMove(Window, Ok.center());
        if (Mouse == "pressed")
            QTest::mousePress(Window, Qt::LeftButton, {}, Ok.center());
        // Cropped from the full grab to the 80×25 button rectangle, so (0, 0) here is the button's
        // corner.
        Look = Grab(&Zadej).copy(Ok);
        // Released away from the button at (5, 5), so the press ends outside the button.
        if (Mouse == "pressed")
            QTest::mouseRelease(Window, Qt::LeftButton, {}, QPoint(5, 5));
    }));
    SaveLook(Look, "ok_button_" + Mouse);

    // The picture shows, its green corners showing the panel; only the caption differs from it.
    QImage Expected = ArtPicture(TArtPicture(Picture)).convertToFormat(QImage::Format_RGB32);
    // The picture's four corner pixels are set to the face colour, because the grab shows the
    // panel there.
    for (const QPoint Corner : {QPoint(0, 0), QPoint(79, 0), QPoint(0, 24), QPoint(79, 24)})
        Expected.setPixelColor(Corner, FaceColor);
    QRect Caption;
    // Every differing pixel joins Caption's bounding rectangle, which starts out empty.
    for (int Y = 0; Y < 25; ++Y)
        for (int X = 0; X < 80; ++X)
            if (Look.pixel(X, Y) != Expected.pixel(X, Y))
                Caption |= QRect(X, Y, 1, 1);
    // "OK" sits in the middle, one pixel lower and further right while pressed.
    const int Shift = Mouse == "pressed" ? 1 : 0;
    // All differences must fit within 20×10.
    QVERIFY2(Caption.width() <= 20 && Caption.height() <= 10,
             qPrintable(QString("more than the caption differs: %1x%2").arg(Caption.width()).arg(Caption.height())));
    const QPoint Centre = Caption.center();
    // The centre must be within one pixel of (39, 12), or (40, 13) while pressed. For an 80×25
    // button, (80 − 1) / 2 = 39 and (25 − 1) / 2 = 12.
    QVERIFY2(qAbs(Centre.x() - (39 + Shift)) <= 1 && qAbs(Centre.y() - (12 + Shift)) <= 1,
             qPrintable(QString("caption centred at %1,%2").arg(Centre.x()).arg(Centre.y())));
}

QTEST_MAIN(TRecordWindowsTest)
#include "RecordWindowsTest.moc"
