#include "controls/Fonts.h"

void InitFonts()
{
    // fontconfig would give the much wider DejaVu Sans for it; the two others it maps to
    // the metric-compatible Liberation faces already, but say so rather than rely on it.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

QFont MakeFont(const QString& Face, int PixelHeight, bool Bold)
{
    QFont Font(Face);
    Font.setPixelSize(PixelHeight);
    Font.setBold(Bold);
    return Font;
}
