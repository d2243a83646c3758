#pragma once

#include "board/PuzzleBoard.h"
#include "board/PuzzleGameAccessible.h"

#include <QImage>
#include <QWidget>

// The board control: shows a board it is handed as a grid of Size x Size cells filling the
// widget, tiles drawn as raised buttons, and plays it with the arrow keys and mouse presses.
// The tile font's name, style and colour (palette WindowText) are the owner's; its height is
// always fitted to the cells. The board outlives the view.
class TPuzzleGame : public QWidget {
    Q_OBJECT

public:
    static constexpr int LineWidth = 2;

    explicit TPuzzleGame(TPuzzleBoard& Board, QWidget* Parent = nullptr);

    TPuzzleBoard& Board() { return FBoard; }
    const TPuzzleBoard& Board() const { return FBoard; }

    int CellWidth() const { return FCellWidth; }
    int CellHeight() const { return FCellHeight; }

    // Sets the font; its height is replaced by the fitted one.
    void SetFont(const QFont& Value) { setFont(Value); }

    // The cell under a point, or (-1, -1) outside all cells; a point on the
    // line band right of or below a cell belongs to that cell.
    QPoint CellAt(QPoint Point) const;
    // The cell's rectangle, without its line bands.
    QRect CellRect(int Col, int Row) const;
    // How far the grid reaches, line bands included; may pass the widget's edge by 2 pixels.
    QSize GridExtent() const;

protected:
    // Every repaint request goes through here; it never erases.
    virtual void MarkForRepaint(const QRect& Area);
    void UpdateCellSizes();
    void DrawCell(QPainter& Painter, int Col, int Row, const QRect& Rect);
    void DrawTileFace(QPainter& Painter, const QRect& Rect);

    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    // The board shows no focus mark: taking or losing the focus repaints nothing, so that a
    // window opened over the game is the only one drawn.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;

private:
    int IndexAt(int Coordinate, int CellExtent) const;
    void CellChangedRepaint(int Col, int Row);
    QColor LineColor() const;

    TPuzzleBoard& FBoard;
    TSubscription FCellChanged;
    TSubscription FBoardChanged;
    // After the view's own, so that readers hear of a new board once its cells are fitted.
    TPuzzleGameReaderNews FReaderNews;
    int FCellWidth = 0;
    int FCellHeight = 0;
    // A tile's face as last drawn, and what it was drawn for.
    struct TTileFaceKey {
        QSize Size;
        qreal Scale = 0;
        qint64 Palette = 0;
        bool operator==(const TTileFaceKey&) const = default;
    };
    QImage FTileFace;
    TTileFaceKey FTileFaceKey;
};
