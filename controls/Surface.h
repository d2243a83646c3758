#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <vector>

class TGraphicControl;

// A window that draws graphic controls on itself, under its child windows, and hands them
// the mouse: the topmost control under the pointer gets a press, and keeps every mouse event
// until all buttons are up. The form and the panel are surfaces.
class TSurface : public QWidget {
    Q_OBJECT
public:
    explicit TSurface(QWidget* Parent = nullptr, Qt::WindowFlags Flags = {});
    ~TSurface() override;

    QColor Color() const { return FColor; }
    void SetColor(const QColor& Value);

    // A one-pixel line around the client area, as flat panels have.
    bool BorderLine() const { return FBorderLine; }
    void SetBorderLine(bool Value);

    // The area inside the border line; graphic controls and child windows placed with
    // SetChildBounds use coordinates relative to its top-left corner.
    QRect ClientRect() const;

    // Takes the smallest size that holds every visible graphic control and child window,
    // now and whenever one of them is shown, hidden, moved or resized.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

    // In creation order, the first drawn first.
    const std::vector<TGraphicControl*>& Controls() const { return FControls; }

    // Counts the changes of what the surface holds where: graphic controls and child windows
    // come or go, move, take another size, show, hide or are restacked, a picture is named for
    // readers. What is worked out from their places, a reader's reading order, stays while
    // the count does.
    unsigned LayoutCount() const { return FLayoutCount; }

    // A left press and release on the bare client area, where no graphic control lies. A press
    // whose release this surface will not get (a modal window opens over it, or it is hidden)
    // ends there, clicking nothing.
    std::function<void()> OnClick;

protected:
    // Whether the mouse at a point (widget coordinates) reaches the graphic controls at all.
    virtual bool MouseOnSurface(QPoint) const { return true; }
    // While a graphic control holds the mouse, from its press until all buttons are up.
    bool MouseCaptured() const { return FCaptured != nullptr; }
    // The logical pixel a mouse position lies in: at higher densities positions come in
    // fractions, and rounding would hand a press to the neighbouring pixel.
    static QPoint PixelAt(QPointF Position);

    void paintEvent(QPaintEvent* Event) override;
    bool event(QEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void childEvent(QChildEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    friend class TGraphicControl;
    void NoteLayoutChange() { ++FLayoutCount; }
    void AddControl(TGraphicControl* Control);
    void RemoveControl(TGraphicControl* Control);
    void ControlChanged(TGraphicControl* Control);
    void InvalidateClientRect(const QRect& Rect);

    QPoint ClientOrigin() const;
    QPoint LocalPos(const TGraphicControl* Control, QPoint WidgetPos) const;
    TGraphicControl* ControlAt(QPoint WidgetPos) const;
    void SetHovered(TGraphicControl* Control);
    // Finds the control under the pointer anew, where the pointer rests on this surface.
    void HoverAtCursor();
    void ForgetMouse();
    void AdjustToContents();
    void ApplySize(QSize Value);

    std::vector<TGraphicControl*> FControls;
    QColor FColor;
    bool FBorderLine = false;
    bool FAutoSize = false;
    TGraphicControl* FHovered = nullptr;
    TGraphicControl* FCaptured = nullptr;
    bool FBarePressed = false;
    // Painted since last shown: until then every control is drawn whole anyway.
    bool FPainted = false;
    unsigned FLayoutCount = 0;
};

// Places a child window in its parent's client coordinates (inside a surface's border line).
void SetChildBounds(QWidget* Child, int Left, int Top, int Width, int Height);
