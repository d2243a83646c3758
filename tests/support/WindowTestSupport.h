#pragma once

// Showing the game's small modal windows in a test, and keeping their looks as pictures.

#include "tests/controls/ControlsTestSupport.h"

#include "controls/Form.h"
#include "controls/Surface.h"

#include <QDir>
#include <QTimer>

#include <algorithm>
#include <functional>

// Shows the window modally and runs Body in its loop once it is active; a window that Body
// leaves open is closed after it. False when the window never became active or never closed.
[[nodiscard]] inline bool WhileShown(TForm& Form, const std::function<void()>& Body)
{
    const TLoopRescue Rescue;
    bool Active = false;
    QTimer::singleShot(0, &Form, [&] {
        Active = QTest::qWaitForWindowActive(&Form);
        Body();
        if (Form.isVisible())
            Form.Close();
    });
    Form.ShowModal();
    return Active && !Rescue.Fired();
}

// Saves a window's look where the test runs, also four times enlarged, for a person to look at.
inline void SaveLook(const QImage& Look, const QString& Name)
{
    QDir().mkpath("looks");
    Look.save("looks/" + Name + ".png");
    Look.scaled(Look.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation).save("looks/" + Name + "_x4.png");
}

// Sends text as typed keys, one character at a time; unlike QTest::keyClicks it takes letters
// beyond ASCII.
inline void TypeText(QWindow* Window, const QString& Text)
{
    for (const QChar Letter : Text)
        QTest::sendKeyEvent(QTest::Click, Window, Qt::Key_unknown, QString(Letter), Qt::NoModifier);
}

// Up to a few pixels inside Area that are not of the face colour and lie in none of the
// allowed rectangles, as "x,y" texts: empty when nothing is drawn where it should not be.
inline QStringList StrayPixels(const QImage& Look, QRect Area, const QList<QRect>& Allowed, QColor Face)
{
    QStringList Stray;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X) {
            if (Look.pixelColor(X, Y) == Face)
                continue;
            const bool Inside = std::any_of(Allowed.begin(), Allowed.end(),
                                            [&](const QRect& R) { return R.contains(X, Y); });
            if (!Inside && Stray.size() < 5)
                Stray << QString("%1,%2").arg(X).arg(Y);
        }
    return Stray;
}

// The smallest rectangle within Area holding every pixel darker than mid-grey: the ink of a text.
inline QRect InkBox(const QImage& Look, QRect Area)
{
    QRect Box;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            if (qGray(Look.pixel(X, Y)) < 0x80)
                Box |= QRect(X, Y, 1, 1);
    return Box;
}

// Whether every pixel on the outermost ring of the picture has the colour.
inline bool EdgeIs(const QImage& Look, QColor Colour)
{
    const int R = Look.width() - 1, B = Look.height() - 1;
    for (int X = 0; X <= R; ++X)
        if (Look.pixelColor(X, 0) != Colour || Look.pixelColor(X, B) != Colour)
            return false;
    for (int Y = 0; Y <= B; ++Y)
        if (Look.pixelColor(0, Y) != Colour || Look.pixelColor(R, Y) != Colour)
            return false;
    return true;
}

// A rectangle of a panel's client area in its window's coordinates.
inline QRect OnWindow(const TSurface* Panel, QRect Client)
{
    return Client.translated(Panel->mapTo(Panel->window(), Panel->ClientRect().topLeft()));
}
