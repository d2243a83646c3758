/*
 * Builds, for each skin piece and button picture, a table of named rows that give pixels with the
 * colour each should have, for the tests to compare against the built-in pictures. Skin tables
 * come from short text rows of colour runs, which ColoursOf and LinesOf expand across a piece's
 * width or height. Button tables come from pixel phrases read by PixelsOf, with a bitmask choosing
 * which of the five button pictures a row belongs to. LosslessPictures supplies the sizes that
 * TableOf needs to expand skin rows, and rows come out in table order so a later row overrides an
 * earlier one at a shared pixel. Malformed text stops the program through qFatal instead of
 * yielding a partial table.
 */
#include "tests/art/PictureTables.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

using enum TArtPicture;

// ---- Reading the tables' phrases ------------------------------------------

// "row 3 x 6-73", "column 76 y 6-18", "x 4-75 y 5-19" and "(5,3) (74,3) ...",
// joined with ";".
std::vector<QPoint> PixelsOf(const QString& Where)
{
    // The four forms are tried in this order, and each is anchored, so a phrase must match one
    // form whole; every range is inclusive at both ends.
    static const QRegularExpression Row(R"(^row (\d+) x (\d+)-(\d+)$)");
    static const QRegularExpression Column(R"(^column (\d+) y (\d+)-(\d+)$)");
    static const QRegularExpression Box(R"(^x (\d+)-(\d+) y (\d+)-(\d+)$)");
    static const QRegularExpression PixelList(R"(^(\(\d+,\d+\)\s*)+$)");
    static const QRegularExpression Pixel(R"(\((\d+),(\d+)\))");

    std::vector<QPoint> Result;
    // Fills the rectangle row by row, ends included, so "row 3 x 6-73" becomes AddBox(6, 73, 3, 3)
    // and yields 68 pixels from (6,3) to (73,3).
    const auto AddBox = [&Result](int Left, int Right, int Top, int Bottom) {
        for (int Y = Top; Y <= Bottom; ++Y)
            for (int X = Left; X <= Right; ++X)
                Result.emplace_back(X, Y);
    };
    // Phrases are split on ";" and trimmed, so "row 3 x 6-73; column 3 y 6-18" gives two phrases
    // and the second loses its leading space before matching.
    for (const QString& Raw : Where.split(';')) {
        const QString Phrase = Raw.trimmed();
        const auto N = [](const QRegularExpressionMatch& M, int I) { return M.captured(I).toInt(); };
        // A row fixes Y to its single number and spans X, a column fixes X and spans Y, and a box
        // spans both.
        if (const auto M = Row.match(Phrase); M.hasMatch())
            AddBox(N(M, 2), N(M, 3), N(M, 1), N(M, 1));
        else if (const auto M = Column.match(Phrase); M.hasMatch())
            AddBox(N(M, 1), N(M, 1), N(M, 2), N(M, 3));
        else if (const auto M = Box.match(Phrase); M.hasMatch())
            AddBox(N(M, 1), N(M, 2), N(M, 3), N(M, 4));
        else if (PixelList.match(Phrase).hasMatch())
            for (auto It = Pixel.globalMatch(Phrase); It.hasNext();) {
                // PixelList only confirms the phrase is nothing but "(x,y)" pairs; Pixel then
                // pulls each pair out in order, so "(4,4) (75,4)" adds (4,4) and then (75,4).
                const auto M = It.next();
                Result.emplace_back(N(M, 1), N(M, 2));
            }
        else
            qFatal("Unreadable pixel phrase: %s", qPrintable(Phrase));
    }
    // Nothing removes repeats, so a pixel named twice appears twice, in the order given.
    return Result;
}

// "row 0", "rows 2-19", "rows 5,7,9" or "columns 0-1".
std::vector<int> LinesOf(const QString& Lines)
{
    // Range is tried first, so "rows 2-19" gives 2 through 19. A single number such as "row 0" has
    // no dash and falls to List, which also reads "rows 5,7,9" as 5, 7, 9. Both forms accept the
    // singular or plural word.
    static const QRegularExpression Range(R"(^(?:rows?|columns?) (\d+)-(\d+)$)");
    static const QRegularExpression List(R"(^(?:rows?|columns?) (\d+(?:,\d+)*)$)");
    std::vector<int> Result;
    if (const auto M = Range.match(Lines); M.hasMatch()) {
        // A range written high to low, such as "rows 5-2", yields no lines.
        for (int I = M.captured(1).toInt(); I <= M.captured(2).toInt(); ++I)
            Result.push_back(I);
    } else if (const auto M = List.match(Lines); M.hasMatch()) {
        for (const QString& Number : M.captured(1).split(','))
            Result.push_back(Number.toInt());
    } else {
        // Any other wording aborts the run, so a typo in a table cannot quietly drop lines.
        qFatal("Unreadable lines: %s", qPrintable(Lines));
    }
    return Result;
}

