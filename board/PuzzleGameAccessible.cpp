#include "board/PuzzleGameAccessible.h"

#include "accessible/AccessibleRegistry.h"
#include "accessible/LeafAccessible.h"
#include "accessible/ReadOnlyTable.h"
#include "accessible/ReaderBridge.h"
#include "accessible/TableCell.h"
#include "board/PuzzleGame.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace {

class TPuzzleGameAccessible;

// Hidden, or wholly covered by a window in front of it, as the pause cover covers it.
bool Covered(const QWidget* Game)
{
    return !Game->isVisible() || Game->visibleRegion().isEmpty();
}

// A board's cell, made by the board's interface, which it goes with.
class TPuzzleCellAccessible : public TLeafAccessible, public TTableCell, public QAccessibleActionInterface {
public:
    TPuzzleCellAccessible(TPuzzleGameAccessible* Board, TPuzzleGame* Game, int Row, int Col)
        : TTableCell(Row, Col)
        , FBoard(Board)
        , FGame(Game)
    {
    }

    bool isValid() const override { return FGame && rowIndex() < FGame->Board().Size() && columnIndex() < FGame->Board().Size(); }
    QWindow* window() const override { return FGame ? FGame->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return table(); }

    QString text(QAccessible::Text Kind) const override
    {
        if (!isValid() || Covered(FGame))
            return {};
        const int Tile = FGame->Board().Cells(columnIndex(), rowIndex());
        if (Kind == QAccessible::Description)
            return Tile == 0 && Current() ? Announcement() : QString();
        if (Kind != QAccessible::Name && Kind != QAccessible::Value)
            return {};
        return Tile ? QString::number(Tile) : QString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect Cell = FGame->CellRect(columnIndex(), rowIndex());
        return QRect(FGame->mapToGlobal(Cell.topLeft()), Cell.size());
    }

    QAccessible::Role role() const override { return QAccessible::Cell; }

    QAccessible::State state() const override
    {
        QAccessible::State State;
        if (!isValid() || Covered(FGame)) {
            SetUnseen(State);
            return State;
        }
        State.focusable = true;
        State.focused = Current() && FGame->window()->focusWidget() == FGame;
        return State;
    }

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (Type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QAccessibleInterface* table() const override;

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // A press on the cell as the mouse gives it, so that whatever stops the mouse (a covered
    // board takes none) stops this too. It comes after the reader's call has been answered:
    // the move may solve the game, whose handler may keep a modal window open.
    void doAction(const QString& ActionName) override
    {
        if (ActionName != pressAction() || !isValid())
            return;
        AfterReaderCall(FGame.data(), [Game = FGame.data(), Col = columnIndex(), Row = rowIndex()] {
            if (Col < Game->Board().Size() && Row < Game->Board().Size())
                SendLeftClick(Game, QRectF(Game->CellRect(Col, Row)).center());
        });
    }

    // The current cell: the one a move has just put a tile into, or the blank's after a new
    // game or size.
    bool Current() const;
    QString Announcement() const;

private:
    TPuzzleGameAccessible* const FBoard;
    QPointer<TPuzzleGame> FGame;
};

class TPuzzleGameAccessible : public QAccessibleWidget, public TReadOnlyTable {
public:
    explicit TPuzzleGameAccessible(TPuzzleGame* Game)
        : QAccessibleWidget(Game, QAccessible::Table)
    {
    }

