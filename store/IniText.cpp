/*
 * Parses the settings text once, then finds values and builds the text of a write while leaving
 * every other byte as it stands. The constructor indexes each block that a section header opens,
 * by the byte range it covers, under the section's lowercased name, so a section written twice
 * keeps both blocks. Locate walks those ranges to find a value line and the place where a new one
 * would go. Stored and WithValue take that location, and it holds only for the same object's text.
 */
#include "store/IniText.h"

#include <climits>
#include <cstring>

namespace {

const std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool Blank(char C) { return C == ' ' || C == '\t'; }

// Only ASCII letters fold; the bytes of a UTF-8 letter such as "í" must match exactly.
char Lower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C + ('a' - 'A')) : C; }

bool SameName(std::string_view A, std::string_view B)
{
    if (A.size() != B.size())
        return false;
    for (size_t I = 0; I < A.size(); ++I)
        if (Lower(A[I]) != Lower(B[I]))
            return false;
    return true;
}

std::string Lowered(std::string_view Text)
{
    std::string Out(Text);
    for (char& C : Out)
        C = Lower(C);
    return Out;
}

// The backslash is doubled first, which keeps typed text apart from escapes: a value holding a
// backslash and "n" is written "\\n" and reads back as those two characters, not as a line break.
void AppendEscaped(std::string& Out, std::string_view Text)
{
    for (char C : Text) {
        switch (C) {
        case '\\': Out += "\\\\"; break;
        case '\n': Out += "\\n"; break;
        case '\r': Out += "\\r"; break;
        case '\0': Out += "\\0"; break;
        default: Out += C;
        }
    }
}

// A name must keep its line from reading as a section, a comment or a name that
// ends early, and spaces or tabs at its ends from being trimmed. A section name
// lies between brackets, which a bracket inside it followed by a comment would end.
enum class TNameOf { Value,
                     Section };

void AppendEscapedName(std::string& Out, std::string_view Name, TNameOf Of)
{
    const bool Section = Of == TNameOf::Section;
    size_t First = 0, Last = Name.size();
    while (First < Name.size() && Blank(Name[First]))
        ++First;
    while (Last > First && Blank(Name[Last - 1]))
        --Last;
    if (!Section && First == 0 && !Name.empty() && (Name[0] == '[' || Name[0] == ';' || Name[0] == '#'))
        Out += '\\';
    bool AfterBracket = false;
    for (size_t I = 0; I < Name.size(); ++I) {
        const bool Edge = I < First || I >= Last;
        // In a section name, a ';' or '#' that follows ']' and any blanks is escaped: "a] ;b"
        // becomes "[a] \;b]", so ParseLine's bracket-before-comment rule does not end the name at
        // the first ']'.
        if (Edge || (Section && AfterBracket && (Name[I] == ';' || Name[I] == '#')))
            Out += '\\';
        AfterBracket = Name[I] == ']' || (AfterBracket && !Edge && Blank(Name[I]));
        if (!Section && Name[I] == '=')
            Out += "\\=";
        else
            AppendEscaped(Out, Name.substr(I, 1));
    }
}

// Unknown escapes stay as typed, so a hand-written "C:\temp" reads as it looks.
// Only names know the escapes that keep a line's shape, and of a blank at an end.
enum class TEscapes { OfValues,
                      OfNames };

std::string Unescape(std::string_view Text, TEscapes Escapes)
{
    const bool Name = Escapes == TEscapes::OfNames;
    std::string Out;
    Out.reserve(Text.size());
    for (size_t I = 0; I < Text.size(); ++I) {
        char C = Text[I];
        if (C != '\\' || I + 1 == Text.size()) {
            Out += C;
            continue;
        }
        char Next = Text[I + 1];
        switch (Next) {
        case 'n': Out += '\n'; break;
        case 'r': Out += '\r'; break;
        case '0': Out += '\0'; break;
        case '\\': Out += Next; break;
        case '=':
        case '[':
        case ';':
        case '#':
        case ' ':
        case '\t':
            // Values never get these escapes written, so "\=" read from a value stays two
            // characters.
            if (Name) {
                Out += Next;
                break;
            }
            [[fallthrough]];
        default:
            Out += C;
            Out += Next;
            break;
        }
        // Skips the escaped character: "\\n" gives a backslash and an 'n', not a line break.
        ++I;
    }
    return Out;
}