// "000000 FFFFFF CCCCCC*4", where "CCCCCC*" fills the rest of a line of Length.
std::vector<QRgb> ColoursOf(const QString& Colours, int Length)
{
    std::vector<QRgb> Result;
    // Each word is a hex colour, optionally followed by "*" and a repeat count, and a bare "*"
    // takes whatever is left of the line. With Length 6, "000000 FFFFFF CCCCCC*4" gives 1 + 1 + 4
    // = 6 colours, and "000000 FFFFFF*5" gives 1 + 5.
    for (const QString& Word : Colours.split(' ', Qt::SkipEmptyParts)) {
        const QStringList Parts = Word.split('*');
        // The full alpha byte makes each colour compare equal to what QImage::pixel returns for an
        // opaque RGB32 picture.
        const QRgb Colour = 0xFF000000 | Parts[0].toUInt(nullptr, 16);
        int Count = 1;
        if (Parts.size() == 2)
            Count = Parts[1].isEmpty() ? Length - static_cast<int>(Result.size()) : Parts[1].toInt();
        Result.insert(Result.end(), static_cast<std::size_t>(Count), Colour);
    }
    // A total that is short or long aborts, which catches a count that no longer matches the
    // piece's size.
    if (static_cast<int>(Result.size()) != Length)
        qFatal("%s gives %zu colours for a line of %d", qPrintable(Colours), Result.size(), Length);
    return Result;
}

// ---- The skin --------------------------------------------------------------

struct TSkinRow {
    // The skin piece this row describes.
    TArtPicture Piece;
    const char* Lines; // rows listed left to right, columns top to bottom
    // Colour words in the form ColoursOf reads, laid the same along every listed line.
    const char* Colours;
};

// The rows of the title strip's middle, which its two ends share before their own rows.
const TSkinRow TitleRows[] = {
    {SkinTitleMiddle, "row 0", "000000*"},
    {SkinTitleMiddle, "row 1", "FFFFFF*"},
    {SkinTitleMiddle, "rows 2-4", "CCCCCC*"},
    {SkinTitleMiddle, "rows 5,7,9,11,13,15", "FFFFFF*"},
    {SkinTitleMiddle, "rows 6,8,10,12,14,16", "8C8C8C*"},
    {SkinTitleMiddle, "rows 17-19", "CCCCCC*"},
    {SkinTitleMiddle, "row 20", "9C9C9C*"},
    {SkinTitleMiddle, "row 21", "000000*"},
};

// Each piece's own rows in override order. The title ends also receive TitleRows through TableOf,
// and every colour list must add up to its piece's width, or to its height for column rows.
const TSkinRow SkinRows[] = {
    {SkinLeft, "rows 0-1", "000000 FFFFFF CCCCCC CCCCCC 9C9C9C 000000"},
    {SkinRight, "rows 0-1", "000000 CCCCCC CCCCCC 9C9C9C 000000"},
    {SkinBottom, "columns 0-1", "000000 CCCCCC CCCCCC 9C9C9C 000000 000000"},

    {SkinTitleLeft, "rows 5,7,9,11,13,15", "CCCCCC*15 FFFFFF*7"},
    {SkinTitleLeft, "rows 6,8,10,12,14,16", "CCCCCC*16 8C8C8C*6"},

    {SkinTitleRight, "rows 5,7,9,11,13,15", "FFFFFF*9 CCCCCC*30"},
    {SkinTitleRight, "rows 6,8,10,12,14,16", "8C8C8C*10 CCCCCC*29"},

    {SkinTopLeft, "row 0", "000000*"},
    {SkinTopLeft, "row 1", "000000 FFFFFF*5"},
    {SkinTopLeft, "rows 2-19", "000000 FFFFFF CCCCCC*4"},
    {SkinTopLeft, "row 20", "000000 FFFFFF CCCCCC CCCCCC 9C9C9C 9C9C9C"},
    {SkinTopLeft, "rows 21-23", "000000 FFFFFF CCCCCC CCCCCC 9C9C9C 000000"},

    {SkinTopRight, "row 0", "000000*"},
    {SkinTopRight, "row 1", "FFFFFF*4 000000"},
    {SkinTopRight, "rows 2-19", "CCCCCC*3 9C9C9C 000000"},
    {SkinTopRight, "row 20", "9C9C9C CCCCCC CCCCCC 9C9C9C 000000"},
    {SkinTopRight, "rows 21-23", "000000 CCCCCC CCCCCC 9C9C9C 000000"},

    {SkinBottomLeft, "rows 0-3", "000000 FFFFFF CCCCCC CCCCCC 9C9C9C 000000"},
    {SkinBottomLeft, "rows 4-5", "000000 FFFFFF CCCCCC*4"},
    {SkinBottomLeft, "row 6", "000000 FFFFFF 9C9C9C*4"},
    {SkinBottomLeft, "rows 7-8", "000000*"},

    {SkinBottomRight, "rows 0-3", "000000 CCCCCC CCCCCC 9C9C9C 000000"},
    {SkinBottomRight, "rows 4-5", "CCCCCC*3 9C9C9C 000000"},
    {SkinBottomRight, "row 6", "9C9C9C*4 000000"},
    {SkinBottomRight, "rows 7-8", "000000*"},
};

