// The one-line edit box: whatever way text comes in, it stays one line.

#include "controls/Edit.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

using namespace Qt::StringLiterals;

class TEditTest : public QObject {
    Q_OBJECT
private slots:
    void pasteKeepsItsFirstLine_data();
    void pasteKeepsItsFirstLine();
    void everyWayInKeepsOneLine_data();
    void everyWayInKeepsOneLine();
    void typingAndUndoAreUntouched();
};

void TEditTest::pasteKeepsItsFirstLine_data()
{
    QTest::addColumn<QString>("Before");
    QTest::addColumn<int>("SelectionStart");
    QTest::addColumn<int>("SelectionLength");
    QTest::addColumn<QString>("Pasted");
    QTest::addColumn<QString>("After");
    QTest::addColumn<int>("Caret");
    // Each row gives the text before the paste, a selection (length 0 places only the caret), the
    // clipboard text, and the expected text and caret afterwards.
    QTest::newRow("two lines") << "" << 0 << 0 << "a\nb"
                               << "a" << 1;
    QTest::newRow("Windows line break") << "" << 0 << 0 << u"Jan\r\nNovák"_s << "Jan" << 3;
    QTest::newRow("old Mac line break") << "" << 0 << 0 << "Jan\rEva"
                                        << "Jan" << 3;
    QTest::newRow("Unicode line separator") << "" << 0 << 0 << u"Jan\u2028Eva"_s << "Jan" << 3;
    QTest::newRow("paragraph separator") << "" << 0 << 0 << u"Jan\u2029Eva"_s << "Jan" << 3;
    QTest::newRow("trailing line break") << "" << 0 << 0 << "Eva\n"
                                         << "Eva" << 3;
    // The first line is empty, so nothing is inserted and the caret stays at 0.
    QTest::newRow("empty first line") << "" << 0 << 0 << "\nEva"
                                      << "" << 0;
    // The caret at 2 in "xyz" takes only "a" from the three lines, giving "xyaz" with the caret
    // after the a, at 3.
    QTest::newRow("many lines, in the middle") << "xyz" << 2 << 0 << "a\nb\nc"
                                               << "xyaz" << 3;
    QTest::newRow("over the selection") << u"Anonymní"_s << 0 << 8 << "Eva\nJan"
                                        << "Eva" << 3;
    // The selection "Novak" (from 4, length 5) is replaced by "Nov", the part before the CR LF,
    // giving "Jan Nov" with the caret at 7.
    QTest::newRow("over part of the text") << "Jan Novak" << 4 << 5 << "Nov\r\nák"
                                           << "Jan Nov" << 7;
    // A leading space, a tab and an ampersand survive untouched; the 11 characters put the caret
    // at 11.
    QTest::newRow("one line is kept whole") << "" << 0 << 0 << u" Eva Nová\t&"_s << u" Eva Nová\t&"_s << 11;
}

void TEditTest::pasteKeepsItsFirstLine()
{
    QFETCH(QString, Before);
    QFETCH(int, SelectionStart);
    QFETCH(int, SelectionLength);
    QFETCH(QString, Pasted);
    QFETCH(QString, After);
    QFETCH(int, Caret);
    TEdit Edit(nullptr);
    Edit.setText(Before);
    // With no selection, the paste goes in at the caret position instead.
    if (SelectionLength > 0)
        Edit.setSelection(SelectionStart, SelectionLength);
    else
        Edit.setCursorPosition(SelectionStart);
    QApplication::clipboard()->setText(Pasted);
    // The paste goes through the platform's paste shortcut, as a user's would.
    QTest::keySequence(&Edit, QKeySequence::Paste);
    QCOMPARE(Edit.text(), After);
    QCOMPARE(Edit.cursorPosition(), Caret);
}

void TEditTest::everyWayInKeepsOneLine_data()
{
    QTest::addColumn<QString>("Way");
    QTest::newRow("Shift+Insert") << "Shift+Insert";
    QTest::newRow("paste()") << "paste()";
    QTest::newRow("insert()") << "insert()";
    QTest::newRow("drop") << "drop";
}

void TEditTest::everyWayInKeepsOneLine()
{
    QFETCH(QString, Way);
    const QString Text = u"Těžká\nkoruna"_s;
    TEdit Edit(nullptr);
    Edit.resize(120, 20);
    Edit.show();
    // The edit is shown and waited for before any key or drag event is sent to it.
    QVERIFY(QTest::qWaitForWindowExposed(&Edit));
    QApplication::clipboard()->setText(Text);
    if (Way == "Shift+Insert") {
        QTest::keyClick(&Edit, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (Way == "paste()") {
        Edit.paste();
    } else if (Way == "insert()") {
        // insert() is given the two-line text directly, not through the clipboard.
        Edit.insert(Text);
    } else {
        QMimeData Data;
        Data.setText(Text);
        // Enter, move and drop are sent in the order a real drag delivers them, all at the edit's
        // centre.
        const QPointF At(Edit.width() / 2, Edit.height() / 2);
        QDragEnterEvent Enter(At.toPoint(), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Edit, &Enter);
        QDragMoveEvent Move(At.toPoint(), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Edit, &Move);
        QDropEvent Drop(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Edit, &Drop);
        // The drop must be accepted, so the text really came in this way.
        QVERIFY(Drop.isAccepted());
    }
    // Whatever the way, only the text before the line break is left.
    QCOMPARE(Edit.text(), u"Těžká"_s);
}

void TEditTest::typingAndUndoAreUntouched()
{
    TEdit Edit(nullptr);
    Edit.setText("Jan");
    // Selecting everything makes the paste replace "Jan".
    Edit.selectAll();
    QApplication::clipboard()->setText("Eva Nova");
    QTest::keySequence(&Edit, QKeySequence::Paste);
    QTest::keyClicks(&Edit, " ml.");
    QCOMPARE(Edit.text(), QString("Eva Nova ml."));
    // The first undo removes only the typed " ml.", and the second takes back the whole paste. The
    // paste is therefore an undo step of its own.
    Edit.undo();
    QCOMPARE(Edit.text(), QString("Eva Nova"));
    Edit.undo();
    QCOMPARE(Edit.text(), QString("Jan"));
    QVERIFY(Edit.hasAcceptableInput());
}

QTEST_MAIN(TEditTest)
#include "EditTest.moc"
