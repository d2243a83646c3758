#pragma once

#include "info/InfoForm.h"

class TImage;
class TLabel;

// The game's name, picture and author; a click anywhere closes it.
class TAboutForm : public TInfoForm {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* Parent = nullptr);

    TImage* Picture;
    TLabel* Title;
    TLabel* AuthorCaption;
    TLabel* Author;
};

// Who made the game, as the about and help windows name them.
inline const QString AuthorName = QStringLiteral("Tým Zorvak");
inline const QString AuthorAddress = QStringLiteral("example.org");
inline const QString AuthorMail = QStringLiteral("hra@example.org");