TTableRow SkinTableRow(const TSkinRow& Row, QSize Size)
{
    // Whether the row names columns decides both the run length and which coordinate the line
    // number fixes.
    const bool Columns = QString::fromLatin1(Row.Lines).startsWith("column");
    const int Length = Columns ? Size.height() : Size.width();
    const std::vector<QRgb> Colours = ColoursOf(QString::fromLatin1(Row.Colours), Length);
    TTableRow Result{QString::fromLatin1(Row.Lines), {}};
    for (int Line : LinesOf(QString::fromLatin1(Row.Lines)))
        for (int I = 0; I < Length; ++I)
            Result.Pixels.push_back({Columns ? QPoint(Line, I) : QPoint(I, Line), Colours[I]});
    return Result;
}

// ---- The buttons -----------------------------------------------------------

enum : unsigned {
    // One bit for each of the five button pictures; a row's mask says which pictures it is drawn
    // into.
    Up = 1,
    Over = 2,
    Down = 4,
    Checked = 8,
    Disabled = 16,
    // Combined masks: Rimmed covers the four enabled states, Raised and Sunken split them by face,
    // Ringed is the pair with an outer ring, and AllButtons adds Disabled to the four.
    Rimmed = Up | Over | Down | Checked,
    Raised = Up | Over,
    Sunken = Down | Checked,
    Ringed = Over | Down,
    AllButtons = Rimmed | Disabled,
};

struct TButtonRow {
    // Mask of the button pictures this row belongs to.
    unsigned Pictures;
    // Label used as the row's name in test output.
    const char* Element;
    // Pixel phrase in the form PixelsOf reads.
    const char* Where;
    // Plain RGB without alpha; TableOf adds the opaque alpha byte.
    QRgb Colour;
};

