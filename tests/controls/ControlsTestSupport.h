#pragma once

// Pictures and mouse helpers shared by the controls' tests.

#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

inline const QRgb Green = qRgb(0x00, 0xFF, 0x00);

// A distinct colour for each picture of a bitmap control, so a look tells which one is drawn.
inline const QRgb UpColour = qRgb(0xCC, 0x33, 0x33);
inline const QRgb OverColour = qRgb(0x33, 0xCC, 0x99);
inline const QRgb DownColour = qRgb(0x33, 0x33, 0xCC);
inline const QRgb CheckedColour = qRgb(0xCC, 0x33, 0xCC);
inline const QRgb DisabledColour = qRgb(0xDF, 0xDF, 0xDF);
inline const QSize ButtonSize(80, 25);

// A solid picture whose four corners are the transparent green, like the button pictures.
inline QImage CornerPicture(QSize Size, QRgb Fill)
{
    QImage Picture(Size, QImage::Format_RGB32);
    Picture.fill(Fill);
    const int R = Size.width() - 1;
    const int B = Size.height() - 1;
    for (const QPoint Corner : {QPoint(0, 0), QPoint(R, 0), QPoint(0, B), QPoint(R, B)})
        Picture.setPixel(Corner, Green);
    return Picture;
}

// While it lives, a modal loop that nothing ends fails the test instead of hanging it until
// CTest's limit: after Limit ms it leaves every running loop.
class TLoopRescue {
public:
    explicit TLoopRescue(int Limit = 20000)
    {
        FTimer.setSingleShot(true);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            FFired = true;
            QCoreApplication::exit(1);
        });
        FTimer.start(Limit);
    }
    bool Fired() const { return FFired; }

private:
    QTimer FTimer;
    bool FFired = false;
};

// Mouse events through the window system's path, so that grabs, enter/leave and modality apply.
inline QPoint InWindow(QWidget* Widget, QPoint Pos)
{
    return Widget->mapTo(Widget->window(), Pos);
}

inline void MouseMove(QWidget* Widget, QPoint Pos)
{
    QTest::mouseMove(Widget->window()->windowHandle(), InWindow(Widget, Pos));
}

inline void MousePress(QWidget* Widget, QPoint Pos, Qt::MouseButton Button = Qt::LeftButton)
{
    QTest::mousePress(Widget->window()->windowHandle(), Button, {}, InWindow(Widget, Pos));
}

inline void MouseRelease(QWidget* Widget, QPoint Pos, Qt::MouseButton Button = Qt::LeftButton)
{
    QTest::mouseRelease(Widget->window()->windowHandle(), Button, {}, InWindow(Widget, Pos));
}

inline void MouseClick(QWidget* Widget, QPoint Pos, Qt::MouseButton Button = Qt::LeftButton)
{
    MousePress(Widget, Pos, Button);
    MouseRelease(Widget, Pos, Button);
}

inline QImage Grab(QWidget* Widget)
{
    return Widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the window shows now, made by the partial repaints so far; Grab draws it whole afresh.
inline QImage ShownImage(QWidget* Window)
{
    const QPaintDevice* Store = Window->backingStore()->paintDevice();
    if (!Store || Store->devType() != QInternal::Image)
        return QImage();
    return static_cast<const QImage*>(Store)->convertToFormat(QImage::Format_RGB32);
}

// A one-line text as it looks when nothing cuts its letters: drawn from Box's top-left corner on
// a Ground-coloured image of Area (Box and Area in the same coordinates).
inline QImage UncutText(const QRect& Area, QColor Ground, const QRect& Box, const QFont& Font, QColor Colour,
                        const QString& Text)
{
    QImage Image(Area.size(), QImage::Format_RGB32);
    Image.fill(Ground);
    QPainter Painter(&Image);
    Painter.setFont(Font);
    Painter.setPen(Colour);
    Painter.drawText(Box.translated(-Area.topLeft()), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, Text);
    return Image;
}

// The smallest rectangle holding every pixel of the colour.
inline QRect ColourBox(const QImage& Image, QRgb Colour)
{
    QRect Box;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if ((Image.pixel(X, Y) & RGB_MASK) == (Colour & RGB_MASK))
                Box |= QRect(X, Y, 1, 1);
    return Box;
}
