/*
 * Builds the screen-reader interfaces for the game's widgets and surfaces and keeps the small
 * properties that steer them. InstallAccessibility stores the application name and registers one
 * maker function per class name; Qt's accessibility calls those makers when a reader first asks
 * for an object. The Set functions mark widgets and surfaces afterwards: the choices flag is read
 * back by the toggle interfaces to report radio buttons, the hidden-from-readers flag is read by
 * MakeUnread, and table and close-button setup is handed on to their own interface classes.
 */
#include "controls/accessible/Accessibility.h"

#include "controls/GlassButton.h"
#include "controls/Label.h"
#include "controls/Surface.h"
#include "controls/accessible/CloseButtonAccessible.h"
#include "controls/accessible/LabelTableAccessible.h"
#include "controls/accessible/SurfaceAccessible.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>

namespace {

// Dynamic property that AccessibleChoices reads back; the toggles of a surface carrying it report
// themselves as radio buttons.
const char* const ChoicesProperty = "zorvakAccessibleChoices";
// Dynamic property checked by MakeUnread; HideFromReaders sets it.
const char* const UnreadProperty = "zorvakHiddenFromReaders";

// In this program every glass button closes the window it lies over.
class TGlassButtonAccessible : public QAccessibleWidget {
public:
    explicit TGlassButtonAccessible(TGlassButton* Button)
        : QAccessibleWidget(Button, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text Kind) const override
    {
        // The fixed name is used only while the button has no accessible name of its own; a name
        // set later takes over.
        if (Kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QStringLiteral("Zavřít");
        return QAccessibleWidget::text(Kind);
    }

    // Press comes first in the list, ahead of the base class's own actions.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& ActionName) override
    {
        // The press is queued as a left click in the middle of the button, so it goes through the
        // same path as a mouse click; any other action goes to the base class.
        if (ActionName == pressAction())
            QueueLeftClick(widget(), QRectF(widget()->rect()).center());
        else
            QAccessibleWidget::doAction(ActionName);
    }
};

// Readers call the application by its name, not by the program file's.
class TApplicationAccessible : public QAccessibleApplication {
public:
    QString text(QAccessible::Text Kind) const override
    {
        return Kind == QAccessible::Name ? ApplicationName : QAccessibleApplication::text(Kind);
    }

    // Empty until InstallAccessibility sets it; MakeApplication makes no interface while it stays
    // empty.
    static inline QString ApplicationName;
};

// Nothing to read, and too hidden for news of its changes to reach the readers.
class TUnreadAccessible : public QAccessibleWidget {
public:
    explicit TUnreadAccessible(QWidget* Widget)
        : QAccessibleWidget(Widget)
    {}
    // Reporting itself as invalid, together with the unseen state, keeps readers from using this
    // interface.
    bool isValid() const override { return false; }
    QAccessible::State state() const override
    {
        QAccessible::State State;
        SetUnseen(State);
        return State;
    }
};

QAccessibleInterface* MakeUnread(QObject* Object)
{
    // Tests the widget type itself before the cast, so it holds up for whatever object it is
    // handed.
    if (Object->isWidgetType() && Object->property(UnreadProperty).toBool())
        return new TUnreadAccessible(static_cast<QWidget*>(Object));
    return nullptr;
}

QAccessibleInterface* MakeApplication(QObject*)
{
    // A null result when no name was given lets Qt use its own application interface.
    return TApplicationAccessible::ApplicationName.isEmpty() ? nullptr : new TApplicationAccessible;
}

// A bare top-level window, such as a drop-down's, is a window all the same.
QAccessibleInterface* MakeBareWindow(QObject* Object)
{
    auto* Widget = static_cast<QWidget*>(Object);
    // The cast relies on being registered for the QWidget class name; a QWidget that is not a
    // window gets null.
    return Widget->isWindow() ? new QAccessibleWidget(Widget, QAccessible::Window) : nullptr;
}

QAccessibleInterface* MakeSurface(QObject* Object)
{
    return new TSurfaceAccessible(static_cast<TSurface*>(Object));
}

QAccessibleInterface* MakeGlassButton(QObject* Object)
{
    return new TGlassButtonAccessible(static_cast<TGlassButton*>(Object));
}

} // namespace

void InstallAccessibility(const QString& ApplicationName)
{
    TApplicationAccessible::ApplicationName = ApplicationName;
    // Each maker is keyed by a class name; the one under an empty name checks the property itself
    // rather than a class.
    RegisterAccessibleMaker("", &MakeUnread);
    RegisterAccessibleMaker("QApplication", &MakeApplication);
    RegisterAccessibleMaker("QWidget", &MakeBareWindow);
    RegisterAccessibleMaker("TSurface", &MakeSurface);
    RegisterAccessibleMaker("TGlassButton", &MakeGlassButton);
}

void SetAccessibleLabel(QWidget* Control, TLabel* Label)
{
    Label->SetAccessibleLabelFor(Control);
    // The name is copied from the caption once, here; a caption changed later does not rename the
    // control.
    Control->setAccessibleName(AccessibleText(Label->Caption()));
}

void SetAccessibleChoices(TSurface* Surface, const QString& Name)
{
    Surface->setProperty(ChoicesProperty, true);
    Surface->setAccessibleName(Name);
}

bool AccessibleChoices(const TSurface* Surface)
{
    return Surface->property(ChoicesProperty).toBool();
}

void SetAccessibleTable(TSurface* Surface, const QString& Name, const std::vector<TLabel*>& Headers,
                        const std::vector<std::vector<TLabel*>>& Rows)
{
    TLabelTableAccessible::Make(Surface, Name, Headers, Rows);
}

void SetAccessibleCloseButton(TSurface* Surface, const QRect& Area)
{
    TCloseButtonAccessible::Make(Surface, Area);
}

void HideFromReaders(QWidget* Widget)
{
    // The property must be set before the old interface is dropped, so that the next query reaches
    // MakeUnread. The query may itself make an interface that is deleted at once; either way the
    // next query makes a fresh one.
    Widget->setProperty(UnreadProperty, true);
    // An interface made before, while the widget was being built, gives way to the unread one.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(Widget)));
    // Surfaces are told that what they hold has changed, so readers stop listing the widget.
    TSurfaceAccessible::HoldingsChanged();
}
