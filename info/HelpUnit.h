#pragma once

#include "info/InfoForm.h"

class TLabel;

// The rules of the game; a click anywhere closes it.
class THelpForm : public TInfoForm {
    Q_OBJECT
public:
    explicit THelpForm(QWidget* Parent = nullptr);

    TLabel* Heading;
    TLabel* Subheading;
    // One running text in five pieces, top to bottom.
    TLabel* TextBlocks[5];
};
