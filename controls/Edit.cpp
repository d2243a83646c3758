#include "controls/Edit.h"

#include "controls/Colors.h"
#include "controls/Surface.h"

#include <QValidator>

#include <algorithm>

namespace {

bool IsLineBreak(QChar C)
{
    switch (C.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// QLineEdit has no hook for what a paste or a drop inserts, but it validates
// every edit with the caret just after the inserted text: what follows the first
// line break up to the caret is the rest of a pasted text's lines.
class TFirstLineOnly : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& Text, int& Pos) const override
    {
        const auto Break = std::find_if(Text.cbegin(), Text.cend(), IsLineBreak) - Text.cbegin();
        if (Break == Text.size())
            return Acceptable;
        if (Pos > Break)
            Text.remove(Break, Pos - Break);
        const auto Left = std::find_if(Text.cbegin(), Text.cend(), IsLineBreak) - Text.cbegin();
        Text.truncate(Left);
        Pos = static_cast<int>(std::min<qsizetype>(Break, Text.size()));
        return Acceptable;
    }
};

} // namespace

TEdit::TEdit(QWidget* Parent)
    : QLineEdit(Parent)
{
    SetColor(Qt::white);
    setValidator(new TFirstLineOnly(this));
}

void TEdit::SetBounds(int Left, int Top, int Width, int Height)
{
    SetChildBounds(this, Left, Top, Width, Height);
}

void TEdit::SetColor(const QColor& Value)
{
    FColor = Value;
    setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; background: %2; padding: 0px 1px; }")
                      .arg(BorderLineColor.name(), FColor.name()));
}
