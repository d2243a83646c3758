#include <QImage>
#include <QTest>

// The themed icons must be the game's icon enlarged by whole factors, every
// source pixel a solid square block, centred on transparency where the size is
// no whole multiple; any smoothing, shift or lost pixel shows up here.
class TIconsTest : public QObject {
    Q_OBJECT

private:
    static QString SourceIcon()
    {
        return qEnvironmentVariable("ZORVAK_SOURCE_DIR") + QStringLiteral("/art/pictures/icon.png");
    }

    // The picture installed as the themed icon of that size, as the install rules name it.
    static QString InstalledPicture(int Size)
    {
        for (const QString& Entry : QStringLiteral(ZORVAK_ICON_PICTURES).split(QLatin1Char('|')))
            if (Entry.section(QLatin1Char('='), 0, 0).toInt() == Size)
                return Entry.section(QLatin1Char('='), 1);
        return {};
    }

private slots:
    void ThemedIconIsSourceInBlocks_data()
    {
        QTest::addColumn<int>("Size");
        QTest::addColumn<int>("Factor");
        QTest::addColumn<int>("Offset");
        QTest::newRow("32: as drawn") << 32 << 1 << 0;
        QTest::newRow("48: as drawn, centred") << 48 << 1 << 8;
        QTest::newRow("64: doubled") << 64 << 2 << 0;
        QTest::newRow("128: four times") << 128 << 4 << 0;
    }

    void ThemedIconIsSourceInBlocks()
    {
        QFETCH(int, Size);
        QFETCH(int, Factor);
        QFETCH(int, Offset);

        const QImage Source = QImage(SourceIcon()).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(Source.size(), QSize(32, 32));
        const QString Path = InstalledPicture(Size);
        QVERIFY2(!Path.isEmpty(), "no themed icon of that size is installed");
        const QImage Icon = QImage(Path).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!Icon.isNull(), qPrintable(Path));
        QCOMPARE(Icon.size(), QSize(Size, Size));

        const int End = Offset + Factor * Source.width();
        for (int Y = 0; Y < Size; ++Y)
            for (int X = 0; X < Size; ++X) {
                const QRgb Actual = Icon.pixel(X, Y);
                if (X < Offset || X >= End || Y < Offset || Y >= End) {
                    if (qAlpha(Actual) != 0)
                        QFAIL(qPrintable(QStringLiteral("pixel (%1,%2) around the icon is not transparent").arg(X).arg(Y)));
                    continue;
                }
                const QRgb Expected = Source.pixel((X - Offset) / Factor, (Y - Offset) / Factor);
                if (Actual != Expected)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1,%2) is #%3, expected #%4")
                                         .arg(X)
                                         .arg(Y)
                                         .arg(Actual, 8, 16, QLatin1Char('0'))
                                         .arg(Expected, 8, 16, QLatin1Char('0'))));
            }
    }
};

QTEST_APPLESS_MAIN(TIconsTest)
#include "IconsTest.moc"
