/*
 * Tests TIniText, the text form of the settings file, by reading values out of INI text held in
 * memory and writing new text from it, with no file on disk. Two helpers drive nearly every case.
 * Read parses the text afresh, looks up a section and name, and gives "<default>" when nothing is
 * found. Written parses, locates and returns the whole edited text, so a chain of Written calls
 * acts like successive saves. Each data-driven slot pairs a _data table with a body that fetches
 * its columns; the tables cover number parsing, hand-edited lines, escaping, where inserted lines
 * go and which line breaks they use, and names and texts of any bytes. A fixed sample file must
 * read as listed and come back unchanged when its values are written again.
 */
#include "store/IniText.h"

#include <QTest>

#include <algorithm>
#include <climits>

namespace {

// Copies every byte of a test column into the std::string that TIniText takes; the length travels
// with the data, so rows with embedded NUL bytes such as "a\0b" keep all three bytes.
std::string Bytes(const QByteArray& Text) { return Text.toStdString(); }

// The value as a fresh read of Text finds it, or "<default>".
std::string Read(const std::string& Text, const std::string& Section, const std::string& Name)
{
    // Each lookup parses the text afresh, so no state from an earlier Written or Read carries
    // over; the text is only read here.
    const TIniText Ini(Text);
    const TIniText::TLocation Where = Ini.Locate(Section, Name);
    // An entry with an empty value, like BestS= in the sample file, reads as "", and only a
    // missing one reads as "<default>"; no value stored in these tests is spelled "<default>", so
    // the two cannot be confused.
    return Where.ValueFound ? Ini.Value(Where) : "<default>";
}

// Returns the whole edited text and leaves Ini as it was: Locate's result, found or not, goes to
// WithValue together with the section and name, so both calls must use the same parse.
std::string Written(const std::string& Text, const std::string& Section, const std::string& Name,
                    const std::string& Value)
{
    const TIniText Ini(Text);
    return Ini.WithValue(Ini.Locate(Section, Name), Section, Name, Value);
}

QString Shown(const std::string& Text)
{
    // Failure messages print texts of up to 80 bytes as they are; a longer one, such as the 100 KB
    // rows, becomes "<N bytes>", so for those rows the two sides match whenever their lengths do.
    return Text.size() > 80 ? QString("<%1 bytes>").arg(Text.size()) : QString::fromStdString(Text);
}

// A file as the store wrote it before names could have blanks trimmed, and what
// each of its values reads as.
const char FileWrittenBefore[] =
    "[options]\n"
    "obtiz=5\n"
    "BestL=Jan Novák\n"
    "BestLi=61\n"
    "BestS=\n"
    "BestSi=-2147483648\n"
    "BestT=a\\nb\\r\\\\n\\0z\\0\n"
    "BestTi=007\n"
    "topa=-20\n"
    "lefta=300\n"
    "\\=;#[x]\\=&= =;#[x]=& \n"
    "\\[OPTIONS]=x\n"
    "a\\=b=c=d\n"
    "C:\\\\temp\\\\=\\\\t\\\\ \n"
    "\n"
    "[other]x]\n"
    "k=\t v \t\n"
    "\n"
    "[Colors]\n"
    "\\#bg=; not a comment\n";

} // namespace

