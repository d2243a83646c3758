#pragma once

#include <QAccessible>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;
class TSurface;
template <typename TKey>
class TAccessibleRegistry;

// A control without a window of its own: its surface draws it and hands it the mouse.
// The surface owns it; controls are drawn in creation order, each over the earlier ones.
class TGraphicControl {
public:
    explicit TGraphicControl(TSurface* Parent);
    virtual ~TGraphicControl();
    TGraphicControl(const TGraphicControl&) = delete;
    TGraphicControl& operator=(const TGraphicControl&) = delete;

    TSurface* Parent() const { return FParent; }

    // Geometry in the parent's client coordinates.
    int Left() const { return BoundsRect().left(); }
    int Top() const { return BoundsRect().top(); }
    int Width() const { return BoundsRect().width(); }
    int Height() const { return BoundsRect().height(); }
    QRect BoundsRect() const
    {
        if (FSizePending)
            SettleSize();
        return FBounds;
    }
    // Where the control may draw: its rectangle and what its ink needs beyond it (the caron
    // of a capital above the text line, say). Only the rectangle counts for layout and mouse.
    // Measured when first asked for: a window never shown never measures its texts.
    QRect InkRect() const;
    // A control with a size rule of its own keeps Left and Top and may take another size.
    void SetBounds(int Left, int Top, int Width, int Height);

    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    // Marks the control's rectangle for the next paint pass.
    void Invalidate() const;

    // What a screen reader calls the control instead of the name its kind gives it. A picture
    // without one is decoration and stays out of the readers' view.
    const QString& AccessibleName() const { return FAccessibleName; }
    void SetAccessibleName(const QString& Value);
    // The window control that this control names for screen readers, as a label names the
    // edit box beside it.
    QWidget* AccessibleLabelFor() const { return FAccessibleLabelFor; }
    void SetAccessibleLabelFor(QWidget* Value) { FAccessibleLabelFor = Value; }

    // A left press and release at the centre, taken as the mouse's: a screen reader's press.
    void ClickAsMouse();

    // What a screen reader takes the control for.
    enum class TReaderKind { Picture,
                             Button,
                             Toggle,
                             Text };
    virtual TReaderKind ReaderKind() const { return TReaderKind::Picture; }

protected:
    friend class TSurface;
    friend class TGraphicControlAccessible;

    // The screen readers' interfaces of graphic controls, each made at the first request and
    // dropped with its control.
    static TAccessibleRegistry<const TGraphicControl*>& Readers();

    // Tells a listening screen reader of a change; costs nothing while none listens.
    void NotifyAccessible(QAccessible::Event Type) const;
    void NotifyAccessibleState(QAccessible::State Changed) const;

    // Draws in the control's own coordinates, clipped to its ink rectangle.
    virtual void Paint(QPainter& Painter) const = 0;
    // What the drawing may cover, in own coordinates; the rectangle is always included.
    virtual QRect InkArea() const { return {}; }
    // A control whose ink takes a text layout to measure may learn it instead from its first
    // drawing, which lays the text out anyway: until then it is drawn unclipped, and its
    // Paint hands the ink area it found to NoteInkArea.
    virtual bool LearnsInkWhenDrawn() const { return false; }
    bool InkKnown() const { return FInkMargins.has_value(); }
    void NoteInkArea(const QRect& Area) const;
    // Forgets the ink area after what it depends on has changed, repainting old and new.
    void UpdateInk();
    // The size the control takes when given Requested; the default keeps it.
    virtual QSize AdjustedSize(QSize Requested) const { return Requested; }
    // Re-applies the size rule after what it depends on has changed. On a hidden surface the
    // rule runs only when the size is asked for, at the latest when the surface shows: what it
    // measures (a font, say) is then loaded only for a window that is drawn.
    void UpdateSize();

    // Whether a point (own coordinates, inside the rectangle) belongs to the control.
    virtual bool HitTest(QPoint) const { return true; }
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    virtual void MouseDown(Qt::MouseButton, QPoint) {}
    virtual void MouseMove(QPoint) {}
    // The last call of a mouse sequence: it may fire a click, whose handler may run a nested loop.
    virtual void MouseUp(Qt::MouseButton, QPoint) {}
    // Ends a mouse sequence instead of MouseUp: its release will not come, as a modal window
    // opened or the surface was hidden meanwhile.
    virtual void MouseCancel() {}

private:
    void SetBoundsRect(const QRect& Value);
    void SettleSize() const;
    QMargins InkBeyondBounds(const QRect& Ink) const;

    TSurface* FParent;
    QRect FBounds;
    QPoint FRequestedTopLeft;
    // Known once measured, and kept until a change repaints both the old and the new ink.
    mutable std::optional<QMargins> FInkMargins;
    QSize FRequestedSize;
    bool FSizePending = false;
    bool FVisible = true;
    QString FAccessibleName;
    QPointer<QWidget> FAccessibleLabelFor;
};
