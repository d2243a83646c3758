#pragma once

#include "controls/GraphicControl.h"

#include <QColor>
#include <QFont>
#include <QString>

// Text on the parent's surface. "&" underlines the next letter and "&&" shows one "&".
// With AutoSize (the default) a one-line label takes the size of its text and keeps its left
// and top; a word-wrapped one keeps its width and takes the height of its lines.
// The label takes the clicks over its own area and does nothing with them.
class TLabel : public TGraphicControl {
public:
    // The font starts as the parent's.
    explicit TLabel(TSurface* Parent);
    TReaderKind ReaderKind() const override { return TReaderKind::Text; }

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);

    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& Value);
    const QColor& FontColor() const { return FFontColor; }
    void SetFontColor(const QColor& Value);

    // The fill behind the text; the parent's colour until one is set.
    QColor Color() const;
    void SetColor(const QColor& Value);
    // No fill at all: the surface shows between the letters.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight within the label's width.
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment Value);

protected:
    void Paint(QPainter& Painter) const override;
    QRect InkArea() const override;
    QSize AdjustedSize(QSize Requested) const override;

private:
    int TextFlags() const;
    void Changed();

    // The text's lines as the size rule last measured them, at that width and with those
    // flags: the ink is measured from them without laying the text out again.
    struct TMeasuredLines {
        int Width = -1;
        int Flags = 0;
        QRect Lines;
    };
    mutable TMeasuredLines FMeasured;
    QString FCaption;
    QFont FFont;
    QColor FFontColor;
    QColor FColor;
    bool FTransparent = false;
    bool FAutoSize = true;
    bool FWordWrap = false;
    Qt::Alignment FAlignment = Qt::AlignLeft;
};
