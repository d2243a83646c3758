#pragma once

#include <QString>

#include <functional>

class QAccessibleEvent;
class QWidget;
class TLabel;

// Screen readers: gives our surfaces, their graphic controls and the glass button interfaces
// that Qt's accessibility bridge reads. Call it once, after the application object and before
// the first window is made: Qt keeps the interface it made first for a window.
void InstallAccessibility();

// Whether a screen reader listens. Controls tell of their changes only then.
bool AccessibilityActive();

// Tells the screen readers of a change, through Qt's accessibility bridge.
void SendAccessibilityEvent(QAccessibleEvent* Event);
// When set, receives the events instead of Qt's bridge (for tests).
inline std::function<void(QAccessibleEvent* Event)> AccessibilityHook;

// A caption as a screen reader speaks it: the "&" marks go, "&&" is one "&", no padding spaces.
QString AccessibleText(const QString& Caption);

// Names a window control after a label, as readers speak an edit box by the label beside it.
void SetAccessibleLabel(QWidget* Control, TLabel* Label);
