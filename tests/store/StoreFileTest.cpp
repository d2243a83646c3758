/*
 * Qt data-driven tests for the store's file layer. Each _data slot supplies rows that QFETCH hands
 * to the slot of the same name. One slot checks when a TFileIdentity counts as settled, given its
 * modification and change times and the moment of a look. The other builds files, folders and
 * pipes in a temporary folder. It then requires both look modes of TStoreFile to report the same
 * status, and Read to agree with it.
 */
#include "store/StoreFile.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

class TStoreFileTest : public QObject {
    Q_OBJECT

private slots:
    void identitySettlesAfterTheTick_data()
    {
        // Both times share the whole second 1700000000. Zero nanoseconds stands for a clock with
        // whole-second resolution.
        QTest::addColumn<long>("ModifiedNs"); // within its second
        QTest::addColumn<long>("ChangedNs");
        QTest::addColumn<qint64>("AgeMs"); // from the modification to the look
        QTest::addColumn<bool>("Settled");
        QTest::newRow("fine times, just now") << 123456789L << 123456789L << qint64(0) << false;
        QTest::newRow("fine times, 20 ms") << 123456789L << 123456789L << qint64(20) << false;
        // With fine times, 30 ms after the modification is settled and 20 ms is not. A look before
        // the modification never is.
        QTest::newRow("fine times, 30 ms") << 123456789L << 123456789L << qint64(30) << true;
        QTest::newRow("fine times, an hour") << 123456789L << 123456789L << qint64(3600000) << true;
        QTest::newRow("fine times, in the future") << 123456789L << 123456789L << qint64(-3600000) << false;
        QTest::newRow("whole seconds, 1 s") << 0L << 0L << qint64(1000) << false;
        QTest::newRow("whole seconds, 2 s") << 0L << 0L << qint64(2000) << false;
        // With whole-second times, even 2 s is not enough and 2.2 s is. A fine change time, as in
        // the last row, settles at 30 ms.
        QTest::newRow("whole seconds, 2.2 s") << 0L << 0L << qint64(2200) << true;
        QTest::newRow("whole-second modification, fine change") << 0L << 5000000L << qint64(30) << true;
    }

    void identitySettlesAfterTheTick()
    {
        QFETCH(long, ModifiedNs);
        QFETCH(long, ChangedNs);
        QFETCH(qint64, AgeMs);
        QFETCH(bool, Settled);
        TFileIdentity Identity;
        Identity.Modified = {1700000000, ModifiedNs};
        Identity.Changed = {1700000000, ChangedNs};
        // The look in nanoseconds. For example, 123456789 ns plus 30 ms gives second 1700000000,
        // nanosecond 153456789. With -3600000 ms it gives second 1699996400, the same nanoseconds.
        const qint64 Look = qint64(1700000000) * 1000000000 + ModifiedNs + AgeMs * 1000000;
        QCOMPARE(Identity.Settled({time_t(Look / 1000000000), long(Look % 1000000000)}), Settled);
    }

    void looks_data()
    {
        QTest::addColumn<QString>("What");
        QTest::addColumn<int>("Status");
        // Paths are relative to a fresh temporary folder. A path below a regular file counts as
        // missing, but folders, pipes and files over MaxSize are unreadable.
        QTest::newRow("missing") << "missing" << int(TStoreFile::TStatus::Missing);
        QTest::newRow("in a missing folder") << "missing/zorvak.ini" << int(TStoreFile::TStatus::Missing);
        QTest::newRow("below a file") << "file/zorvak.ini" << int(TStoreFile::TStatus::Missing);
        QTest::newRow("folder") << "folder" << int(TStoreFile::TStatus::Unreadable);
        QTest::newRow("pipe") << "pipe" << int(TStoreFile::TStatus::Unreadable);
        QTest::newRow("one byte over the cap") << "over" << int(TStoreFile::TStatus::Unreadable);
        QTest::newRow("at the cap") << "at" << int(TStoreFile::TStatus::Found);
        QTest::newRow("empty") << "empty" << int(TStoreFile::TStatus::Found);
    }

    // A look by stat and one by opening agree, and so does the read that follows.
    void looks()
    {
        QFETCH(QString, What);
        QFETCH(int, Status);
        QTemporaryDir Temp;
        const QString Path = Temp.path() + "/" + What;
        const QByteArray Name = Path.toLocal8Bit();
        // The regular file that the "below a file" row puts a path under.
        std::ofstream(Temp.path().toStdString() + "/file") << "x";
        if (What == "folder")
            QVERIFY(QDir().mkdir(Path));
        if (What == "pipe")
            QVERIFY(::mkfifo(Name.constData(), 0600) == 0);
        if (What == "over" || What == "at" || What == "empty") {
            std::ofstream(Name.constData()) << "[options]\n";
            // MaxSize plus one for "over", exactly MaxSize for "at", and 0 for "empty". For
            // example, "over" adds true, that is 1.
            const off_t Size = What == "empty" ? 0 : off_t(TStoreFile::MaxSize) + (What == "over");
            QVERIFY(::truncate(Name.constData(), Size) == 0);
        }
        const std::string FilePath = Path.toStdString();
        for (const auto Look : {TStoreFile::TLook::ByStat, TStoreFile::TLook::ByOpening}) {
            TStoreFile File(FilePath, Look);
            QCOMPARE(int(File.Status()), Status);
            // Data starts non-empty, so a failed read must leave it empty and a found file must
            // fill it to exactly its identity's size.
            std::string Data = "old";
            bool Unchanged = false;
            QCOMPARE(File.Read(Data, Unchanged), Status == int(TStoreFile::TStatus::Found));
            QCOMPARE(int(File.Status()), Status);
            QCOMPARE(Unchanged, File.Status() == TStoreFile::TStatus::Found);
            QCOMPARE(qint64(Data.size()), File.Status() == TStoreFile::TStatus::Found ? qint64(File.Identity().Size) : 0);
        }
    }
};

// Runs the slots without creating a Qt application object.
QTEST_APPLESS_MAIN(TStoreFileTest)
#include "StoreFileTest.moc"
