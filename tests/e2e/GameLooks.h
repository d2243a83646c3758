#pragma once

// The game's windows as screenshots show them, wherever the window system put them.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where the main window's frame lies on a screenshot: its top-left corner, or (-1, -1).
QPoint FindMainWindow(const QImage& Shot);
// A window of that size drawn as a flat panel (a black line around the face colour) on a
// screenshot; empty if there is none.
QRect FindPanelWindow(const QImage& Shot, QSize Size);
// The blank cell of a board of Size cells a side, as a screenshot of the board's 200 x 200
// pixels shows it: the one cell of a single colour; (-1, -1) if there is not exactly one.
QPoint BlankCell(const QImage& Board, int Size);
// The smallest rectangle that holds every pixel in which two screenshots of one size differ;
// empty if none does.
QRect ChangedArea(const QImage& Before, const QImage& After);
