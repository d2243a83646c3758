// Qt's own texts in Czech whatever the locale: the edit box's menu, the names of keys in its
// shortcuts, the standard buttons. Qt reads the locale once, when the program starts, so each
// locale runs in a program of its own: this one, started again with "--texts".

#include "controls/Edit.h"
#include "services/QtTranslation.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

// What Qt itself shows, one text a line: the edit box's menu, a shortcut, two standard buttons.
QStringList QtTexts()
{
    TEdit Edit(nullptr);
    Edit.setText(QStringLiteral("Anonymní"));
    Edit.selectAll();
    const std::unique_ptr<QMenu> Menu(Edit.createStandardContextMenu());
    QStringList Texts;
    for (const QAction* Action : Menu->actions())
        if (!Action->isSeparator())
            Texts << Action->text();
    Texts << QKeySequence(Qt::CTRL | Qt::Key_Space).toString(QKeySequence::NativeText)
          << QKeySequence(Qt::Key_Left).toString(QKeySequence::NativeText);
    QDialogButtonBox Buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Close);
    Texts << Buttons.button(QDialogButtonBox::Cancel)->text() << Buttons.button(QDialogButtonBox::Close)->text();
    return Texts;
}

} // namespace

class TQtTranslationTest : public QObject {
    Q_OBJECT
private slots:
    void czechWhateverTheLocale_data();
    void czechWhateverTheLocale();
};

void TQtTranslationTest::czechWhateverTheLocale_data()
{
    QTest::addColumn<QString>("Lang");
    QTest::newRow("C") << "C";
    QTest::newRow("English") << "en_US.UTF-8";
    QTest::newRow("German") << "de_DE.UTF-8";
    QTest::newRow("Czech") << "cs_CZ.UTF-8";
}

void TQtTranslationTest::czechWhateverTheLocale()
{
    QFETCH(QString, Lang);
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    for (const char* Name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        Environment.remove(QLatin1String(Name));
    Environment.insert(QStringLiteral("LANG"), Lang);
    QProcess Run;
    Run.setProcessEnvironment(Environment);
    Run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--texts")});
    QVERIFY(Run.waitForFinished(20000));
    QCOMPARE(Run.exitCode(), 0);
    const QStringList Texts = QString::fromUtf8(Run.readAllStandardOutput()).split(QLatin1Char('\n'));
    const QStringList Czech = {
        QString::fromUtf8("&Zpět\tCtrl+Z"),
        QString::fromUtf8("&Znovu\tCtrl+Y"),
        QString::fromUtf8("&Vyjmout\tCtrl+X"),
        QString::fromUtf8("&Kopírovat\tCtrl+C"),
        QString::fromUtf8("&Vložit\tCtrl+V"),
        QString::fromUtf8("Smazat"),
        QString::fromUtf8("Vybrat vše\tCtrl+A"),
        QString::fromUtf8("Ctrl+Mezerník"),
        QString::fromUtf8("Vlevo"),
        QString::fromUtf8("Zrušit"),
        QString::fromUtf8("Zavřít"),
    };
    QCOMPARE(Texts, Czech);
}

int main(int argc, char* argv[])
{
    QApplication Application(argc, argv);
    if (argc == 2 && QByteArray(argv[1]) == "--texts") {
        if (!InstallQtTranslation())
            return 1;
        std::fputs(QtTexts().join(QLatin1Char('\n')).toUtf8().constData(), stdout);
        return 0;
    }
    TQtTranslationTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "QtTranslationTest.moc"
