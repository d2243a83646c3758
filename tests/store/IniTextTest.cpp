#include "store/IniText.h"

#include <QtTest>

#include <climits>

namespace {

std::string Bytes(const QByteArray& Text) { return Text.toStdString(); }

// The value as a fresh read of Text finds it, or "<default>".
std::string Read(const std::string& Text, const std::string& Section, const std::string& Name)
{
    const TIniText Ini(Text);
    const TIniText::TLocation Where = Ini.Locate(Section, Name);
    return Where.ValueFound ? Ini.Value(Where) : "<default>";
}

std::string Written(const std::string& Text, const std::string& Section, const std::string& Name,
                    const std::string& Value)
{
    const TIniText Ini(Text);
    return Ini.WithValue(Ini.Locate(Section, Name), Section, Name, Value);
}

} // namespace

class TIniTextTest : public QObject {
    Q_OBJECT

private slots:
    void integers_data()
    {
        QTest::addColumn<QByteArray>("Text");
        QTest::addColumn<int>("Expected"); // -999: no number
        const int D = -999;
        QTest::newRow("plain") << QByteArray("5") << 5;
        QTest::newRow("leading spaces") << QByteArray("   5") << 5;
        QTest::newRow("trailing space") << QByteArray("5 ") << D;
        QTest::newRow("leading tab") << QByteArray("\t5") << D;
        QTest::newRow("trailing tab") << QByteArray("5\t") << D;
        QTest::newRow("space inside") << QByteArray("1 2") << D;
        QTest::newRow("negative") << QByteArray("-20") << -20;
        QTest::newRow("plus") << QByteArray("+5") << 5;
        QTest::newRow("spaces then sign") << QByteArray("  -7") << -7;
        QTest::newRow("space after sign") << QByteArray("- 7") << D;
        QTest::newRow("leading zeros") << QByteArray("007") << 7;
        QTest::newRow("zero") << QByteArray("0") << 0;
        QTest::newRow("minus zero") << QByteArray("-0") << 0;
        QTest::newRow("largest") << QByteArray("2147483647") << INT_MAX;
        QTest::newRow("one too large") << QByteArray("2147483648") << D;
        QTest::newRow("smallest") << QByteArray("-2147483648") << INT_MIN;
        QTest::newRow("one too small") << QByteArray("-2147483649") << D;
        QTest::newRow("huge") << QByteArray("99999999999999999999999") << D;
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
        QTest::newRow("dollar 96") << QByteArray("$96") << 150;
        QTest::newRow("0x") << QByteArray("0x5") << 5;
        QTest::newRow("0X mixed case") << QByteArray("0XfF") << 255;
        QTest::newRow("x") << QByteArray("x1F") << 31;
        QTest::newRow("X") << QByteArray("X1f") << 31;
        QTest::newRow("spaces then mark") << QByteArray("  $a") << 10;
        QTest::newRow("all ones") << QByteArray("$FFFFFFFF") << -1;
        QTest::newRow("sign bit") << QByteArray("0x80000000") << INT_MIN;
        QTest::newRow("33 bits") << QByteArray("$100000000") << D;
        QTest::newRow("hex leading zeros") << QByteArray("$00000000FF") << 255;
        QTest::newRow("lone dollar") << QByteArray("$") << D;
        QTest::newRow("lone 0x") << QByteArray("0x") << D;
        QTest::newRow("lone x") << QByteArray("x") << D;
        QTest::newRow("sign before mark") << QByteArray("-0x5") << D;
        QTest::newRow("plus before dollar") << QByteArray("+$5") << D;
        QTest::newRow("two marks") << QByteArray("$0x5") << D;
        QTest::newRow("bad hex digit") << QByteArray("$5G") << D;
        QTest::newRow("hex then space") << QByteArray("$5 ") << D;
        QTest::newRow("00x") << QByteArray("00x5") << D;
        QTest::newRow("escaped line break") << QByteArray("5\\n") << D;
    }

    void integers()
    {
        QFETCH(QByteArray, Text);
        QFETCH(int, Expected);
        const TIniText Ini("[options]\nobtiz=" + Bytes(Text) + "\n");
        QCOMPARE(TIniText::Integer(Ini.Value(Ini.Locate("options", "obtiz"))).value_or(-999), Expected);
    }

