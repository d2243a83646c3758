/*
 * Shows an error message, with its full stop, in a modal box, or hands the text to a set hook.
 */
#include "services/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

QString ErrorBoxText(const QString& Message)
{
    // '!' and ')' sort before '.': "Done!" stays as it is, while "Failed" gains a stop.
    if (!Message.isEmpty() && Message.back() > QLatin1Char('.'))
        return Message + QLatin1Char('.');
    return Message;
}

void ShowErrorBox(const QString& Message)
{
    const QString Text = ErrorBoxText(Message);
    if (ErrorBoxHook) {
        ErrorBoxHook(Text);
        return;
    }
    QMessageBox Box(QMessageBox::Critical, ProgramTitle, Text, QMessageBox::Ok, QApplication::activeWindow());
    Box.exec();
}
