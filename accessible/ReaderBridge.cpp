/*
 * Keeps one list of interface makers behind a single factory, which Qt receives, along with an
 * activation observer, on the first registration. MakeInterface walks that list in order, with
 * whole-application makers first, and the first non-null interface wins. Reader events go to the
 * test hook when it is set, and otherwise to Qt's bridge. Clicks are sent as a press and then a
 * release, and can be deferred through a queued call on the target.
 */
#include "accessible/ReaderBridge.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

class TActivation : public QAccessible::ActivationObserver {
public:
    // Seeded from QAccessible::isActive when the observer is installed, then updated on each
    // change Qt reports.
    void accessibilityActiveChanged(bool Active) override { Listening = Active; }
    bool Listening = false;
};

TActivation Activation;

struct TRegistered {
    QLatin1String ClassName;
    TAccessibleMaker Make;
};

std::vector<TRegistered>& Makers()
{
    static std::vector<TRegistered> Known;
    return Known;
}

// Qt asks once for each class of the object, the most derived first.
QAccessibleInterface* MakeInterface(const QString& ClassName, QObject* Object)
{
    for (const TRegistered& Maker : Makers()) {
        // A maker with an empty class name matches every class, and such makers sit at the front.
        if (Maker.ClassName.isEmpty() || Maker.ClassName == ClassName) {
            if (QAccessibleInterface* Made = Maker.Make(Object))
                return Made;
        }
    }
    return nullptr;
}

} // namespace

void RegisterAccessibleMaker(const char* ClassName, TAccessibleMaker Make)
{
    // Only the first registration installs the factory and observer, so neither is installed
    // twice.
    if (Makers().empty()) {
        QAccessible::installFactory(&MakeInterface);
        QAccessible::installActivationObserver(&Activation);
        Activation.Listening = QAccessible::isActive();
    }
    // Registering the same maker for the same class again does nothing.
    for (const TRegistered& Maker : Makers()) {
        if (Maker.Make == Make && Maker.ClassName == QLatin1String(ClassName))
            return;
    }
    // Those for every class go first, so that they may take an object from its class's maker.
    const QLatin1String Name(ClassName);
    auto At = Makers().end();
    // With makers ["", "", A], a new empty-name maker goes at index 2, before A; a named maker is
    // appended.
    if (Name.isEmpty()) {
        At = Makers().begin();
        while (At != Makers().end() && At->ClassName.isEmpty())
            ++At;
    }
    Makers().insert(At, {Name, Make});
}

bool ReaderListening()
{
    return Activation.Listening;
}

void SendReaderEvent(QAccessibleEvent* Event)
{
    if (ReaderEventHook)
        ReaderEventHook(Event);
    else
        QAccessible::updateAccessibility(Event);
}

void AfterReaderCall(QObject* Context, std::function<void()> Action)
{
    QMetaObject::invokeMethod(Context, std::move(Action), Qt::QueuedConnection);
}

void SendLeftClick(QWidget* Target, QPointF Local)
{
    const QPointF Global = Target->mapToGlobal(Local);
    const QPointF InWindow = Target->mapTo(Target->window(), Local);
    const QPointer<QWidget> Alive(Target);
    QMouseEvent Press(QEvent::MouseButtonPress, Local, InWindow, Global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(Target, &Press);
    // The press handler may destroy the widget, and the release is then skipped.
    if (!Alive)
        return;
    QMouseEvent Release(QEvent::MouseButtonRelease, Local, InWindow, Global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(Target, &Release);
}

void QueueLeftClick(QWidget* Target, QPointF Local)
{
    AfterReaderCall(Target, [Target, Local] { SendLeftClick(Target, Local); });
}

QString AccessibleText(const QString& Caption)
{
    QString Text;
    Text.reserve(Caption.size());
    for (qsizetype I = 0; I < Caption.size(); ++I) {
        // "&Nová && hra " becomes "Nová & hra ": a lone & drops, including a trailing one.
        if (Caption[I] != QLatin1Char('&'))
            Text += Caption[I];
        else if (I + 1 < Caption.size() && Caption[I + 1] == QLatin1Char('&'))
            Text += Caption[++I];
    }
    // Spaces that pad a caption for its looks are nothing to read.
    return Text.trimmed();
}