    void handEditedValues_data()
    {
        QTest::addColumn<QByteArray>("File");
        QTest::addColumn<QByteArray>("Name");
        QTest::addColumn<QByteArray>("Expected");
        QTest::newRow("Windows line breaks") << QByteArray("[Options]\r\nObtiz=5\r\n") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("no final line break") << QByteArray("[options]\nobtiz=5") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("spaces after header") << QByteArray("[options] \t\nobtiz=5\n") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("spaces after equals kept") << QByteArray("[options]\nobtiz= 5 \n") << QByteArray("obtiz") << QByteArray(" 5 ");
        QTest::newRow("space before equals") << QByteArray("[options]\nobtiz =5\n") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("tabs around name") << QByteArray("[options]\n\tobtiz\t=5\n") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("indented lines") << QByteArray("  [options]\n    obtiz=5\n") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[options]\nobtiz=5\n") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("mark only at the start") << QByteArray("[x]\n\xEF\xBB\xBF[options]\nobtiz=5\n") << QByteArray("obtiz") << QByteArray("<default>");
        QTest::newRow("spaces inside brackets") << QByteArray("[ options ]\nobtiz=5\n") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("tabs inside brackets") << QByteArray("[\tOPTIONS\t]\r\nobtiz=5\r\n") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("comment after header") << QByteArray("[options] ; mine\nobtiz=5\n") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("hash comment after header") << QByteArray("[options]# [x]\nobtiz=5\n") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("text after header is no comment") << QByteArray("[options] x\nobtiz=5\n") << QByteArray("obtiz") << QByteArray("<default>");
        QTest::newRow("mark, CRLF, indent and comment")
            << QByteArray("\xEF\xBB\xBF [ options ]\t; the game\r\n\t obtiz = 3\r\n") << QByteArray("obtiz") << QByteArray(" 3");
        QTest::newRow("before any section") << QByteArray("obtiz=5\n[options]\n") << QByteArray("obtiz") << QByteArray("<default>");
        QTest::newRow("in another section") << QByteArray("[options]\n[other] \nobtiz=5\n") << QByteArray("obtiz") << QByteArray("<default>");
        QTest::newRow("commented out") << QByteArray("[options]\n;obtiz=5\n  #obtiz=6\n") << QByteArray("obtiz") << QByteArray("<default>");
        QTest::newRow("first of two") << QByteArray("[options]\nobtiz=3\nOBTIZ=5\n") << QByteArray("obtiz") << QByteArray("3");
        QTest::newRow("section written twice") << QByteArray("[options]\na=1\n[x]\n[OPTIONS]\nobtiz=5\n") << QByteArray("obtiz") << QByteArray("5");
        QTest::newRow("unknown escape kept") << QByteArray("[options]\nbestL=C:\\temp\\\n") << QByteArray("bestL") << QByteArray("C:\\temp\\");
        QTest::newRow("known escapes") << QByteArray("[options]\nbestL=a\\\\b\\nc\\rd\\0e\n") << QByteArray("bestL") << QByteArray("a\\b\nc\rd\0e", 9);
        QTest::newRow("escapes of names stay as typed")
            << QByteArray("[options]\nbestL=Jan\\#1\\;2\\=3\\[4\\ \n") << QByteArray("bestL") << QByteArray("Jan\\#1\\;2\\=3\\[4\\ ");
        QTest::newRow("escaped name") << QByteArray("[options]\nbest\\=L=x=y\n") << QByteArray("best=l") << QByteArray("x=y");
        QTest::newRow("escaped blank at a name's end") << QByteArray("[options]\nobtiz\\ =5\n") << QByteArray("obtiz ") << QByteArray("5");
        QTest::newRow("escaped section name") << QByteArray("[options]\\;]\nobtiz=5\n[options]\nobtiz=4\n") << QByteArray("obtiz") << QByteArray("4");
        static const char NulLine[] = "[options]\nbestL=a\0b\n";
        QTest::newRow("NUL in line") << QByteArray(NulLine, sizeof NulLine - 1) << QByteArray("bestL") << QByteArray("a\0b", 3);
    }

    void handEditedValues()
    {
        QFETCH(QByteArray, File);
        QFETCH(QByteArray, Name);
        QFETCH(QByteArray, Expected);
        QCOMPARE(Read(Bytes(File), "options", Bytes(Name)), Bytes(Expected));
    }

