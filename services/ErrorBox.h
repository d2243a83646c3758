#pragma once

#include <QString>

#include <functional>

// The program's title, the caption of its message boxes.
inline const QString ProgramTitle = QStringLiteral("Zorvak");

// The message as the error box shows it: a full stop is added when its last character sorts
// after ".".
QString ErrorBoxText(const QString& Message);

// The standard error box: error icon, one OK button, the program's title as caption.
// Waits until the player closes it.
void ShowErrorBox(const QString& Message);

// When set, receives the box's text instead of a box being shown (for tests).
inline std::function<void(const QString& Text)> ErrorBoxHook;
