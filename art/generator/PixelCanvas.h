/*
 * Helpers for building RGB32 images one exact pixel at a time. FillBox does the work, and RowRun
 * and ColumnRun are one-line or one-column cases of it. Both ends of every range are painted, so
 * FillBox(P, 2, 3, 4, 3, C) colours three pixels. No coordinate is clipped.
 */
#pragma once

#include <QImage>
#include <initializer_list>

// Pixel-exact drawing for the skin and button pictures; ranges are inclusive,
// the way the pictures are described.

inline QImage FilledPicture(int Width, int Height, QRgb Colour)
{
    QImage Picture(Width, Height, QImage::Format_RGB32);
    Picture.fill(Colour);
    return Picture;
}

inline void FillBox(QImage& Picture, int Left, int Top, int Right, int Bottom, QRgb Colour)
{
    for (int Y = Top; Y <= Bottom; ++Y)
        for (int X = Left; X <= Right; ++X)
            Picture.setPixel(X, Y, Colour);
}

inline void RowRun(QImage& Picture, int Y, int Left, int Right, QRgb Colour)
{
    FillBox(Picture, Left, Y, Right, Y, Colour);
}

inline void ColumnRun(QImage& Picture, int X, int Top, int Bottom, QRgb Colour)
{
    FillBox(Picture, X, Top, X, Bottom, Colour);
}

inline void Pixels(QImage& Picture, std::initializer_list<QPoint> Points, QRgb Colour)
{
    for (const QPoint& Point : Points)
        Picture.setPixel(Point, Colour);
}
