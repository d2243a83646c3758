#include "board/PuzzleGameAccessible.h"

#include "board/PuzzleGame.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPointer>

#include <cstdlib>

namespace {

class TActivation : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool Active) override { Listening = Active; }
    bool Listening = false;
};

TActivation Activation;

void Send(QAccessibleEvent* Event)
{
    if (PuzzleGameAccessibilityHook)
        PuzzleGameAccessibilityHook(Event);
    else
        QAccessible::updateAccessibility(Event);
}

// Hidden, or wholly covered by a window in front of it, as the pause cover covers it.
bool Covered(const QWidget* Game)
{
    return !Game->isVisible() || Game->visibleRegion().isEmpty();
}

// A left press and release at the middle of a cell, as the mouse gives them.
void PressAsMouse(TPuzzleGame* Game, int Col, int Row)
{
    if (!Game || Col >= Game->Size() || Row >= Game->Size())
        return;
    const QPointF Local = QRectF(Game->CellRect(Col, Row)).center();
    const QPointF InWindow = Game->mapTo(Game->window(), Local);
    const QPointF Global = Game->mapToGlobal(Local);
    const QPointer<TPuzzleGame> Alive(Game);
    QMouseEvent Press(QEvent::MouseButtonPress, Local, InWindow, Global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(Game, &Press);
    if (!Alive)
        return;
    QMouseEvent Release(QEvent::MouseButtonRelease, Local, InWindow, Global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(Game, &Release);
}

class TPuzzleCellAccessible : public QAccessibleInterface,
                              public QAccessibleTableCellInterface,
                              public QAccessibleActionInterface {
public:
    TPuzzleCellAccessible(TPuzzleGame* Game, int Row, int Col)
        : FGame(Game), FRow(Row), FCol(Col)
    {
    }

    bool isValid() const override { return FGame && FRow < FGame->Size() && FCol < FGame->Size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FGame ? FGame->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return table(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text Kind) const override
    {
        if (!isValid() || Covered(FGame))
            return {};
        const int Tile = FGame->Cells(FCol, FRow);
        if (Kind == QAccessible::Description)
            return Tile == 0 && Current() ? Announcement() : QString();
        if (Kind != QAccessible::Name && Kind != QAccessible::Value)
            return {};
        return Tile ? QString::number(Tile) : QString();
    }

    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect Cell = FGame->CellRect(FCol, FRow);
        return QRect(FGame->mapToGlobal(Cell.topLeft()), Cell.size());
    }

    QAccessible::Role role() const override { return QAccessible::Cell; }

    QAccessible::State state() const override
    {
        QAccessible::State State;
        if (!isValid() || Covered(FGame)) {
            State.invisible = true;
            State.offscreen = true;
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

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return FCol; }
    int rowIndex() const override { return FRow; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override
    {
        return FGame ? QAccessible::queryAccessibleInterface(FGame.data()) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // A press on the cell as the mouse gives it, so that whatever stops the mouse (a covered
    // board takes none) stops this too. It comes after the reader's call has been answered:
    // the move may solve the game, whose handler may keep a modal window open.
    void doAction(const QString& ActionName) override
    {
        if (ActionName != pressAction() || !isValid())
            return;
        QMetaObject::invokeMethod(
            FGame.data(), [Game = FGame, Col = FCol, Row = FRow] { PressAsMouse(Game, Col, Row); },
            Qt::QueuedConnection);
    }

    bool Of(const TPuzzleGame* Game) const { return FGame == Game; }

    // The current cell: the one a move has just put a tile into, or the blank's after a new
    // game or size.
    bool Current() const;
    QString Announcement() const;

private:
    QPointer<TPuzzleGame> FGame;
    int FRow;
    int FCol;
};

class TPuzzleGameAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TPuzzleGameAccessible(TPuzzleGame* Game)
        : QAccessibleWidget(Game, QAccessible::Table)
        , FBlank(Game->BlankCol(), Game->BlankRow())
    {
    }

    ~TPuzzleGameAccessible() override { DropCells(); }

    QString text(QAccessible::Text Kind) const override
    {
        if (Kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QStringLiteral("Hrací pole");
        return QAccessibleWidget::text(Kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State State = QAccessibleWidget::state();
        if (Covered(widget())) {
            State.invisible = true;
            State.offscreen = true;
        }
        return State;
    }

    int childCount() const override { return Game()->Size() * Game()->Size(); }

    QAccessibleInterface* child(int Index) const override
    {
        const int Size = Game()->Size();
        return Index >= 0 ? cellAt(Index / Size, Index % Size) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        const auto* Cell = dynamic_cast<const TPuzzleCellAccessible*>(Child);
        if (!Cell || !Cell->Of(Game()) || !Cell->isValid())
            return -1;
        return Cell->rowIndex() * Game()->Size() + Cell->columnIndex();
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

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }

    QAccessibleInterface* cellAt(int Row, int Column) const override
    {
        const int Size = Game()->Size();
        if (Row < 0 || Row >= Size || Column < 0 || Column >= Size)
            return nullptr;
        const int Key = CellKey(Row, Column);
        if (QAccessibleInterface* Known = QAccessible::accessibleInterface(FCells.value(Key)))
            return Known;
        auto* Made = new TPuzzleCellAccessible(Game(), Row, Column);
        FCells.insert(Key, QAccessible::registerAccessibleInterface(Made));
        return Made;
    }

    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return Game()->Size(); }
    int rowCount() const override { return Game()->Size(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The board tells of its changes itself (BoardChanged), also while Qt is told of no reader.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // The cell the last move put a tile into, or the blank's after a new game or size; (-1, -1)
    // until then.
    QPoint CurrentCell() const { return FCurrent; }

    void CellChanged(int Col, int Row)
    {
        NoteMove();
        TellRenamed(Col, Row);
        // Once the move's last cell is renamed, the moved tile's cell becomes the current one:
        // screen readers speak a cell that takes the focus, not one that is renamed.
        if (FPendingCells > 0 && --FPendingCells == 0)
            TellFocus(cellAt(FCurrent.y(), FCurrent.x()));
    }

    void BoardChanged()
    {
        FBlank = QPoint(Game()->BlankCol(), Game()->BlankRow());
        FCurrent = QPoint(-1, -1);
        FPendingCells = 0;
        // Any cell may hold another tile now: readers forget every cell they knew, so that the
        // cell taking the focus below is news to them even where the focus was before.
        DropCells();
        QAccessibleTableModelChangeEvent Event(Game(), QAccessibleTableModelChangeEvent::ModelReset);
        Send(&Event);
        // A difficulty chosen during a game brings a new size and a new game at once: one
        // announcement, once both are done.
        if (FAnnouncing)
            return;
        FAnnouncing = true;
        QMetaObject::invokeMethod(
            Game(),
            [Game = QPointer<TPuzzleGame>(Game())] {
                if (auto* Board = dynamic_cast<TPuzzleGameAccessible*>(QAccessible::queryAccessibleInterface(Game)))
                    Board->Announce();
            },
            Qt::QueuedConnection);
    }

    // What the blank's cell says besides its name while it is the current cell, which it is
    // only from a new game or size until the first move: what has just begun.
    QString Announcement() const
    {
        const QString Side = QString::number(Game()->Size());
        const QString Board = Side + QStringLiteral(" × ") + Side;
        return Game()->Playing() ? QStringLiteral("Nová hra, ") + Board : Board;
    }

private:
    TPuzzleGame* Game() const { return static_cast<TPuzzleGame*>(widget()); }
    static int CellKey(int Row, int Col) { return Row * TPuzzleBoard::MaxSize + Col; }

    void TellRenamed(int Col, int Row)
    {
        const QAccessible::Id Cell = FCells.value(CellKey(Row, Col));
        if (QAccessibleInterface* Known = QAccessible::accessibleInterface(Cell)) {
            QAccessibleEvent Event(Known, QAccessible::NameChanged);
            Send(&Event);
        }
    }

    // The blank's cell becomes the current cell, telling what has begun.
    void Announce()
    {
        FAnnouncing = false;
        FCurrent = FBlank;
        TellFocus(cellAt(FCurrent.y(), FCurrent.x()));
    }

    void TellFocus(QAccessibleInterface* Subject)
    {
        if (!Subject || Covered(Game()))
            return;
        QAccessibleEvent Event(Subject, QAccessible::Focus);
        Send(&Event);
    }

    // A move shows as a blank gone elsewhere in its row or column: the tile beside its new
    // place, on the side of its old one, is the one the player moved; every cell between the
    // two places changes.
    void NoteMove()
    {
        const QPoint Blank(Game()->BlankCol(), Game()->BlankRow());
        if (Blank == FBlank)
            return;
        const QPoint Distance = FBlank - Blank;
        FPendingCells = 0;
        if (Distance.x() == 0 || Distance.y() == 0) {
            const QPoint Moved =
                Blank + QPoint((Distance.x() > 0) - (Distance.x() < 0), (Distance.y() > 0) - (Distance.y() < 0));
            // The first move of a game puts its tile into the blank's cell, current since the
            // announcement: a reader takes the focus on the cell it is on for no news, so the
            // cell is made new to it.
            if (Moved == FCurrent)
                ForgetCell(Moved.y(), Moved.x());
            FCurrent = Moved;
            FPendingCells = std::abs(Distance.x()) + std::abs(Distance.y()) + 1;
        }
        FBlank = Blank;
    }

    void ForgetCell(int Row, int Col)
    {
        if (const QAccessible::Id Cell = FCells.take(CellKey(Row, Col)))
            QAccessible::deleteAccessibleInterface(Cell);
    }

    void DropCells()
    {
        for (const QAccessible::Id Cell : std::as_const(FCells))
            QAccessible::deleteAccessibleInterface(Cell);
        FCells.clear();
    }

    // The cells readers have asked for, by CellKey.
    mutable QHash<int, QAccessible::Id> FCells;
    // Where the blank was when last seen, and how many cells of the move in progress are
    // still to be renamed.
    QPoint FBlank;
    QPoint FCurrent{-1, -1};
    int FPendingCells = 0;
    bool FAnnouncing = false;
};

bool TPuzzleCellAccessible::Current() const
{
    const auto* Board = dynamic_cast<const TPuzzleGameAccessible*>(table());
    return Board && Board->CurrentCell() == QPoint(FCol, FRow);
}

QString TPuzzleCellAccessible::Announcement() const
{
    const auto* Board = dynamic_cast<const TPuzzleGameAccessible*>(table());
    return Board ? Board->Announcement() : QString();
}

QAccessibleInterface* MakeInterface(const QString& ClassName, QObject* Object)
{
    if (ClassName == QLatin1String("TPuzzleGame"))
        return new TPuzzleGameAccessible(static_cast<TPuzzleGame*>(Object));
    return nullptr;
}

// The board's interface, made now if a reader listens but had not asked for the board yet.
TPuzzleGameAccessible* ListeningInterface(TPuzzleGame* Game)
{
    if (!Activation.Listening)
        return nullptr;
    return dynamic_cast<TPuzzleGameAccessible*>(QAccessible::queryAccessibleInterface(Game));
}

} // namespace

void InstallPuzzleGameAccessibility()
{
    QAccessible::installFactory(&MakeInterface);
    QAccessible::installActivationObserver(&Activation);
    Activation.Listening = QAccessible::isActive();
}

void PuzzleGameCellChanged(TPuzzleGame* Game, int Col, int Row)
{
    if (TPuzzleGameAccessible* Board = ListeningInterface(Game))
        Board->CellChanged(Col, Row);
}

void PuzzleGameBoardChanged(TPuzzleGame* Game)
{
    if (TPuzzleGameAccessible* Board = ListeningInterface(Game))
        Board->BoardChanged();
}
