#pragma once

#include <QAccessible>
#include <QPointF>
#include <QString>

#include <functional>

class QObject;
class QWidget;

// What every part of the game's screen-reader support shares: the one factory through which
// Qt's accessibility bridge gets our interfaces, whether a reader listens, the news sent to
// it, and the clicks that its actions stand for.

// Makes the interface of an object, or returns null to leave it to the next maker.
using TAccessibleMaker = QAccessibleInterface* (*)(QObject*);

// Asks Make for the objects of the class ClassName and of the classes derived from it that
// have no maker of their own; with an empty ClassName, first for every object. Call it after
// the application object and before the first window is made: Qt keeps the interface it made
// first for an object.
void RegisterAccessibleMaker(const char* ClassName, TAccessibleMaker Make);

// A caption as a screen reader speaks it: the "&" marks go, "&&" is one "&", no padding spaces.
QString AccessibleText(const QString& Caption);

// Whether a screen reader listens. News is worth sending only then.
bool ReaderListening();

// Marks State as that of something out of the readers' sight, hidden or covered, if Unseen.
inline void SetUnseen(QAccessible::State& State, bool Unseen = true)
{
    if (Unseen) {
        State.invisible = true;
        State.offscreen = true;
    }
}

// Tells the screen readers of a change, through Qt's bridge.
void SendReaderEvent(QAccessibleEvent* Event);
// When set, receives the events instead of Qt's bridge (for tests).
inline std::function<void(QAccessibleEvent* Event)> ReaderEventHook;

// Runs Action once the reader's call has been answered, unless Context has gone meanwhile: an
// action may open a modal window, whose loop would keep the reader waiting.
void AfterReaderCall(QObject* Context, std::function<void()> Action);

// A left press and release at a point of a window (widget coordinates), as the mouse gives
// them; no release follows a press that took the window away.
void SendLeftClick(QWidget* Target, QPointF Local);
// The same, once the reader's call has been answered.
void QueueLeftClick(QWidget* Target, QPointF Local);
