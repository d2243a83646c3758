#include "board/PuzzleGame.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace {

const QColor Silver(192, 192, 192);
const QColor Gray(128, 128, 128);

// A corner of one-pixel lines: down the left side of Area and along its top, the top row
// ending one pixel before the right edge and the left column one before the bottom.
void FillTopLeft(QPainter& Painter, const QRect& Area, const QColor& Color)
{
    Painter.fillRect(Area.left(), Area.top(), Area.width() - 1, 1, Color);
    Painter.fillRect(Area.left(), Area.top() + 1, 1, Area.height() - 2, Color);
}

// Along the bottom of Area and up its right side, both whole.
void FillBottomRight(QPainter& Painter, const QRect& Area, const QColor& Color)
{
    Painter.fillRect(Area.left(), Area.bottom(), Area.width(), 1, Color);
    Painter.fillRect(Area.right(), Area.top(), 1, Area.height() - 1, Color);
}

// The raised look of a Windows push button, pixel for pixel, with every line a filled
// rectangle: pen lines would stay one device pixel thin at higher densities.
void DrawRaisedButton(QPainter& Painter, const QRect& Rect, const QPalette& Colors)
{
    FillTopLeft(Painter, Rect, Colors.color(QPalette::Light));
    FillBottomRight(Painter, Rect, Colors.color(QPalette::Shadow));
    if (Rect.width() <= 4 || Rect.height() <= 4)
        return;
    const QRect Inner = Rect.adjusted(1, 1, -1, -1);
    FillTopLeft(Painter, Inner, Colors.color(QPalette::Button));
    FillBottomRight(Painter, Inner, Colors.color(QPalette::Dark));
    Painter.fillRect(Rect.adjusted(2, 2, -2, -2), Colors.button());
}

} // namespace

TPuzzleGame::TPuzzleGame(TPuzzleBoard& Board, QWidget* Parent)
    : QWidget(Parent)
    , FBoard(Board)
    , FCellChanged(Board.OnCellChanged.Subscribe([this](int Col, int Row) { CellChangedRepaint(Col, Row); }))
    , FBoardChanged(Board.OnBoardChanged.Subscribe([this] { UpdateCellSizes(); }))
    , FReaderNews(*this)
{
    // Painting covers every pixel, so nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // Reachable by Tab, but a press never takes the focus.
    setFocusPolicy(Qt::TabFocus);
    resize(200, 200);

    QFont TileFont(QStringLiteral("Courier New"));
    TileFont.setBold(true);
    setFont(TileFont);

    UpdateCellSizes();
}

void TPuzzleGame::UpdateCellSizes()
{
    FCellHeight = (height() - (FBoard.Size() - 1) * LineWidth) / FBoard.Size();
    FCellWidth = (width() - (FBoard.Size() - 1) * LineWidth) / FBoard.Size();
    const int FontHeight = std::min(FCellWidth, FCellHeight) / 2;
    if (FontHeight > 0 && font().pixelSize() != FontHeight) {
        QFont Fitted = font();
        Fitted.setPixelSize(FontHeight);
        // Notifies a font change, which runs this once more.
        setFont(Fitted);
    }
    MarkForRepaint(rect());
}

void TPuzzleGame::MarkForRepaint(const QRect& Area)
{
    update(Area);
}

void TPuzzleGame::CellChangedRepaint(int Col, int Row)
{
    MarkForRepaint(CellRect(Col, Row).adjusted(0, 0, LineWidth, LineWidth));
}

QRect TPuzzleGame::CellRect(int Col, int Row) const
{
    return QRect(Col * (FCellWidth + LineWidth), Row * (FCellHeight + LineWidth), FCellWidth, FCellHeight);
}

QSize TPuzzleGame::GridExtent() const
{
    return QSize(FBoard.Size() * (FCellWidth + LineWidth), FBoard.Size() * (FCellHeight + LineWidth));
}

int TPuzzleGame::IndexAt(int Coordinate, int CellExtent) const
{
    if (Coordinate < 0)
        return -1;
    for (int Index = 0; Index < FBoard.Size(); ++Index)
        if (Coordinate < (Index + 1) * (CellExtent + LineWidth))
            return Index;
    return -1;
}

QPoint TPuzzleGame::CellAt(QPoint Point) const
{
    const int Col = IndexAt(Point.x(), FCellWidth);
    const int Row = IndexAt(Point.y(), FCellHeight);
    if (Col < 0 || Row < 0)
        return QPoint(-1, -1);
    return QPoint(Col, Row);
}

QColor TPuzzleGame::LineColor() const
{
    return palette().color(QPalette::Base).rgb() == Silver.rgb() ? Gray : Silver;
}