// Spaces and tabs trimmed from both ends; a blank after a backslash is text.
std::string_view Trimmed(std::string_view Text)
{
    size_t First = 0;
    while (First < Text.size() && Blank(Text[First]))
        ++First;
    size_t Last = First;
    for (size_t I = First; I < Text.size(); ++I) {
        if (Text[I] == '\\' && I + 1 < Text.size())
            Last = ++I + 1;
        else if (!Blank(Text[I]))
            Last = I + 1;
    }
    return Text.substr(First, Last - First);
}

enum class TLineKind { Other,
                       Section,
                       Value };

struct TParsedLine {
    TLineKind Kind = TLineKind::Other;
    std::string_view Name; // still escaped
    size_t ValueStart = 0; // offset of the value within the line's text
};

TParsedLine ParseLine(std::string_view Line)
{
    TParsedLine Parsed;
    size_t Indent = 0;
    while (Indent < Line.size() && Blank(Line[Indent]))
        ++Indent;
    const std::string_view Text = Line.substr(Indent);
    if (Text.empty() || Text[0] == ';' || Text[0] == '#')
        return Parsed;
    if (Text[0] == '[') {
        // "[options] ; note": the first bracket that a comment follows ends the name.
        size_t Close = Text.find(']');
        for (; Close != std::string_view::npos; Close = Text.find(']', Close + 1)) {
            const size_t After = Text.find_first_not_of(" \t", Close + 1);
            if (After != std::string_view::npos && (Text[After] == ';' || Text[After] == '#'))
                break;
        }
        // Otherwise the last one does, which may have spaces after it.
        if (Close == std::string_view::npos && Text[Text.find_last_not_of(" \t")] == ']')
            Close = Text.find_last_not_of(" \t");
        if (Close != std::string_view::npos && Close > 0) {
            Parsed.Kind = TLineKind::Section;
            Parsed.Name = Trimmed(Text.substr(1, Close - 1));
        }
        return Parsed;
    }
    // The name ends at the first '=' that no backslash escapes: in "a\=b=c" the name is "a\=b",
    // unescaped later to "a=b", and the value is "c".
    for (size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] == '\\') {
            ++I;
        } else if (Text[I] == '=') {
            Parsed.Kind = TLineKind::Value;
            Parsed.Name = Trimmed(Text.substr(0, I));
            Parsed.ValueStart = Indent + I + 1;
            break;
        }
    }
    return Parsed;
}

std::string NameOf(std::string_view Escaped)
{
    return Escaped.find('\\') == std::string_view::npos ? std::string(Escaped)
                                                        : Unescape(Escaped, TEscapes::OfNames);
}

// Calls Line(Start, TextEnd, End) for each line: its text without the line break
// lies between Start and TextEnd, the next line starts at End.
template <typename TLine>
void ForEachLine(std::string_view Data, size_t From, size_t To, TLine&& Line)
{
    for (size_t Pos = From; Pos < To;) {
        const size_t Start = Pos;
        const void* Break = std::memchr(Data.data() + Pos, '\n', To - Pos);
        size_t TextEnd = Break ? static_cast<const char*>(Break) - Data.data() : To;
        Pos = Break ? TextEnd + 1 : To;
        // A CR typed by a Windows editor is part of the line break, not of the value.
        if (TextEnd > Start && Data[TextEnd - 1] == '\r')
            --TextEnd;
        if (!Line(Start, TextEnd, Pos))
            break;
    }
}

} // namespace

