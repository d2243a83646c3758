#include "controls/QtTranslation.h"

#include <QCoreApplication>
#include <QTranslator>

bool InstallQtTranslation()
{
    // Built in uncompressed, so Qt reads it where it lies, without a copy.
    auto* Translator = new QTranslator(QCoreApplication::instance());
    if (!Translator->load(QStringLiteral(":/translations/qtbase_cs.qm"))) {
        delete Translator;
        return false;
    }
    return QCoreApplication::installTranslator(Translator);
}