// Each private slot named X_data fills a table, and QTest runs slot X once per row, fetching the
// columns by name.
class TIniTextTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs stored text with the number TIniText::Integer makes of it: decimal with an
    // optional sign after leading spaces, or hexadecimal after $, 0x, 0X, x or X, with nothing
    // allowed after the digits.
    void integers_data()
    {
        QTest::addColumn<QByteArray>("Text");
        QTest::addColumn<int>("Expected"); // -999: no number
        // Every row whose text is no number expects D, and no real number in the table equals it.
        const int D = -999;
        QTest::newRow("plain") << QByteArray("5") << 5;
        // Only spaces are skipped before the number; a tab in front, or any blank after or between
        // the digits, makes it no number, as the next rows show.
        QTest::newRow("leading spaces") << QByteArray("   5") << 5;
        QTest::newRow("trailing space") << QByteArray("5 ") << D;
        QTest::newRow("leading tab") << QByteArray("\t5") << D;
        QTest::newRow("trailing tab") << QByteArray("5\t") << D;
        QTest::newRow("space inside") << QByteArray("1 2") << D;
        QTest::newRow("negative") << QByteArray("-20") << -20;
        // One leading plus is accepted, but only a single sign and only directly before the
        // digits, as the "space after sign" and "two signs" rows show.
        QTest::newRow("plus") << QByteArray("+5") << 5;
        QTest::newRow("spaces then sign") << QByteArray("  -7") << -7;
        QTest::newRow("space after sign") << QByteArray("- 7") << D;
        QTest::newRow("leading zeros") << QByteArray("007") << 7;
        QTest::newRow("zero") << QByteArray("0") << 0;
        QTest::newRow("minus zero") << QByteArray("-0") << 0;
        // The decimal range is exactly that of a 32-bit int: 2147483647 and -2147483648 pass, and
        // one step further either way gives no number rather than a wrapped value.
        QTest::newRow("largest") << QByteArray("2147483647") << INT_MAX;
        QTest::newRow("one too large") << QByteArray("2147483648") << D;
        QTest::newRow("smallest") << QByteArray("-2147483648") << INT_MIN;
        QTest::newRow("one too small") << QByteArray("-2147483649") << D;
        QTest::newRow("huge") << QByteArray("99999999999999999999999") << D;
        // Forty zeros before 12 still give 12, so leading zeros do not count toward overflow.
        QTest::newRow("long zeros") << QByteArray(40, '0') + "12" << 12;
        QTest::newRow("empty") << QByteArray("") << D;
        QTest::newRow("spaces only") << QByteArray("   ") << D;
        QTest::newRow("lone plus") << QByteArray("+") << D;
        QTest::newRow("lone minus") << QByteArray("-") << D;
        QTest::newRow("two signs") << QByteArray("--5") << D;
        QTest::newRow("letters") << QByteArray("abc") << D;
        QTest::newRow("digits then letter") << QByteArray("5a") << D;
        QTest::newRow("decimal point") << QByteArray("5.0") << D;
        QTest::newRow("hex without mark") << QByteArray("FFFFFFFF") << D;
        QTest::newRow("dollar") << QByteArray("$5") << 5;
        // The digits after the mark are hex: $96 is 9 × 16 + 6 = 150, not ninety-six.
        QTest::newRow("dollar 96") << QByteArray("$96") << 150;
        QTest::newRow("0x") << QByteArray("0x5") << 5;
        QTest::newRow("0X mixed case") << QByteArray("0XfF") << 255;
        // A lone x or X is also a hex mark: x1F is 1 × 16 + 15 = 31.
        QTest::newRow("x") << QByteArray("x1F") << 31;
        QTest::newRow("X") << QByteArray("X1f") << 31;
        QTest::newRow("spaces then mark") << QByteArray("  $a") << 10;
        // Hex takes up to 32 bits and reads them as a signed int, so $FFFFFFFF gives -1 and
        // 0x80000000 gives INT_MIN, while the 33-bit $100000000 is no number.
        QTest::newRow("all ones") << QByteArray("$FFFFFFFF") << -1;
        QTest::newRow("sign bit") << QByteArray("0x80000000") << INT_MIN;
        QTest::newRow("33 bits") << QByteArray("$100000000") << D;
        // Leading zeros do not count toward the 32 bits: ten hex digits here still give 255.
        QTest::newRow("hex leading zeros") << QByteArray("$00000000FF") << 255;
        QTest::newRow("lone dollar") << QByteArray("$") << D;
        QTest::newRow("lone 0x") << QByteArray("0x") << D;
        QTest::newRow("lone x") << QByteArray("x") << D;
        // Signs work only for decimal: a sign before a hex mark, or a second mark after the first,
        // makes the whole text no number.
        QTest::newRow("sign before mark") << QByteArray("-0x5") << D;
        QTest::newRow("plus before dollar") << QByteArray("+$5") << D;
        QTest::newRow("two marks") << QByteArray("$0x5") << D;
        QTest::newRow("bad hex digit") << QByteArray("$5G") << D;
        QTest::newRow("hex then space") << QByteArray("$5 ") << D;
        // A mark is 0x only at the very start, so 00x5 is no number.
        QTest::newRow("00x") << QByteArray("00x5") << D;
        // The stored text is a backslash and n, which Value turns into a real line break before
        // Integer sees it, so the trailing break makes it no number.
        QTest::newRow("escaped line break") << QByteArray("5\\n") << D;
    }

    void integers()
    {
        QFETCH(QByteArray, Text);
        QFETCH(int, Expected);
        // Each row becomes a one-line value under [options], so the number is parsed from the
        // unescaped value, not from the raw line.
        const TIniText Ini("[options]\nobtiz=" + Bytes(Text) + "\n");
        // Integer gives an empty result for text that is no number, and value_or turns that into
        // the -999 the table expects.
        QCOMPARE(TIniText::Integer(Ini.Value(Ini.Locate("options", "obtiz"))).value_or(-999), Expected);
    }

    // Files as a person might edit them, with the value Read gives for Name in options, or
    // "<default>" where the entry must not be found.
    void handEditedValues_data()
    {
        QTest::addColumn<QByteArray>("File");
        QTest::addColumn<QByteArray>("Name");
        QTest::addColumn<QByteArray>("Expected");
        // CRLF breaks are stripped from the value, and header and name match in any case:
        // [Options] and Obtiz are found as options and obtiz.
        QTest::newRow("Windows line breaks") << QByteArray("[Options]\r\nObtiz=5\r\n") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("no final line break") << QByteArray("[options]\nobtiz=5") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("spaces after header") << QByteArray("[options] \t\nobtiz=5\n") << QByteArray("obtiz") << QByteArray("5");
        // Blanks around the name are dropped, but the value keeps every byte after the first =,
        // including spaces at both ends.
        QTest::newRow("spaces after equals kept") << QByteArray("[options]\nobtiz= 5 \n") << QByteArray("obtiz") << QByteArray(" 5 ");
        QTest::newRow("space before equals") << QByteArray("[options]\nobtiz =5\n") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("tabs around name") << QByteArray("[options]\n\tobtiz\t=5\n") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("indented lines") << QByteArray("  [options]\n    obtiz=5\n") << QByteArray("obtiz") << QByteArray("5");
        // A UTF-8 byte-order mark is skipped only at the very start of the text; on a later line
        // it keeps the line from being a header, so obtiz then lies in section x.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[options]\nobtiz=5\n") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("mark only at the start") << QByteArray("[x]\n\xEF\xBB\xBF[options]\nobtiz=5\n") << QByteArray("obtiz") << QByteArray("<default>");
        // Blanks and tabs inside the brackets are trimmed from the section name.
        QTest::newRow("spaces inside brackets") << QByteArray("[ options ]\nobtiz=5\n") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("tabs inside brackets") << QByteArray("[\tOPTIONS\t]\r\nobtiz=5\r\n") << QByteArray("obtiz") << QByteArray("5");
        // After the closing bracket only blanks and then a ; or # comment may follow; any other
        // text, as in the next row, keeps the line from being a header, so obtiz stays outside
        // options.
        QTest::newRow("comment after header") << QByteArray("[options] ; mine\nobtiz=5\n") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("hash comment after header") << QByteArray("[options]# [x]\nobtiz=5\n") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("text after header is no comment") << QByteArray("[options] x\nobtiz=5\n") << QByteArray("obtiz") << QByteArray("<default>");
        // Everything at once: the mark, a blank before [, a padded section name, a comment, CRLF
        // and an indented, padded name; the value keeps its leading space but loses the CR.
        QTest::newRow("mark, CRLF, indent and comment")
            << QByteArray("\xEF\xBB\xBF [ options ]\t; the game\r\n\t obtiz = 3\r\n") << QByteArray("obtiz") << QByteArray(" 3");
        // Entries before the first header belong to no section, and a header followed by a blank
        // still switches sections.
        QTest::newRow("before any section") << QByteArray("obtiz=5\n[options]\n") << QByteArray("obtiz") << QByteArray("<default>");
        QTest::newRow("in another section") << QByteArray("[options]\n[other] \nobtiz=5\n") << QByteArray("obtiz") << QByteArray("<default>");
        // A ; or # as the first non-blank character makes the whole line a comment.
        QTest::newRow("commented out") << QByteArray("[options]\n;obtiz=5\n  #obtiz=6\n") << QByteArray("obtiz") << QByteArray("<default>");
        // When two entries have the same name, compared without case, the first wins.
        QTest::newRow("first of two") << QByteArray("[options]\nobtiz=3\nOBTIZ=5\n") << QByteArray("obtiz") << QByteArray("3");
        // A section whose header appears twice, in any case, is one section: lookups search all
        // its parts.
        QTest::newRow("section written twice") << QByteArray("[options]\na=1\n[x]\n[OPTIONS]\nobtiz=5\n") << QByteArray("obtiz") << QByteArray("5");
        // In values, only a backslash followed by another backslash, n, r or 0 is an escape;
        // backslash-t and a lone backslash at the end stay as typed.
        QTest::newRow("unknown escape kept") << QByteArray("[options]\nbestL=C:\\temp\\\n") << QByteArray("bestL") << QByteArray("C:\\temp\\");
        // Those four escapes give a backslash, a line break, a carriage return and a NUL, so the
        // 13 stored bytes after = read as 9.
        QTest::newRow("known escapes") << QByteArray("[options]\nbestL=a\\\\b\\nc\\rd\\0e\n") << QByteArray("bestL") << QByteArray("a\\b\nc\rd\0e", 9);
        // The escapes used in names, a backslash before #, ;, =, [ or a blank, mean nothing in a
        // value and stay as typed.
        QTest::newRow("escapes of names stay as typed")
            << QByteArray("[options]\nbestL=Jan\\#1\\;2\\=3\\[4\\ \n") << QByteArray("bestL") << QByteArray("Jan\\#1\\;2\\=3\\[4\\ ");
        // In a name, backslash-= is a literal = that does not end the name, so the name is best=L,
        // matched as best=l, and the value is everything after the first unescaped =.
        QTest::newRow("escaped name") << QByteArray("[options]\nbest\\=L=x=y\n") << QByteArray("best=l") << QByteArray("x=y");
        // An escaped blank at the end of a name survives the trimming of blanks around it.
        QTest::newRow("escaped blank at a name's end") << QByteArray("[options]\nobtiz\\ =5\n") << QByteArray("obtiz ") << QByteArray("5");
        // The first header names the section options]; because the escaped ; starts no comment, so
        // its obtiz is not in options and the value comes from the later [options].
        QTest::newRow("escaped section name") << QByteArray("[options]\\;]\nobtiz=5\n[options]\nobtiz=4\n") << QByteArray("obtiz") << QByteArray("4");
        // sizeof minus one keeps the NUL inside the line and drops the literal's terminating one;
        // the NUL ends neither the line nor the value.
        static const char NulLine[] = "[options]\nbestL=a\0b\n";
        QTest::newRow("NUL in line") << QByteArray(NulLine, sizeof NulLine - 1) << QByteArray("bestL") << QByteArray("a\0b", 3);
    }

    void handEditedValues()
    {
        QFETCH(QByteArray, File);
        QFETCH(QByteArray, Name);
        QFETCH(QByteArray, Expected);
        // Every row looks up its name in options, and Bytes keeps NULs on both sides of the
        // comparison.
        QCOMPARE(Read(Bytes(File), "options", Bytes(Name)), Bytes(Expected));
    }

    // Each row gives a text before and after BestL=Eva is written into Section: the new line keeps
    // the text's byte-order mark and line-break style and lands next to the section's existing
    // entries.
    void editsKeepTheTextsStyle_data()
    {
        QTest::addColumn<QByteArray>("Before");
        QTest::addColumn<QByteArray>("Section");
        QTest::addColumn<QByteArray>("After");
        const QByteArray Mark("\xEF\xBB\xBF");
        // An empty text, or one holding only the mark, gets the header and the entry with LF
        // breaks and no blank line before them.
        QTest::newRow("empty") << QByteArray() << QByteArray("options") << QByteArray("[options]\nBestL=Eva\n");
        QTest::newRow("mark, new value") << Mark + "[options]\nobtiz=4\n"
                                         << QByteArray("options")
                                         << Mark + "[options]\nobtiz=4\nBestL=Eva\n";
        // A new section goes at the end, after one blank line.
        QTest::newRow("mark, new section") << Mark + "[x]\na=1\n"
                                           << QByteArray("options")
                                           << Mark + "[x]\na=1\n\n[options]\nBestL=Eva\n";
        QTest::newRow("mark only") << Mark << QByteArray("options") << Mark + "[options]\nBestL=Eva\n";
        // A CRLF text gets CRLF breaks, and the new entry goes after the section's last entry,
        // before the next header.
        QTest::newRow("CRLF, new value") << QByteArray("[options]\r\nobtiz=4\r\n[x]\r\n") << QByteArray("options")
                                         << QByteArray("[options]\r\nobtiz=4\r\nBestL=Eva\r\n[x]\r\n");
        QTest::newRow("CRLF, new section") << QByteArray("; mine\r\n") << QByteArray("OPTIONS")
                                           << QByteArray("; mine\r\n\r\n[OPTIONS]\r\nBestL=Eva\r\n");
        // A last line without a break gets one before anything is added.
        QTest::newRow("CRLF, no final break") << QByteArray("[options]\r\nobtiz=4") << QByteArray("options")
                                              << QByteArray("[options]\r\nobtiz=4\r\nBestL=Eva\r\n");
        // A text ending in a lone CR is completed by a single LF, which gives CRLF there; in the
        // LF text two rows on, the same added LF leaves CR LF on that line while the rest uses LF.
        QTest::newRow("CRLF, last line ends in CR") << QByteArray("[a]\r\nk=v\r") << QByteArray("b")
                                                    << QByteArray("[a]\r\nk=v\r\n\r\n[b]\r\nBestL=Eva\r\n");
        QTest::newRow("CRLF, new value after a lone CR") << QByteArray("[options]\r\nobtiz=4\r") << QByteArray("options")
                                                         << QByteArray("[options]\r\nobtiz=4\r\nBestL=Eva\r\n");
        QTest::newRow("LF, last line ends in CR") << QByteArray("[a]\nk=v\r") << QByteArray("options")
                                                  << QByteArray("[a]\nk=v\r\n\n[options]\nBestL=Eva\n");
        // Replacing a value keeps the line's own spelling of the name, bestl, and its CRLF; only
        // new lines use the spelling passed in.
        QTest::newRow("CRLF, value replaced") << QByteArray("[options]\r\nbestl=Jan\r\n") << QByteArray("options")
                                              << QByteArray("[options]\r\nbestl=Eva\r\n");
        // New lines in a text with both kinds of break use LF, and the existing breaks stay as
        // they were.
        QTest::newRow("mixed breaks stay LF") << QByteArray("[options]\r\nobtiz=4\n") << QByteArray("options")
                                              << QByteArray("[options]\r\nobtiz=4\nBestL=Eva\n");
        // A header with padding and a comment still counts as options, and its line is left
        // untouched.
        QTest::newRow("comment after header") << QByteArray("[ Options ] ; mine\nobtiz=4\n") << QByteArray("options")
                                              << QByteArray("[ Options ] ; mine\nobtiz=4\nBestL=Eva\n");
        // When no entry of the name exists anywhere, it goes into the first part of the section;
        // an existing one is replaced where it stands, even in a later part, as the next row
        // shows.
        QTest::newRow("first section of the name") << QByteArray("[options]\na=1\n[x]\n[OPTIONS]\nb=2\n") << QByteArray("options")
                                                   << QByteArray("[options]\na=1\nBestL=Eva\n[x]\n[OPTIONS]\nb=2\n");
        QTest::newRow("value in a later section") << QByteArray("[options]\na=1\n[x]\n[OPTIONS]\nbestl=Jan\n") << QByteArray("options")
                                                  << QByteArray("[options]\na=1\n[x]\n[OPTIONS]\nbestl=Eva\n");
        // The entry goes after the section's last entry, so comments and blank lines that follow
        // it stay below.
        QTest::newRow("after comments and blank lines") << QByteArray("[options]\na=1\n; note\n\n[x]\n") << QByteArray("options")
                                                        << QByteArray("[options]\na=1\nBestL=Eva\n; note\n\n[x]\n");
        // A header that ends the text gets a line break before the entry.
        QTest::newRow("header at the end") << QByteArray("[options]") << QByteArray("options")
                                           << QByteArray("[options]\nBestL=Eva\n");
    }

    void editsKeepTheTextsStyle()
    {
        QFETCH(QByteArray, Before);
        QFETCH(QByteArray, Section);
        QFETCH(QByteArray, After);
        QCOMPARE(Written(Bytes(Before), Bytes(Section), "BestL", "Eva"), Bytes(After));
    }

    // Sections and names that are hard to write, with the exact header line each section gets.
    void awkwardNamesReadBack_data()
    {
        QTest::addColumn<QByteArray>("Section");
        QTest::addColumn<QByteArray>("Name");
        QTest::addColumn<QByteArray>("Header"); // how the section's header is written
        QTest::newRow("plain") << QByteArray("colors") << QByteArray("bg") << QByteArray("[colors]");
        // A ] inside the name is written raw, and so are ; and # when no ] comes before them.
        QTest::newRow("bracket inside") << QByteArray("a]b") << QByteArray("x") << QByteArray("[a]b]");
        QTest::newRow("ends with bracket") << QByteArray("a]") << QByteArray("x") << QByteArray("[a]]");
        QTest::newRow("comment without bracket") << QByteArray("a;b#c") << QByteArray("x") << QByteArray("[a;b#c]");
        // A ; or # directly after a ], or after ] and blanks, would start a comment, so only those
        // get a backslash: in [a];]#; the first ; and the # are escaped and the last ; is not.
        QTest::newRow("bracket, comment") << QByteArray("options];") << QByteArray("BestL") << QByteArray("[options]\\;]");
        QTest::newRow("bracket, blanks, hash") << QByteArray("a] \t# b") << QByteArray("x") << QByteArray("[a] \t\\# b]");
        QTest::newRow("bracket, escaped blank, comment") << QByteArray("a] ") << QByteArray("x") << QByteArray("[a]\\ ]");
        QTest::newRow("brackets and comments") << QByteArray("[a];]#;") << QByteArray("x") << QByteArray("[[a]\\;]\\#;]");
        // Blanks at either end are escaped so trimming cannot remove them; a line break becomes
        // backslash-n and a backslash is doubled, which keeps the header on one line.
        QTest::newRow("blanks at the ends") << QByteArray(" a ") << QByteArray(" b ") << QByteArray("[\\ a\\ ]");
        QTest::newRow("line break") << QByteArray("x]\n[options]\nobtiz=7\n[y") << QByteArray("obtiz")
                                    << QByteArray("[x]\\n[options]\\nobtiz=7\\n[y]");
        QTest::newRow("backslash at the end") << QByteArray("opt\\") << QByteArray("x") << QByteArray("[opt\\\\]");
        // An empty section name gives [].
        QTest::newRow("empty") << QByteArray("") << QByteArray("x") << QByteArray("[]");
        // The remaining rows vary only the name; their section s needs no escape.
        QTest::newRow("name like a section") << QByteArray("s") << QByteArray("[options]") << QByteArray("[s]");
        QTest::newRow("name like a comment") << QByteArray("s") << QByteArray(";obtiz") << QByteArray("[s]");
        QTest::newRow("name with equals") << QByteArray("s") << QByteArray("a=b") << QByteArray("[s]");
        QTest::newRow("name with NUL") << QByteArray("s") << QByteArray("a\0b", 3) << QByteArray("[s]");
    }

    // Written after the game's own section, each reads back and leaves that section alone.
    void awkwardNamesReadBack()
    {
        QFETCH(QByteArray, Section);
        QFETCH(QByteArray, Name);
        QFETCH(QByteArray, Header);
        const std::string Before = "[options]\nobtiz=4\nBestL=Jan\n";
        const std::string After = Written(Before, Bytes(Section), Bytes(Name), "v=;#\\");
        // The text must begin with Before unchanged, then one blank line, then the header and its
        // break, which makes Before.size() + 1 + Header.size() + 1 bytes.
        QCOMPARE(After.substr(0, Before.size() + 1 + Header.size() + 1), Before + "\n" + Bytes(Header) + "\n");
        QCOMPARE(Read(After, Bytes(Section), Bytes(Name)), std::string("v=;#\\"));
        // The two options entries must still read as before the new section was added.
        QCOMPARE(Read(After, "options", "bestL"), std::string("Jan"));
        QCOMPARE(Read(After, "options", "obtiz"), std::string("4"));
        const std::string Again = Written(After, Bytes(Section), Bytes(Name), "w");
        QCOMPARE(Again.size(), After.size() - 5);
        QCOMPARE(Read(Again, Bytes(Section), Bytes(Name)), std::string("w"));
    }

    // Each row writes one entry with one spelling and reads it with another; only case may differ,
    // and a section one letter short, even a prefix of the other, is not found.
    void namesIgnoreCase_data()
    {
        QTest::addColumn<QString>("WriteSection");
        QTest::addColumn<QString>("WriteName");
        QTest::addColumn<QString>("ReadSection");
        QTest::addColumn<QString>("ReadName");
        QTest::addColumn<bool>("Found");
        QTest::newRow("best result") << "options"
                                     << "BestL"
                                     << "options"
                                     << "bestL" << true;
        QTest::newRow("window position") << "OPTIONS"
                                         << "topa"
                                         << "options"
                                         << "TOPA" << true;
        QTest::newRow("mixed") << "oPtIoNs"
                               << "ObTiZ"
                               << "OpTiOnS"
                               << "oBtIz" << true;
        QTest::newRow("other section") << "options"
                                       << "obtiz"
                                       << "option"
                                       << "obtiz" << false;
        QTest::newRow("other name") << "options"
                                    << "BestL"
                                    << "options"
                                    << "bestLi" << false;
    }

    void namesIgnoreCase()
    {
        QFETCH(QString, WriteSection);
        QFETCH(QString, WriteName);
        QFETCH(QString, ReadSection);
        QFETCH(QString, ReadName);
        QFETCH(bool, Found);
        // Each row writes into an empty text, so the entry and its header carry the write
        // spelling.
        const std::string Text = Written("", WriteSection.toStdString(), WriteName.toStdString(), "value");
        QCOMPARE(Read(Text, ReadSection.toStdString(), ReadName.toStdString()),
                 std::string(Found ? "value" : "<default>"));
    }

    // Values that could break a line-based file: INI characters, line breaks and whole INI lines,
    // backslashes and look-alike escapes, NULs, bytes that are not UTF-8, and a text of over 100
    // KB.
    void textsRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("Text");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("spaces at both ends") << QByteArray("  Jan Novák  ");
        QTest::newRow("ampersand") << QByteArray("&");
        QTest::newRow("default name") << QByteArray("Anonymní");
        QTest::newRow("difficulty") << QByteArray("Těžká");
        QTest::newRow("INI characters") << QByteArray("=;#[x]=&");
        QTest::newRow("section and value inside")
            << QByteArray("a\n[options]\nobtiz=5\r\n[OPTIONS]\r\ntopa=1\rb\n");
        QTest::newRow("ends with a line break") << QByteArray("Jan\n");
        QTest::newRow("backslashes") << QByteArray("C:\\temp\\");
        QTest::newRow("escape look-alikes") << QByteArray("\\n\\r\\0\\\\\\");
        QTest::newRow("NUL inside") << QByteArray("a\0b\0", 4);
        QTest::newRow("not UTF-8") << QByteArray("\xff\xfe\x80 \xc3");
        // Pieces holding a backslash, a line break, = and [ repeat, each ending in its counter,
        // until the text reaches 100 KB.
        QByteArray Long;
        for (int I = 0; Long.size() < 100 * 1024; ++I)
            Long += "Těžká\\\n=[" + QByteArray::number(I);
        QTest::newRow("100 KB") << Long;
    }

    // Any text is one value: written among others, it reads back whole, adds no line
    // and no section, and a later value in its place leaves the text as if it never was.
    void textsRoundTrip()
    {
        QFETCH(QByteArray, Text);
        const std::string Value = Text.toStdString();
        // Built from nothing: the header, then obtiz, the text under BestL, and BestLi.
        std::string File = Written("", "options", "obtiz", "4");
        File = Written(File, "options", "BestL", Value);
        File = Written(File, "options", "BestLi", "77");

        QCOMPARE(Shown(Read(File, "options", "bestL")), Shown(Value));
        File = Written(File, "options", "obtiz", "5");
        // OPTIONS matches the existing section, so topa joins it instead of starting a new one.
        File = Written(File, "OPTIONS", "topa", "10");
        QCOMPARE(Shown(Read(File, "options", "bestL")), Shown(Value));
        QCOMPARE(Read(File, "options", "obtiz"), std::string("5"));
        QCOMPARE(Read(File, "options", "bestLi"), std::string("77"));

        // Five line breaks, one for the header and one for each of obtiz, BestL, BestLi and topa,
        // so any breaks inside the value were stored escaped.
        QCOMPARE(int(std::count(File.begin(), File.end(), '\n')), 5);
        // [ is not escaped in values, so the only [ apart from the header's are the value's own.
        QCOMPARE(int(std::count(File.begin(), File.end(), '[')),
                 1 + int(std::count(Value.begin(), Value.end(), '[')));
        // CR and NUL in the value are written as escapes, never raw.
        QVERIFY(File.find('\r') == std::string::npos);
        QVERIFY(File.find('\0') == std::string::npos);

        // Replacing the awkward text in place keeps the file's shape too.
        QCOMPARE(Written(File, "options", "bestL", "Eva"),
                 std::string("[options]\nobtiz=5\nBestL=Eva\nBestLi=77\ntopa=10\n"));
    }

    // Section and name pairs that, written raw, would add lines, headers, comments or entries;
    // each must stay a single entry in its own section.
    void awkwardNamesCannotBreakTheFile_data()
    {
        QTest::addColumn<QByteArray>("Section");
        QTest::addColumn<QByteArray>("Name");
        QTest::newRow("equals sign") << QByteArray("options") << QByteArray("a=b");
        QTest::newRow("starts with equals") << QByteArray("options") << QByteArray("=x");
        QTest::newRow("empty name") << QByteArray("options") << QByteArray("");
        QTest::newRow("looks like a section") << QByteArray("options") << QByteArray("[OPTIONS]");
        QTest::newRow("looks like a comment") << QByteArray("options") << QByteArray(";obtiz");
        QTest::newRow("hash") << QByteArray("options") << QByteArray("#obtiz");
        QTest::newRow("line break and value")
            << QByteArray("options") << QByteArray("x\nobtiz=7\n[other]\ny");
        QTest::newRow("ends with backslash") << QByteArray("options") << QByteArray("x\\");
        QTest::newRow("backslash equals") << QByteArray("options") << QByteArray("x\\=y");
        QTest::newRow("NUL") << QByteArray("options") << QByteArray("a\0b", 3);
        QTest::newRow("spaces") << QByteArray("options") << QByteArray(" obtiz ");
        QTest::newRow("100 KB name") << QByteArray("options") << QByteArray(100 * 1024, 'n');
        QTest::newRow("bracket in section") << QByteArray("a]b") << QByteArray("x");
        QTest::newRow("section ends with bracket") << QByteArray("a]") << QByteArray("x");
        QTest::newRow("section ends with space") << QByteArray("options ") << QByteArray("obtiz");
        QTest::newRow("empty section") << QByteArray("") << QByteArray("x");
        QTest::newRow("section with line break")
            << QByteArray("x]\n[options]\nobtiz=7\n[y") << QByteArray("obtiz");
        QTest::newRow("section ends with backslash") << QByteArray("opt\\") << QByteArray("x");
        QTest::newRow("section with bracket and comment") << QByteArray("options];") << QByteArray("BestL");
        QTest::newRow("section with bracket, blanks and hash") << QByteArray("a] \t# b") << QByteArray("x");
        QTest::newRow("section with brackets and comments") << QByteArray("[a];]#;") << QByteArray("x");
    }

    void awkwardNamesCannotBreakTheFile()
    {
        QFETCH(QByteArray, Section);
        QFETCH(QByteArray, Name);
        const std::string S = Section.toStdString(), N = Name.toStdString();
        // Writes alternate between the awkward entry and options, then BestL is added through
        // another spelling of options, so each write must find what the previous one left.
        std::string File = Written("", "options", "obtiz", "4");
        File = Written(File, S, N, "value");
        File = Written(File, "options", "obtiz", "3");
        File = Written(File, S, N, "again");
        File = Written(File, "OPTIONS", "BestL", "Eva");

        QCOMPARE(Read(File, S, N), std::string("again"));
        QCOMPARE(Read(File, "options", "obtiz"), std::string("3"));
        QCOMPARE(Read(File, "options", "bestL"), std::string("Eva"));
        // The row with a line break in the name must not have created a section other with an
        // entry y.
        QCOMPARE(Read(File, "other", "y"), std::string("<default>"));
        // A name that only begins like the written one is not found.
        QCOMPARE(Read(File, S, N + "x"), std::string("<default>"));
        // In options the file has the header, obtiz, the entry and BestL, which is 4 breaks; any
        // other section adds a blank line and its header, which is 6. "options " with a trailing
        // space counts as another section, so that row expects 6.
        QCOMPARE(int(std::count(File.begin(), File.end(), '\n')), S == "options" ? 4 : 6);
    }

    // Each entry of FileWrittenBefore with the value it must read as; some sections and names are
    // looked up in a different case from the file's.
    void filesWrittenBeforeReadTheSame_data()
    {
        QTest::addColumn<QByteArray>("Section");
        QTest::addColumn<QByteArray>("Name");
        QTest::addColumn<QByteArray>("Value");
        QTest::newRow("difficulty") << QByteArray("options") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("name") << QByteArray("options") << QByteArray("bestL") << QByteArray("Jan Novák");
        QTest::newRow("time") << QByteArray("options") << QByteArray("bestLi") << QByteArray("61");
        QTest::newRow("empty name") << QByteArray("options") << QByteArray("bestS") << QByteArray("");
        QTest::newRow("smallest time") << QByteArray("options") << QByteArray("bestSi") << QByteArray("-2147483648");
        // The stored a\nb\r\\n\0z\0 unescapes to 9 bytes: a, a line break, b, a CR, a backslash,
        // n, a NUL, z and a NUL.
        QTest::newRow("escapes") << QByteArray("options") << QByteArray("bestT") << QByteArray("a\nb\r\\n\0z\0", 9);
        QTest::newRow("leading zeros") << QByteArray("options") << QByteArray("bestTi") << QByteArray("007");
        QTest::newRow("top") << QByteArray("OPTIONS") << QByteArray("topa") << QByteArray("-20");
        QTest::newRow("left") << QByteArray("OPTIONS") << QByteArray("lefta") << QByteArray("300");
        // The name is written with its = escaped, and the value keeps its blanks at both ends.
        QTest::newRow("INI characters") << QByteArray("options") << QByteArray("=;#[x]=&") << QByteArray(" =;#[x]=& ");
        QTest::newRow("name like a section") << QByteArray("options") << QByteArray("[OPTIONS]") << QByteArray("x");
        QTest::newRow("equals in name") << QByteArray("options") << QByteArray("a=b") << QByteArray("c=d");
        // In both the name and the value, a doubled backslash reads as one backslash.
        QTest::newRow("backslashes") << QByteArray("options") << QByteArray("C:\\temp\\") << QByteArray("\\t\\ ");
        // The header [other]x] names the section other]x, and the tabs and blanks around v are
        // kept.
        QTest::newRow("bracket in section") << QByteArray("other]x") << QByteArray("k") << QByteArray("\t v \t");
        // The escaped # at the start of the name keeps the line from being a comment, and the ; in
        // the value starts no comment.
        QTest::newRow("name like a comment") << QByteArray("colors") << QByteArray("#bg") << QByteArray("; not a comment");
    }

    // What the store wrote before reads as it did, and writing it again changes no byte.
    void filesWrittenBeforeReadTheSame()
    {
        QFETCH(QByteArray, Section);
        QFETCH(QByteArray, Name);
        QFETCH(QByteArray, Value);
        const std::string Before(FileWrittenBefore, sizeof FileWrittenBefore - 1);
        // Reading must give the listed value, and writing that same value back must reproduce the
        // file byte for byte.
        QCOMPARE(Read(Before, Section.toStdString(), Name.toStdString()), Value.toStdString());
        QCOMPARE(Written(Before, Section.toStdString(), Name.toStdString(), Value.toStdString()), Before);
    }

    // Each row gives a value and the exact bytes stored for it: only backslash, line break,
    // carriage return and NUL are escaped, while =, ;, #, [, blanks at the ends and non-UTF-8
    // bytes stay raw.
    void valuesRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("Value");
        QTest::addColumn<QByteArray>("Stored");
        QTest::newRow("plain") << QByteArray("Jan Novák") << QByteArray("Jan Novák");
        QTest::newRow("INI characters stay") << QByteArray("=;#[x]=&") << QByteArray("=;#[x]=&");
        QTest::newRow("line breaks and NUL") << QByteArray("a\nb\r\0c", 6) << QByteArray("a\\nb\\r\\0c");
        QTest::newRow("backslashes") << QByteArray("C:\\temp\\") << QByteArray("C:\\\\temp\\\\");
        // A value that already looks like escapes, \n\#, has its backslashes doubled so it cannot
        // read back as a line break.
        QTest::newRow("escape look-alikes") << QByteArray("\\n\\#") << QByteArray("\\\\n\\\\#");
        QTest::newRow("blanks at the ends") << QByteArray(" \tx\t ") << QByteArray(" \tx\t ");
        QTest::newRow("not UTF-8") << QByteArray("\xff\xfe\x80") << QByteArray("\xff\xfe\x80");
    }

    void valuesRoundTrip()
    {
        QFETCH(QByteArray, Value);
        QFETCH(QByteArray, Stored);
        // Escaped and Unescaped must be exact inverses on each row, and a written file must hold
        // the stored form exactly.
        QCOMPARE(TIniText::Escaped(Bytes(Value)), Bytes(Stored));
        QCOMPARE(TIniText::Unescaped(Bytes(Stored)), Bytes(Value));
        const std::string Text = Written("", "options", "BestL", Bytes(Value));
        QCOMPARE(Text, "[options]\nBestL=" + Bytes(Stored) + "\n");
        QCOMPARE(Read(Text, "options", "bestl"), Bytes(Value));
    }

    // Comments, unknown lines and broken headers survive every edit byte for byte.
    void foreignLinesSurvive()
    {
        // Hand-written text: comments, a stray line and an entry before any section, CRLF on some
        // lines, another program's section, a value with a comment-like tail, a header with no
        // closing bracket, a padded header and no final break.
        std::string Text = "; zorvak settings\r\n"
                           "# edited by hand\n"
                           "stray line\n"
                           "obtiz=1\n"
                           "\n"
                           "[Other Program]\n"
                           "key=value ; not a comment\n"
                           "[OPTIONS]\n"
                           "topa=10\n"
                           "; where the window goes\n"
                           "lefta=20\r\n"
                           "[broken\n"
                           "\n"
                           "# colours follow\n"
                           "[colors]   \n"
                           "bg=#fff";
        // Edits in order: a replaced value, two new entries in OPTIONS through other spellings,
        // one entry added in colors, and a whole new section.
        Text = Written(Text, "options", "lefta", "25");
        Text = Written(Text, "Options", "obtiz", "5");
        Text = Written(Text, "options", "BestL", "Jan");
        Text = Written(Text, "Colors", "fg", "#000");
        Text = Written(Text, "new", "a", "b");
        // lefta keeps its CRLF, the new entries follow it with LF before the [broken line, bg
        // gains its missing break before fg, and [new] comes last after a blank line; the obtiz
        // before any section stays 1.
        QCOMPARE(Text, std::string("; zorvak settings\r\n"
                                   "# edited by hand\n"
                                   "stray line\n"
                                   "obtiz=1\n"
                                   "\n"
                                   "[Other Program]\n"
                                   "key=value ; not a comment\n"
                                   "[OPTIONS]\n"
                                   "topa=10\n"
                                   "; where the window goes\n"
                                   "lefta=25\r\n"
                                   "obtiz=5\n"
                                   "BestL=Jan\n"
                                   "[broken\n"
                                   "\n"
                                   "# colours follow\n"
                                   "[colors]   \n"
                                   "bg=#fff\n"
                                   "fg=#000\n"
                                   "\n"
                                   "[new]\n"
                                   "a=b\n"));
    }
};

// No QApplication is created; TIniText works only on strings here.
QTEST_APPLESS_MAIN(TIniTextTest)
#include "IniTextTest.moc"
