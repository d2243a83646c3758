#include "services/Fonts.h"

#include <QFontMetricsF>
#ifdef _WIN32
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#endif

#include <algorithm>
#include <cmath>
#include <string>

void InitFonts()
{
#ifdef _WIN32
    // Windows has no Liberation faces: they come with the game, in its folder.
    const QDir Fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& File : Fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(Fonts.filePath(File));
#endif
    // fontconfig would give the much wider DejaVu Sans for it; the two others it maps to
    // the metric-compatible Liberation faces already, but say so rather than rely on it.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

QFont MakeFont(const QString& Face, int PixelHeight, bool Bold)
{
#ifdef _WIN32
    // The faces that come with the game, as on Linux: Qt substitutes only for missing faces,
    // and Windows (or Wine) has faces of these names that draw differently.
    QFont Font(QFont::substitute(Face));
#else
    QFont Font(Face);
#endif
    Font.setPixelSize(PixelHeight);
    Font.setBold(Bold);
    return Font;
}

QRect TextInkRect(const QFont& Font, const QRect& Rect, int Flags, const QString& Text)
{
    if (Text.isEmpty())
        return {};
    return TextInkRect(Font, Rect, Text, QFontMetrics(Font).boundingRect(Rect, Flags, Text));
}

QRect TextInkRect(const QFont& Font, const QRect& Rect, const QString& Text, const QRect& Lines)
{
    if (Text.isEmpty())
        return {};
    const QFontMetricsF Metrics(Font);
    // Any letter may begin or end a line; each is measured once, however often it stands in
    // a long text, from the box its glyph has in the font: nothing is laid out for it.
    std::u16string Letters(reinterpret_cast<const char16_t*>(Text.utf16()), std::size_t(Text.size()));
    std::sort(Letters.begin(), Letters.end());
    Letters.erase(std::unique(Letters.begin(), Letters.end()), Letters.end());
    qreal Left = 0;
    qreal Right = 0;
    qreal Above = 0;
    qreal Below = 0;
    bool Composed = false;
    for (const char16_t Char : Letters) {
        const QChar Letter(Char);
        // A combining accent or a letter beyond the basic plane takes its place from the
        // letters around it, a caron over a capital more than its own glyph says.
        Composed = Composed || Letter.isMark() || Letter.isSurrogate();
        const QRectF Box = Metrics.boundingRect(Letter);
        Above = std::min(Above, Box.top());
        Below = std::max(Below, Box.bottom());
        Left = std::max(Left, -Metrics.leftBearing(Letter));
        Right = std::max(Right, -Metrics.rightBearing(Letter));
    }
    if (Composed) {
        const QRectF Glyphs = Metrics.tightBoundingRect(Text);
        Above = std::min(Above, Glyphs.top());
        Below = std::max(Below, Glyphs.bottom());
    }
    const auto Beyond = [](qreal Overhang) { return int(std::ceil(std::max<qreal>(Overhang, 0))) + 1; };
    // Lines longer or taller than Rect stay cut at its edges: only the ends of lines that fit pass them.
    QRect Ink = Lines & Rect;
    if (Lines.left() >= Rect.left())
        Ink.setLeft(Lines.left() - Beyond(Left));
    if (Lines.right() <= Rect.right())
        Ink.setRight(Lines.right() + Beyond(Right));
    if (Lines.top() >= Rect.top())
        Ink.setTop(Lines.top() - Beyond(-Above - Metrics.ascent()));
    if (Lines.bottom() <= Rect.bottom())
        Ink.setBottom(Lines.bottom() + Beyond(Below - Metrics.descent()));
    return Ink;
}