    QString text(QAccessible::Text Kind) const override
    {
        if (Kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QStringLiteral("Hrací pole");
        return QAccessibleWidget::text(Kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State State = QAccessibleWidget::state();
        SetUnseen(State, Covered(widget()));
        return State;
    }

    int childCount() const override { return Game()->Board().Size() * Game()->Board().Size(); }

    QAccessibleInterface* child(int Index) const override
    {
        const int Size = Game()->Board().Size();
        return Index >= 0 ? cellAt(Index / Size, Index % Size) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        QAccessibleTableCellInterface* Cell = Child ? const_cast<QAccessibleInterface*>(Child)->tableCellInterface() : nullptr;
        if (!Cell || Cell->table() != this || !Child->isValid())
            return -1;
        return Cell->rowIndex() * Game()->Board().Size() + Cell->columnIndex();
    }

    QAccessibleInterface* childAt(int X, int Y) const override
    {
        const QPoint Cell = Game()->CellAt(Game()->mapFromGlobal(QPoint(X, Y)));
        return cellAt(Cell.y(), Cell.x());
    }

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(Type);
    }

    QAccessibleInterface* cellAt(int Row, int Column) const override
    {
        const int Size = Game()->Board().Size();
        if (Row < 0 || Row >= Size || Column < 0 || Column >= Size)
            return nullptr;
        const int Key = CellKey(Row, Column);
        if (QAccessibleInterface* Known = FCells.Find(Key))
            return Known;
        auto* Self = const_cast<TPuzzleGameAccessible*>(this);
        return Self->FCells.Add(Key, new TPuzzleCellAccessible(Self, Game(), Row, Column));
    }

    int columnCount() const override { return Game()->Board().Size(); }
    int rowCount() const override { return Game()->Board().Size(); }

    // The cell the last move put a tile into, or the blank's after a new game or size; (-1, -1)
    // until then.
    QPoint CurrentCell() const { return FCurrent; }

    // Every cell from the blank's new place to its old one holds another tile now. The moved
    // tile's cell becomes the current one once they are renamed: screen readers speak a cell
    // that takes the focus, not one that is renamed.
    void Moved(const TPuzzleMove& Move)
    {
        const QPoint Tile(Move.MovedCol(), Move.MovedRow());
        // The first move of a game puts its tile into the blank's cell, current since the
        // announcement: a reader takes the focus on the cell it is on for no news, so the cell
        // is made new to it.
        if (Tile == FCurrent)
            FCells.Forget(CellKey(Tile.y(), Tile.x()));
        FCurrent = Tile;
        const QPoint From(Move.FromCol, Move.FromRow);
        const QPoint Step = Tile - QPoint(Move.ToCol, Move.ToRow);
        for (QPoint Cell(Move.ToCol, Move.ToRow);; Cell += Step) {
            TellRenamed(Cell.x(), Cell.y());
            if (Cell == From)
                break;
        }
        TellFocus(cellAt(FCurrent.y(), FCurrent.x()));
    }

    void BoardChanged()
    {
        FCurrent = QPoint(-1, -1);
        // Any cell may hold another tile now: readers forget every cell they knew, so that the
        // cell taking the focus below is news to them even where the focus was before.
        FCells.Clear();
        QAccessibleTableModelChangeEvent Event(Game(), QAccessibleTableModelChangeEvent::ModelReset);
        SendReaderEvent(&Event);
        // A difficulty chosen during a game brings a new size and a new game at once: one
        // announcement, once both are done.
        if (FAnnouncing)
            return;
        FAnnouncing = true;
        AfterReaderCall(Game(), [Game = Game()] {
            if (auto* Board = dynamic_cast<TPuzzleGameAccessible*>(QAccessible::queryAccessibleInterface(Game)))
                Board->Announce();
        });
    }

    // What the blank's cell says besides its name while it is the current cell, which it is
    // only from a new game or size until the first move: what has just begun.
    QString Announcement() const
    {
        const QString Side = QString::number(Game()->Board().Size());
        const QString Board = Side + QStringLiteral(" × ") + Side;
        return Game()->Board().Playing() ? QStringLiteral("Nová hra, ") + Board : Board;
    }

private:
    TPuzzleGame* Game() const { return static_cast<TPuzzleGame*>(widget()); }
    static int CellKey(int Row, int Col) { return Row * TPuzzleBoard::MaxSize + Col; }

    void TellRenamed(int Col, int Row)
    {
        if (QAccessibleInterface* Known = FCells.Find(CellKey(Row, Col))) {
            QAccessibleEvent Event(Known, QAccessible::NameChanged);
            SendReaderEvent(&Event);
        }
    }

    // The blank's cell becomes the current cell, telling what has begun.
    void Announce()
    {
        FAnnouncing = false;
        FCurrent = QPoint(Game()->Board().BlankCol(), Game()->Board().BlankRow());
        TellFocus(cellAt(FCurrent.y(), FCurrent.x()));
    }

    void TellFocus(QAccessibleInterface* Subject)
    {
        if (!Subject || Covered(Game()))
            return;
        QAccessibleEvent Event(Subject, QAccessible::Focus);
        SendReaderEvent(&Event);
    }

    // The cells readers have asked for, by CellKey.
    TAccessibleRegistry<int> FCells;
    QPoint FCurrent{-1, -1};
    bool FAnnouncing = false;
};

QAccessibleInterface* TPuzzleCellAccessible::table() const
{
    return FBoard;
}

bool TPuzzleCellAccessible::Current() const
{
    return FBoard->CurrentCell() == QPoint(columnIndex(), rowIndex());
}

QString TPuzzleCellAccessible::Announcement() const
{
    return FBoard->Announcement();
}

QAccessibleInterface* MakeInterface(QObject* Object)
{
    return new TPuzzleGameAccessible(static_cast<TPuzzleGame*>(Object));
}

// The board's interface, made now if a reader listens but had not asked for the board yet.
TPuzzleGameAccessible* ListeningInterface(TPuzzleGame* Game)
{
    if (!ReaderListening())
        return nullptr;
    return dynamic_cast<TPuzzleGameAccessible*>(QAccessible::queryAccessibleInterface(Game));
}

} // namespace

void InstallPuzzleGameAccessibility()
{
    RegisterAccessibleMaker("TPuzzleGame", &MakeInterface);
}

TPuzzleGameReaderNews::TPuzzleGameReaderNews(TPuzzleGame& Game)
    : FMoved(Game.Board().OnMoved.Subscribe([&Game](const TPuzzleMove& Move) {
        if (TPuzzleGameAccessible* Board = ListeningInterface(&Game))
            Board->Moved(Move);
    }))
    , FBoardChanged(Game.Board().OnBoardChanged.Subscribe([&Game] {
        if (TPuzzleGameAccessible* Board = ListeningInterface(&Game))
            Board->BoardChanged();
    }))
{
}