void TPuzzleGame::paintEvent(QPaintEvent* Event)
{
    QPainter Painter(this);
    const QSize Extent = GridExtent();
    const QColor Line = LineColor();
    for (int Index = 0; Index < FBoard.Size(); ++Index) {
        Painter.fillRect(Index * (FCellWidth + LineWidth) + FCellWidth, 0, LineWidth, Extent.height(), Line);
        Painter.fillRect(0, Index * (FCellHeight + LineWidth) + FCellHeight, Extent.width(), LineWidth, Line);
    }

    const QRegion& Region = Event->region();
    for (int Row = 0; Row < FBoard.Size(); ++Row)
        for (int Col = 0; Col < FBoard.Size(); ++Col) {
            const QRect Rect = CellRect(Col, Row);
            if (Region.intersects(Rect))
                DrawCell(Painter, Col, Row, Rect);
        }

    const QBrush Background = palette().brush(QPalette::Base);
    if (Extent.width() < width())
        Painter.fillRect(Extent.width(), 0, width() - Extent.width(), Extent.height(), Background);
    if (Extent.height() < height())
        Painter.fillRect(0, Extent.height(), width(), height() - Extent.height(), Background);
}

void TPuzzleGame::DrawCell(QPainter& Painter, int Col, int Row, const QRect& Rect)
{
    const QPalette& Colors = palette();
    const int Tile = FBoard.Cells(Col, Row);
    if (Tile == 0) {
        Painter.fillRect(Rect, Colors.button());
        return;
    }
    DrawTileFace(Painter, Rect);
    Painter.setFont(font());
    Painter.setPen(Colors.color(QPalette::WindowText));
    Painter.setBackgroundMode(Qt::OpaqueMode);
    Painter.setBackground(Colors.button());
    Painter.drawText(Rect, Qt::AlignCenter | Qt::TextSingleLine, QString::number(Tile));
}

void TPuzzleGame::DrawTileFace(QPainter& Painter, const QRect& Rect)
{
    // Every tile has the same raised face. Made once and copied, it costs a tile a few
    // thousand instructions instead of its fills, a one-pixel span each for every row of the
    // sides; but only where the copy lands on whole device pixels, as a drawn face would.
    const QTransform Device = Painter.deviceTransform();
    const QRectF Exact = Device.mapRect(QRectF(Rect));
    const QRect Pixels(qRound(Exact.left()), qRound(Exact.top()), qRound(Exact.width()), qRound(Exact.height()));
    if (Device.type() > QTransform::TxScale || Device.m11() != Device.m22() || QRectF(Pixels) != Exact) {
        DrawRaisedButton(Painter, Rect, palette());
        return;
    }
    const TTileFaceKey Key{Rect.size(), Device.m11(), palette().cacheKey()};
    if (Key != FTileFaceKey) {
        FTileFace = QImage(Pixels.size(), QImage::Format_RGB32);
        QPainter Face(&FTileFace);
        Face.scale(Key.Scale, Key.Scale);
        DrawRaisedButton(Face, QRect(QPoint(0, 0), Rect.size()), palette());
        FTileFaceKey = Key;
    }
    if (Device.type() <= QTransform::TxTranslate) {
        Painter.drawImage(Rect.topLeft(), FTileFace);
        return;
    }
    // Copied one to one in device pixels: the world transform undoes the device's.
    Painter.save();
    Painter.setWorldTransform(Device.inverted() * Painter.worldTransform());
    Painter.drawImage(Pixels.topLeft(), FTileFace);
    Painter.restore();
}

void TPuzzleGame::resizeEvent(QResizeEvent*)
{
    UpdateCellSizes();
}

void TPuzzleGame::changeEvent(QEvent* Event)
{
    QWidget::changeEvent(Event);
    // The tiles' text colour lives in the palette, so a palette change is a font change too.
    if (Event->type() == QEvent::FontChange || Event->type() == QEvent::PaletteChange)
        UpdateCellSizes();
}

void TPuzzleGame::keyPressEvent(QKeyEvent* Event)
{
    TArrowDirection Direction;
    switch (Event->key()) {
    case Qt::Key_Left: Direction = TArrowDirection::Left; break;
    case Qt::Key_Up: Direction = TArrowDirection::Up; break;
    case Qt::Key_Right: Direction = TArrowDirection::Right; break;
    case Qt::Key_Down: Direction = TArrowDirection::Down; break;
    default:
        QWidget::keyPressEvent(Event);
        return;
    }
    // The arrows stay accepted even with modifiers, so they never travel on
    // to a parent or move the focus.
    if (Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return;
    FBoard.ArrowMove(Direction);
}

void TPuzzleGame::mousePressEvent(QMouseEvent* Event)
{
    switch (Event->button()) {
    case Qt::LeftButton:
    case Qt::RightButton:
    case Qt::MiddleButton:
        break;
    default:
        QWidget::mousePressEvent(Event);
        return;
    }
    const QPointF Position = Event->position();
    const QPoint Cell = CellAt(QPoint(qFloor(Position.x()), qFloor(Position.y())));
    FBoard.PressCell(Cell.x(), Cell.y());
}

void TPuzzleGame::mouseDoubleClickEvent(QMouseEvent* Event)
{
    // The second press of a double-click is a press of its own.
    mousePressEvent(Event);
}
