#pragma once

#include "accessible/ReaderBridge.h"

#include <QString>

#include <functional>
#include <vector>

class QRect;
class QWidget;
class TLabel;
class TSurface;

// Screen readers: gives our surfaces, their graphic controls and the glass button interfaces
// that Qt's accessibility bridge reads, and the application the name readers call it by
// (Qt's own, the program file's name, when empty). Call it once, after the application object
// and before the first window is made: Qt keeps the interface it made first for a window.
void InstallAccessibility(const QString& ApplicationName = {});

// Names a window control after a label, as readers speak an edit box by the label beside it.
void SetAccessibleLabel(QWidget* Control, TLabel* Label);

// The toggles of a surface read as one group of mutually exclusive choices named Name: radio
// buttons, the surface a group.
void SetAccessibleChoices(TSurface* Surface, const QString& Name);
bool AccessibleChoices(const TSurface* Surface);

// These labels of a surface read as one table named Name: Headers head the columns, and each
// of Rows, as long as Headers, is a row of cells.
void SetAccessibleTable(TSurface* Surface, const QString& Name, const std::vector<TLabel*>& Headers,
                        const std::vector<std::vector<TLabel*>>& Rows);

// Gives a surface a close button for screen readers, "Zavřít", standing for a click on the bare
// surface in the middle of Area (client coordinates), which closes its window.
void SetAccessibleCloseButton(TSurface* Surface, const QRect& Area);

// A widget that is never shown: readers neither find it nor hear of its changes.
void HideFromReaders(QWidget* Widget);
