#pragma once

// The text of the settings file, as pure functions on strings: finding a value,
// replacing or adding one line, escaping, and reading a number.
//
//   [options]
//   obtiz=5
//   BestL=Anonymní
//
// Section and value names are compared without regard to ASCII case; a name keeps
// the spelling of the write that created it. A value is the text after the first
// '=', exactly. In values \\ \n \r \0 stand for a backslash, CR, LF and NUL, so no
// text can add a line; every other backslash is kept as typed. Names also escape
// '=', a leading '[', ';' or '#', spaces or tabs at their ends, and in a section's
// brackets a ';' or '#' after a ']' (each with a backslash before it). Lines that
// are none of these survive every edit unchanged.
//
// Hand-edited text may also start with a UTF-8 byte-order mark, indent lines, put
// spaces or tabs around a name or inside a section's brackets, follow a section
// header with a comment and use CR LF line breaks, which an edit keeps.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TIniText {
public:
    explicit TIniText(std::string Data = {});

    const std::string& Data() const { return FData; }

    struct TLocation {
        bool SectionFound = false;
        size_t InsertAt = 0; // end of the first section's last value line (or header)
        bool ValueFound = false;
        size_t ValueFrom = 0; // the value's text within the data
        size_t ValueTo = 0;
    };
    // A value is found in any section of its name, the first one winning.
    TLocation Locate(std::string_view Section, std::string_view Name) const;

    // The value as the text holds it, and as it was meant.
    std::string_view Stored(const TLocation& Where) const;
    std::string Value(const TLocation& Where) const { return Unescaped(Stored(Where)); }

    // The whole text with the one value replaced, or added at the end of the first
    // section of its name, or in a new section at the end.
    std::string WithValue(const TLocation& Where, std::string_view Section, std::string_view Name,
                          std::string_view Value) const;

    // A value as the text holds it, and back.
    static std::string Escaped(std::string_view Value);
    static std::string Unescaped(std::string_view Stored);

    // Leading spaces, then a signed decimal or a marked hexadecimal 32-bit pattern
    // ("$", "x", "X", "0x" or "0X"), then nothing at all.
    static std::optional<int32_t> Integer(std::string_view Text);

private:
    struct TRange {
        size_t From, To; // the lines after a header, up to the next header
    };
    std::string FData;
    size_t FBodyStart = 0; // after a byte-order mark
    bool FLastLineBlank = true;
    bool FCrlf = false;                                             // every line ends in CR LF
    std::unordered_map<std::string, std::vector<TRange>> FSections; // by lowered name
};