    void editsKeepTheTextsStyle_data()
    {
        QTest::addColumn<QByteArray>("Before");
        QTest::addColumn<QByteArray>("Section");
        QTest::addColumn<QByteArray>("After");
        const QByteArray Mark("\xEF\xBB\xBF");
        QTest::newRow("empty") << QByteArray() << QByteArray("options") << QByteArray("[options]\nBestL=Eva\n");
        QTest::newRow("mark, new value") << Mark + "[options]\nobtiz=4\n"
                                         << QByteArray("options")
                                         << Mark + "[options]\nobtiz=4\nBestL=Eva\n";
        QTest::newRow("mark, new section") << Mark + "[x]\na=1\n"
                                           << QByteArray("options")
                                           << Mark + "[x]\na=1\n\n[options]\nBestL=Eva\n";
        QTest::newRow("mark only") << Mark << QByteArray("options") << Mark + "[options]\nBestL=Eva\n";
        QTest::newRow("CRLF, new value") << QByteArray("[options]\r\nobtiz=4\r\n[x]\r\n") << QByteArray("options")
                                         << QByteArray("[options]\r\nobtiz=4\r\nBestL=Eva\r\n[x]\r\n");
        QTest::newRow("CRLF, new section") << QByteArray("; mine\r\n") << QByteArray("OPTIONS")
                                           << QByteArray("; mine\r\n\r\n[OPTIONS]\r\nBestL=Eva\r\n");
        QTest::newRow("CRLF, no final break") << QByteArray("[options]\r\nobtiz=4") << QByteArray("options")
                                              << QByteArray("[options]\r\nobtiz=4\r\nBestL=Eva\r\n");
        QTest::newRow("CRLF, last line ends in CR") << QByteArray("[a]\r\nk=v\r") << QByteArray("b")
                                                    << QByteArray("[a]\r\nk=v\r\n\r\n[b]\r\nBestL=Eva\r\n");
        QTest::newRow("CRLF, new value after a lone CR") << QByteArray("[options]\r\nobtiz=4\r") << QByteArray("options")
                                                         << QByteArray("[options]\r\nobtiz=4\r\nBestL=Eva\r\n");
        QTest::newRow("LF, last line ends in CR") << QByteArray("[a]\nk=v\r") << QByteArray("options")
                                                  << QByteArray("[a]\nk=v\r\n\n[options]\nBestL=Eva\n");
        QTest::newRow("CRLF, value replaced") << QByteArray("[options]\r\nbestl=Jan\r\n") << QByteArray("options")
                                              << QByteArray("[options]\r\nbestl=Eva\r\n");
        QTest::newRow("mixed breaks stay LF") << QByteArray("[options]\r\nobtiz=4\n") << QByteArray("options")
                                              << QByteArray("[options]\r\nobtiz=4\nBestL=Eva\n");
        QTest::newRow("comment after header") << QByteArray("[ Options ] ; mine\nobtiz=4\n") << QByteArray("options")
                                              << QByteArray("[ Options ] ; mine\nobtiz=4\nBestL=Eva\n");
        QTest::newRow("first section of the name") << QByteArray("[options]\na=1\n[x]\n[OPTIONS]\nb=2\n") << QByteArray("options")
                                                   << QByteArray("[options]\na=1\nBestL=Eva\n[x]\n[OPTIONS]\nb=2\n");
        QTest::newRow("value in a later section") << QByteArray("[options]\na=1\n[x]\n[OPTIONS]\nbestl=Jan\n") << QByteArray("options")
                                                  << QByteArray("[options]\na=1\n[x]\n[OPTIONS]\nbestl=Eva\n");
        QTest::newRow("after comments and blank lines") << QByteArray("[options]\na=1\n; note\n\n[x]\n") << QByteArray("options")
                                                        << QByteArray("[options]\na=1\nBestL=Eva\n; note\n\n[x]\n");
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

    void awkwardNamesReadBack_data()
    {
        QTest::addColumn<QByteArray>("Section");
        QTest::addColumn<QByteArray>("Name");
        QTest::addColumn<QByteArray>("Header"); // how the section's header is written
        QTest::newRow("plain") << QByteArray("colors") << QByteArray("bg") << QByteArray("[colors]");
        QTest::newRow("bracket inside") << QByteArray("a]b") << QByteArray("x") << QByteArray("[a]b]");
        QTest::newRow("ends with bracket") << QByteArray("a]") << QByteArray("x") << QByteArray("[a]]");
        QTest::newRow("comment without bracket") << QByteArray("a;b#c") << QByteArray("x") << QByteArray("[a;b#c]");
        QTest::newRow("bracket, comment") << QByteArray("options];") << QByteArray("BestL") << QByteArray("[options]\\;]");
        QTest::newRow("bracket, blanks, hash") << QByteArray("a] \t# b") << QByteArray("x") << QByteArray("[a] \t\\# b]");
        QTest::newRow("bracket, escaped blank, comment") << QByteArray("a] ") << QByteArray("x") << QByteArray("[a]\\ ]");
        QTest::newRow("brackets and comments") << QByteArray("[a];]#;") << QByteArray("x") << QByteArray("[[a]\\;]\\#;]");
        QTest::newRow("blanks at the ends") << QByteArray(" a ") << QByteArray(" b ") << QByteArray("[\\ a\\ ]");
        QTest::newRow("line break") << QByteArray("x]\n[options]\nobtiz=7\n[y") << QByteArray("obtiz")
                                    << QByteArray("[x]\\n[options]\\nobtiz=7\\n[y]");
        QTest::newRow("backslash at the end") << QByteArray("opt\\") << QByteArray("x") << QByteArray("[opt\\\\]");
        QTest::newRow("empty") << QByteArray("") << QByteArray("x") << QByteArray("[]");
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
        QCOMPARE(After.substr(0, Before.size() + 1 + Header.size() + 1), Before + "\n" + Bytes(Header) + "\n");
        QCOMPARE(Read(After, Bytes(Section), Bytes(Name)), std::string("v=;#\\"));
        QCOMPARE(Read(After, "options", "bestL"), std::string("Jan"));
        QCOMPARE(Read(After, "options", "obtiz"), std::string("4"));
        const std::string Again = Written(After, Bytes(Section), Bytes(Name), "w");
        QCOMPARE(Again.size(), After.size() - 5);
        QCOMPARE(Read(Again, Bytes(Section), Bytes(Name)), std::string("w"));
    }

    void valuesRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("Value");
        QTest::addColumn<QByteArray>("Stored");
        QTest::newRow("plain") << QByteArray("Jan Novák") << QByteArray("Jan Novák");
        QTest::newRow("INI characters stay") << QByteArray("=;#[x]=&") << QByteArray("=;#[x]=&");
        QTest::newRow("line breaks and NUL") << QByteArray("a\nb\r\0c", 6) << QByteArray("a\\nb\\r\\0c");
        QTest::newRow("backslashes") << QByteArray("C:\\temp\\") << QByteArray("C:\\\\temp\\\\");
        QTest::newRow("escape look-alikes") << QByteArray("\\n\\#") << QByteArray("\\\\n\\\\#");
        QTest::newRow("blanks at the ends") << QByteArray(" \tx\t ") << QByteArray(" \tx\t ");
        QTest::newRow("not UTF-8") << QByteArray("\xff\xfe\x80") << QByteArray("\xff\xfe\x80");
    }

    void valuesRoundTrip()
    {
        QFETCH(QByteArray, Value);
        QFETCH(QByteArray, Stored);
        QCOMPARE(TIniText::Escaped(Bytes(Value)), Bytes(Stored));
        QCOMPARE(TIniText::Unescaped(Bytes(Stored)), Bytes(Value));
        const std::string Text = Written("", "options", "BestL", Bytes(Value));
        QCOMPARE(Text, "[options]\nBestL=" + Bytes(Stored) + "\n");
        QCOMPARE(Read(Text, "options", "bestl"), Bytes(Value));
    }

    // Comments, unknown lines and broken headers survive every edit byte for byte.
    void foreignLinesSurvive()
    {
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
        Text = Written(Text, "options", "lefta", "25");
        Text = Written(Text, "Options", "obtiz", "5");
        Text = Written(Text, "options", "BestL", "Jan");
        Text = Written(Text, "Colors", "fg", "#000");
        Text = Written(Text, "new", "a", "b");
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

QTEST_APPLESS_MAIN(TIniTextTest)
#include "IniTextTest.moc"