TIniText::TIniText(std::string Text)
    : FData(std::move(Text))
{
    const std::string_view Data = FData;
    // A leading mark stays in FData but outside the body, so WithValue can tell a file holding
    // just the mark from one with lines.
    if (Data.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        FBodyStart = ByteOrderMark.size();
    size_t Breaks = 0, CrBreaks = 0;
    TRange* Open = nullptr;
    ForEachLine(Data, FBodyStart, Data.size(), [&](size_t Start, size_t TextEnd, size_t End) {
        // A last line without LF has no line break, even when it ends in a CR.
        if (End > Start && Data[End - 1] == '\n') {
            ++Breaks;
            CrBreaks += End > TextEnd + 1;
        }
        // Left from the last call: true for "x=1\n\n", whose last line is empty, and false for
        // "x=1\n".
        FLastLineBlank = TextEnd == Start;
        const size_t First = Data.find_first_not_of(" \t", Start);
        if (First >= TextEnd || Data[First] != '[')
            return true;
        const TParsedLine Parsed = ParseLine(Data.substr(Start, TextEnd - Start));
        if (Parsed.Kind == TLineKind::Section) {
            // The previous block ends where this header starts; To is set before emplace_back,
            // which may move the elements that Open points into.
            if (Open)
                Open->To = Start;
            // A block starts after its header line and runs to the end of the data until the next
            // header closes it.
            Open = &FSections[Lowered(NameOf(Parsed.Name))].emplace_back(TRange{End, Data.size()});
        }
        return true;
    });
    // CRLF is chosen only when every break has its CR: with two CRLF breaks and one LF break, new
    // lines get LF, as do files without breaks.
    FCrlf = Breaks > 0 && CrBreaks == Breaks;
}

TIniText::TLocation TIniText::Locate(std::string_view Section, std::string_view Name) const
{
    TLocation Where;
    const std::string_view Data = FData;
    const auto Ranges = FSections.find(Lowered(Section));
    if (Ranges == FSections.end())
        return Where;
    Where.SectionFound = true;
    Where.InsertAt = Ranges->second.front().From;
    for (const TRange& Range : Ranges->second) {
        const bool First = &Range == &Ranges->second.front();
        ForEachLine(Data, Range.From, Range.To, [&](size_t Start, size_t TextEnd, size_t End) {
            const TParsedLine Parsed = ParseLine(Data.substr(Start, TextEnd - Start));
            if (Parsed.Kind != TLineKind::Value)
                return true;
            // Each value line of the first block moves InsertAt past it, so a new value follows
            // the last one there, ahead of any trailing comments or blank lines.
            if (First)
                Where.InsertAt = End;
            // Only the first match in file order counts; later repeats of the name are neither
            // read nor replaced.
            if (!Where.ValueFound && (Parsed.Name.find('\\') == std::string_view::npos ? SameName(Parsed.Name, Name) : SameName(Unescape(Parsed.Name, TEscapes::OfNames), Name))) {
                Where.ValueFound = true;
                Where.ValueFrom = Start + Parsed.ValueStart;
                Where.ValueTo = TextEnd;
            }
            // The first block is walked to its end to finish InsertAt even after a match; later
            // blocks stop at their match.
            return First || !Where.ValueFound;
        });
        if (Where.ValueFound)
            break;
    }
    return Where;
}

// Still escaped, for Unescaped; meaningful only when Where.ValueFound.
std::string_view TIniText::Stored(const TLocation& Where) const
{
    return std::string_view(FData).substr(Where.ValueFrom, Where.ValueTo - Where.ValueFrom);
}

std::string TIniText::WithValue(const TLocation& Where, std::string_view Section,
                                std::string_view Name, std::string_view Value) const
{
    const std::string_view Data = FData;
    std::string Out;
    Out.reserve(Data.size() + Section.size() + Name.size() + Value.size() + 16);
    // Splices the escaped value between the untouched text around it, keeping every other byte and
    // line break.
    if (Where.ValueFound) {
        Out.append(Data.substr(0, Where.ValueFrom));
        AppendEscaped(Out, Value);
        Out.append(Data.substr(Where.ValueTo));
        return Out;
    }
    const std::string_view Break = FCrlf ? "\r\n" : "\n";
    size_t At = Where.SectionFound ? Where.InsertAt : Data.size();
    Out.append(Data.substr(0, At));
    // Empty means nothing but the leading mark precedes the insert point, so no break goes first.
    const bool Empty = Out.size() == FBodyStart;
    // A last line that ends in a lone CR has half its line break already.
    if (!Empty && Out.back() == '\r')
        Out += '\n';
    else if (!Empty && Out.back() != '\n')
        Out += Break;
    if (!Where.SectionFound) {
        // One blank line sets a new section off, unless the file is empty or already ends in one:
        // "[a]\nx=1" plus [b] y=2 gives "[a]\nx=1\n\n[b]\ny=2\n".
        if (!Empty && !FLastLineBlank)
            Out += Break;
        Out += '[';
        AppendEscapedName(Out, Section, TNameOf::Section);
        Out += ']';
        Out += Break;
    }
    AppendEscapedName(Out, Name, TNameOf::Value);
    Out += '=';
    AppendEscaped(Out, Value);
    Out += Break;
    Out.append(Data.substr(At));
    return Out;
}

std::string TIniText::Escaped(std::string_view Value)
{
    std::string Out;
    Out.reserve(Value.size());
    AppendEscaped(Out, Value);
    return Out;
}

// Value rules apply: "\=" or "\t" stay as written, and only the four escapes that writes produce
// are undone.
std::string TIniText::Unescaped(std::string_view Stored)
{
    return Unescape(Stored, TEscapes::OfValues);
}

std::optional<int32_t> TIniText::Integer(std::string_view Text)
{
    // Only spaces may lead, not tabs, and nothing may follow: " 12" reads 12, while "12 " gives no
    // number.
    size_t I = 0;
    while (I < Text.size() && Text[I] == ' ')
        ++I;
    Text.remove_prefix(I);
    if (Text.empty())
        return std::nullopt;

    // '$', 'x' or '0x' marks hex: "$10", "x10" and "0x10" all read 16, while "-$10" gives no
    // number.
    size_t MarkLength = 0;
    if (Text[0] == '$' || Text[0] == 'x' || Text[0] == 'X')
        MarkLength = 1;
    else if (Text.size() >= 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X'))
        MarkLength = 2;

    if (MarkLength > 0) {
        std::string_view Digits = Text.substr(MarkLength);
        if (Digits.empty())
            return std::nullopt;
        uint64_t Value = 0;
        for (char C : Digits) {
            int Digit;
            if (C >= '0' && C <= '9')
                Digit = C - '0';
            else if (C >= 'a' && C <= 'f')
                Digit = C - 'a' + 10;
            else if (C >= 'A' && C <= 'F')
                Digit = C - 'A' + 10;
            else
                return std::nullopt;
            Value = Value * 16 + Digit;
            // Value stays at most UINT32_MAX before each step, so the 64-bit product cannot wrap;
            // larger numbers give no number.
            if (Value > UINT32_MAX)
                return std::nullopt;
        }
        // Eight hex digits wrap: "$FFFFFFFF" reads -1.
        return static_cast<int32_t>(static_cast<uint32_t>(Value));
    }

    bool Negative = Text[0] == '-';
    if (Text[0] == '-' || Text[0] == '+')
        Text.remove_prefix(1);
    if (Text.empty())
        return std::nullopt;
    // One more is allowed below zero: "-2147483648" reads INT32_MIN, while "2147483648" gives no
    // number.
    const uint64_t Limit = Negative ? uint64_t(INT32_MAX) + 1 : uint64_t(INT32_MAX);
    uint64_t Value = 0;
    for (char C : Text) {
        if (C < '0' || C > '9')
            return std::nullopt;
        Value = Value * 10 + (C - '0');
        if (Value > Limit)
            return std::nullopt;
    }
    return static_cast<int32_t>(Negative ? -static_cast<int64_t>(Value) : static_cast<int64_t>(Value));
}
