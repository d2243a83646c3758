#pragma once

#include "controls/Bitmap.h"
#include "controls/GraphicControl.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

// What the bitmap push button and the bitmap toggle share: a picture chosen by the state,
// the caption centred over it, the size and the mouse taken from the base picture.
class TJetControl : public TGraphicControl {
public:
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);

    // The caption's font and colour, the same in every look. The font starts as the parent's.
    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& Value);
    const QColor& FontColor() const { return FFontColor; }
    void SetFontColor(const QColor& Value);

    // Selects the disabled look only: the click fires while disabled too.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);

    // A release of a mouse button over a pixel of the control that got the press.
    std::function<void()> OnClick;

protected:
    explicit TJetControl(TSurface* Parent);

    // The picture for the current state, possibly empty.
    virtual const TBitmap& ShownBitmap() const = 0;
    virtual bool CaptionMoved() const = 0;
    // The base picture, which gives the size and the pixels that take the mouse.
    virtual const TBitmap& BaseBitmap() const = 0;
    // The pointer-over picture, standing in for an empty base picture.
    virtual const TBitmap& OverBitmap() const = 0;
    virtual void EnabledChanged() {}
    // Runs OnClick; a toggle inverts its flag first.
    virtual void Click();

    // Sets one of the pictures; the size follows the base (or over) picture.
    void SetBitmap(TBitmap& Slot, const QImage& Picture);
    bool PointerOver() const { return FOver; }
    bool Pressed() const { return FPressed; }

    void Paint(QPainter& Painter) const override;
    QRect InkArea() const override;
    bool LearnsInkWhenDrawn() const override { return true; }
    QSize AdjustedSize(QSize Requested) const override;
    bool HitTest(QPoint Pos) const override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(Qt::MouseButton Button, QPoint Pos) override;
    void MouseMove(QPoint Pos) override;
    void MouseUp(Qt::MouseButton Button, QPoint Pos) override;
    void MouseCancel() override;

private:
    const TBitmap& ShapeBitmap() const;
    void SetOver(bool Value);
    // The caption's ink, from where its lines lie at rest.
    QRect CaptionInk(const QRect& Lines) const;

    QString FCaption;
    QFont FFont;
    QColor FFontColor;
    bool FEnabled = true;
    bool FOver = false;
    bool FPressed = false;
};