// In the order the pictures are built: each row overrides the ones before it.
// A face is "every pixel inside the rim that no other row names"; it stands
// before the rim because the rim's cut corners lie inside its box.
const TButtonRow ButtonRows[] = {
    {Rimmed, "ground", "x 0-79 y 0-24", 0xDDDDDD},

    {Raised, "raised face", "x 4-75 y 4-20", 0xDDDDDD},
    {Sunken, "sunken face", "x 4-75 y 4-20", 0x666666},

    {Rimmed, "rim outline", "row 3 x 6-73; row 21 x 6-73; column 3 y 6-18; column 76 y 6-18", 0x000000},
    {Rimmed, "rim diagonals, middle", "(4,4) (75,4) (4,20) (75,20)", 0x000000},
    {Rimmed, "rim diagonals, ends", "(5,3) (3,5) (74,3) (76,5) (3,19) (5,21) (76,19) (74,21)", 0x222222},

    {Raised, "highlight", "row 5 x 5-73; column 5 y 6-18", 0xFFFFFF},
    {Raised, "inner shadow", "column 74 y 6-18; row 19 x 6-73; (73,18)", 0xAAAAAA},
    {Raised, "outer shadow", "column 75 y 6-19; row 20 x 6-74; (74,19)", 0x777777},
    {Raised, "corner softening", "(5,4) (74,4) (4,5) (75,5) (4,19) (5,20)", 0xBBBBBB},

    {Sunken, "outer dark edge", "row 4 x 5-74; column 4 y 5-19; (5,5)", 0x444444},
    {Sunken, "inner dark edge", "row 5 x 6-73; column 5 y 6-18; (6,6)", 0x555555},
    {Sunken, "inner light edge", "column 74 y 6-18; row 19 x 6-73; (73,18) (75,5) (5,20)", 0x777777},
    {Sunken, "outer light edge", "column 75 y 6-18; row 20 x 6-74; (74,19)", 0x888888},
    {Sunken, "single pixel", "(75,19)", 0x919191},
    {Sunken, "rim pixel", "(75,20)", 0x6F6F6F},

    {Ringed, "outer rim, black", "row 0 x 4-75; row 24 x 4-75; column 0 y 4-6; column 0 y 19-20; column 79 y 4-6", 0x000000},
    {Ringed, "outer rim, #090909", "column 0 y 7-18; column 79 y 7-20", 0x090909},
    {Ringed, "outer corners, #222222", "(3,0) (0,3) (76,0) (79,3) (0,21) (3,24)", 0x222222},
    {Ringed, "outer corners, black", "(2,1) (1,2) (77,1) (78,2) (1,22) (2,23)", 0x000000},
    {Ringed, "outer corners, #090909", "(79,21) (78,22) (77,23) (76,24)", 0x090909},
    {Ringed, "top band, row 1", "row 1 x 3-75", 0xDDDDDD},
    {Ringed, "top band, (76,1)", "(76,1)", 0xCCCCCC},
    {Ringed, "top band, row 2", "row 2 x 4-76", 0xAAAAAA},
    {Ringed, "top band, (77,2)", "(77,2)", 0xBBBBBB},
    {Ringed, "left band, column 1 ends", "column 1 y 3-6; column 1 y 19-20", 0xDDDDDD},
    {Ringed, "left band, column 1 middle", "column 1 y 7-18", 0xE6E6E6},
    {Ringed, "left band, (1,21)", "(1,21)", 0xCCCCCC},
    {Ringed, "left band, column 2 ends", "column 2 y 4-6; column 2 y 19-21", 0xAAAAAA},
    {Ringed, "left band, column 2 middle", "column 2 y 7-18", 0xB3B3B3},
    {Ringed, "left band, (2,22)", "(2,22)", 0xBBBBBB},
    {Ringed, "bottom band, row 22", "row 22 x 3-75", 0xAAAAAA},
    {Ringed, "bottom band, row 23", "row 23 x 4-75", 0x777777},
    {Ringed, "bottom band, (3,23)", "(3,23)", 0x888888},
    {Ringed, "right band, column 77 top", "column 77 y 3-6", 0xAAAAAA},
    {Ringed, "right band, column 77 middle", "column 77 y 7-20", 0xB3B3B3},
    {Ringed, "right band, (77,21)", "(77,21)", 0x919191},
    {Ringed, "right band, (78,3)", "(78,3)", 0x888888},
    {Ringed, "right band, column 78 top", "column 78 y 4-6", 0x777777},
    {Ringed, "right band, column 78 middle", "column 78 y 7-21", 0x808080},
    {Ringed, "right band, (76,22)", "(76,22)", 0x919191},
    {Ringed, "right band, (77,22) and (76,23)", "(77,22) (76,23)", 0x808080},
    {Ringed, "ring meets rim, #AAAAAA", "(3,3) (76,3) (3,21)", 0xAAAAAA},
    {Ringed, "ring meets rim, #777777", "(4,3) (3,4) (75,3) (76,4) (3,20) (4,21) (76,20) (75,21)", 0x777777},
    {Ringed, "ring meets rim, (76,21)", "(76,21)", 0xB3B3B3},
    {Ringed, "beyond the bottom-right corner", "(79,22) (78,23) (79,23) (77,24) (78,24)", 0xDFDFDF},

    {Over, "further, #B3B3B3", "(73,18) (73,19)", 0xB3B3B3},
    {Over, "further, (74,19)", "(74,19)", 0x808080},
    {Over, "further, rim #090909", "(3,15) (3,16); column 76 y 16-19", 0x090909},
    {Over, "further, (74,21)", "(74,21)", 0x000000},
    {Down, "further, rim #090909", "column 76 y 9-19", 0x090909},
    {Down, "further, (74,21)", "(74,21)", 0x000000},
    {Checked, "further, rim #090909", "column 76 y 9-19; row 21 x 60-74", 0x090909},
    {Checked, "further, (76,21)", "(76,21)", 0xDFDFDF},

    {Disabled, "ground", "x 0-79 y 0-24", 0xDFDFDF},
    {Disabled, "outline", "row 3 x 5-74; row 21 x 5-74; column 3 y 5-19; column 76 y 5-19; (4,4) (75,4) (4,20) (75,20)", 0x919191},
    {Disabled, "softening outside the outline", "(4,3) (3,4) (75,3) (76,4) (3,20) (4,21) (76,20) (75,21)", 0xDDDDDD},
    {Disabled, "face", "x 4-75 y 5-19; row 4 x 5-74; row 20 x 5-74", 0xE6E6E6},

    {AllButtons, "transparent corners", "(0,0) (79,0) (0,24) (79,24)", 0x00FF00},
};

// Maps a button picture to its mask bit. Any other picture gets 0, which TableOf takes to mean a
// skin piece.
unsigned ButtonBit(TArtPicture Which)
{
    switch (Which) {
    case ButtonUp: return Up;
    case ButtonOver: return Over;
    case ButtonDown: return Down;
    case ButtonChecked: return Checked;
    case ButtonDisabled: return Disabled;
    default: return 0;
    }
}

} // namespace

// Sizes that the tests check against the built-in pictures and from which TableOf takes each skin
// piece's width and height; the static vector is built on the first call and shared by later
// callers.
const std::vector<TPictureEntry>& LosslessPictures()
{
    static const std::vector<TPictureEntry> Pictures = {
        {SkinTopLeft, "top-left corner", {6, 24}},
        {SkinLeft, "left frame strip", {6, 2}},
        {SkinBottomLeft, "bottom-left corner", {6, 9}},
        {SkinTitleLeft, "title strip left end", {22, 22}},
        {SkinTitleMiddle, "title strip middle", {1, 22}},
        {SkinTitleRight, "title strip right end", {39, 22}},
        {SkinTopRight, "top-right corner", {5, 24}},
        {SkinRight, "right frame strip", {5, 2}},
        {SkinBottomRight, "bottom-right corner", {5, 9}},
        {SkinBottom, "bottom frame strip", {2, 6}},
        {ButtonUp, "up picture", {80, 25}},
        {ButtonOver, "over picture", {80, 25}},
        {ButtonDown, "down picture", {80, 25}},
        {ButtonChecked, "checked picture", {80, 25}},
        {ButtonDisabled, "disabled picture", {80, 25}},
    };
    return Pictures;
}

std::vector<TTableRow> TableOf(TArtPicture Which)
{
    std::vector<TTableRow> Table;
    // Button path: every row whose mask includes this picture's bit is expanded in array order, so
    // later rows overwrite earlier ones. For ButtonDisabled only the Disabled rows and the
    // AllButtons corners apply.
    if (const unsigned Bit = ButtonBit(Which)) {
        for (const TButtonRow& Row : ButtonRows) {
            if (!(Row.Pictures & Bit))
                continue;
            TTableRow Named{QString::fromLatin1(Row.Element), {}};
            for (const QPoint& At : PixelsOf(QString::fromLatin1(Row.Where)))
                Named.Pixels.push_back({At, 0xFF000000 | Row.Colour});
            Table.push_back(std::move(Named));
        }
        return Table;
    }

    QSize Size;
    // The skin piece's size comes from its LosslessPictures entry, and the last matching entry
    // wins.
    for (const TPictureEntry& Entry : LosslessPictures())
        if (Entry.Which == Which)
            Size = Entry.Size;
    const bool Title = Which == SkinTitleLeft || Which == SkinTitleMiddle || Which == SkinTitleRight;
    // Tells whether the piece has a row of its own with exactly the same line text. The test is on
    // the spelling, not on the lines it names, so a TitleRows entry is dropped only when the piece
    // repeats that exact text, as "rows 5,7,9,11,13,15" does.
    const auto HasOwnRow = [Which](const char* Lines) {
        for (const TSkinRow& Row : SkinRows)
            if (Row.Piece == Which && QLatin1String(Row.Lines) == QLatin1String(Lines))
                return true;
        return false;
    };
    // The ends of the title strip take the middle's rows but for their grip rows.
    if (Title)
        for (const TSkinRow& Row : TitleRows)
            if (!HasOwnRow(Row.Lines))
                Table.push_back(SkinTableRow(Row, Size));
    // The piece's own rows come after the shared title rows. SkinTitleMiddle has no own rows, so
    // its table is just TitleRows, and each end gets the middle's rows 0-4 and 17-21 widened to
    // its own width, followed by its grip rows.
    for (const TSkinRow& Row : SkinRows)
        if (Row.Piece == Which)
            Table.push_back(SkinTableRow(Row, Size));
    return Table;
}
