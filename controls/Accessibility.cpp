/*
 * Gives screen readers a view of this program's own windows. A factory that Qt consults for each
 * object hands out custom interfaces for surfaces, glass buttons, the application and widgets
 * marked unread; anything else falls back to Qt. A surface's interface gathers its readable
 * graphic controls, its label table, its shown child windows and its reader-only close button, and
 * rebuilds their reading order on every query. Press actions queue a synthetic left click, so the
 * reader's call returns first. Owners mark surfaces through widget properties and static
 * registries, and an activation observer keeps the flag that AccessibilityActive reports.
 */
#include "controls/Accessibility.h"

#include "controls/GlassButton.h"
#include "controls/GraphicControl.h"
#include "controls/GraphicControlAccessible.h"
#include "controls/Label.h"
#include "controls/LabelTableAccessible.h"
#include "controls/Surface.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Qt calls this whenever accessibility is switched on or off; Listening holds the last state it
// reported.
class TActivation : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool Active) override { Listening = Active; }
    bool Listening = false;
};

TActivation Activation;

// Dynamic property names. The first marks a surface as a group of choices; the second makes the
// factory give a widget the unread interface.
const char* const ChoicesProperty = "zorvakAccessibleChoices";
const char* const UnreadProperty = "zorvakHiddenFromReaders";

// A left press and release at a point of a window control, as the mouse would give them.
void SendLeftClick(QWidget* Target, QPointF Local)
{
    const QPointF Global = Target->mapToGlobal(Local);
    const QPointF InWindow = Target->mapTo(Target->window(), Local);
    // Qt's mouse event takes the local, window and screen positions separately, so all three are
    // derived from the one local point.
    QMouseEvent Press(QEvent::MouseButtonPress, Local, InWindow, Global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(Target, &Press);
    // The release reports no buttons held, since the left button is up by then.
    QMouseEvent Release(QEvent::MouseButtonRelease, Local, InWindow, Global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(Target, &Release);
}

// The click comes once the reader's call has been answered: a click may open a modal window,
// whose loop would keep the reader waiting.
void QueueLeftClick(QWidget* Target, QPointF Local)
{
    // A queued call runs on a later pass of the event loop. With Target as its context, it is
    // dropped if Target is destroyed before then.
    QMetaObject::invokeMethod(
        Target, [Target, Local] { SendLeftClick(Target, Local); }, Qt::QueuedConnection);
}

// A close button that only readers see: a press clicks the bare surface in the middle of its
// area. It lives as long as its surface.
class TCloseButtonAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TCloseButtonAccessible(TSurface* Surface, const QRect& Area) : FSurface(Surface), FArea(Area) {}

    // The surface's close button; null if it has none.
    static TCloseButtonAccessible* Of(const TSurface* Surface)
    {
        // The map keeps Qt's Id rather than a pointer; the Id is turned back into the interface
        // that Qt holds under it.
        const auto Found = Buttons().constFind(Surface);
        return Found == Buttons().cend() ? nullptr
                                         : static_cast<TCloseButtonAccessible*>(QAccessible::accessibleInterface(*Found));
    }

    static void Make(TSurface* Surface, const QRect& Area)
    {
        // A second Make for the same surface is ignored, and the first area stays.
        if (Buttons().contains(Surface))
            return;
        // Qt owns the registered interface. When the surface is destroyed, its Id leaves the map
        // and the interface is deleted, so Of finds nothing for a dead surface.
        Buttons().insert(Surface, QAccessible::registerAccessibleInterface(new TCloseButtonAccessible(Surface, Area)));
        QObject::connect(Surface, &QObject::destroyed,
                         [Surface] { QAccessible::deleteAccessibleInterface(Buttons().take(Surface)); });
    }

    // In the surface's widget coordinates.
    QRect WidgetRect() const { return FArea.translated(FSurface->ClientRect().topLeft()); }

    // Always valid: the interface is deleted together with its surface.
    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FSurface->window()->windowHandle(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FSurface); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text Kind) const override
    {
        return Kind == QAccessible::Name ? QStringLiteral("Zavřít") : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        // FArea is relative to the client rect. For example, area (10, 10, 20×20) with the client
        // rect at (4, 30) gives widget rect (14, 40, 20×20), which is then mapped to the screen.
        const QRect Local = WidgetRect();
        return QRect(FSurface->mapToGlobal(Local.topLeft()), Local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State State;
        // A hidden surface makes its close button invisible and offscreen; otherwise the state is
        // empty.
        if (!FSurface->isVisible()) {
            State.invisible = true;
            State.offscreen = true;
        }
        return State;
    }
    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        return Type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& ActionName) override
    {
        if (ActionName == pressAction())
            QueueLeftClick(FSurface, QRectF(WidgetRect()).center());
    }

private:
    static QHash<const TSurface*, QAccessible::Id>& Buttons()
    {
        // A function-local static, so the map exists before the first Make, whenever that comes.
        static QHash<const TSurface*, QAccessible::Id> Known;
        return Known;
    }

    TSurface* FSurface;
    QRect FArea;
};

// A window's graphic controls and child windows, as readers see them: in reading order, top
// to bottom, then left to right; a child window over the whole surface, such as a glass
// button, comes last. Labels in a table are read through the table, which stands in their
// place.
class TSurfaceAccessible : public QAccessibleWidget {
public:
    explicit TSurfaceAccessible(TSurface* Surface)
        : QAccessibleWidget(Surface)
    {
    }

    QAccessible::Role role() const override
    {
        // An embedded surface is a Grouping when marked as choices, else a Pane. A top-level one
        // is a Window or, when modal, a Dialog.
        if (!widget()->isWindow())
            return AccessibleChoices(Surface()) ? QAccessible::Grouping : QAccessible::Pane;
        return widget()->windowModality() == Qt::NonModal ? QAccessible::Window : QAccessible::Dialog;
    }

    // The reading order is rebuilt on each call, so indexes always follow the current layout;
    // child and indexOfChild do the same.
    int childCount() const override { return int(ReadingOrder().size()); }

    QAccessibleInterface* child(int Index) const override
    {
        const std::vector<QAccessibleInterface*> Children = ReadingOrder();
        return Index >= 0 && Index < int(Children.size()) ? Children[Index] : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        const std::vector<QAccessibleInterface*> Children = ReadingOrder();
        const auto Found = std::find(Children.begin(), Children.end(), Child);
        // The null check matters: a null Child can never match, even if a null interface sits in
        // the list.
        return Child && Found != Children.end() ? int(Found - Children.begin()) : -1;
    }

    // Child windows lie over all graphic controls; a later control over an earlier one.
    QAccessibleInterface* childAt(int X, int Y) const override
    {
        // Child windows are tested in widget coordinates, but controls below are tested in screen
        // coordinates through their interfaces' rect.
        const QPoint At = widget()->mapFromGlobal(QPoint(X, Y));
        const QWidgetList Windows = ChildWindows();
        // Walked backwards, so the last window in child order, which lies on top, wins.
        for (auto It = Windows.rbegin(); It != Windows.rend(); ++It) {
            if ((*It)->isVisible() && (*It)->geometry().contains(At))
                return QAccessible::queryAccessibleInterface(*It);
        }
        const std::vector<TGraphicControl*> Shown = Controls();
        for (auto It = Shown.rbegin(); It != Shown.rend(); ++It) {
            QAccessibleInterface* Control = TGraphicControlAccessible::Of(*It);
            if (Control->rect().contains(X, Y)) {
                // A label held by a table is reached through the table, as in ReadingOrder, where
                // the table takes the labels' place.
                QAccessibleInterface* Table = Control->tableCellInterface() ? Control->parent() : nullptr;
                return Table ? Table : Control;
            }
        }
        TCloseButtonAccessible* Close = TCloseButtonAccessible::Of(Surface());
        // Checked last: the close button answers only where nothing else lies.
        return Close && Close->WidgetRect().contains(At) ? Close : nullptr;
    }

private:
    TSurface* Surface() const { return static_cast<TSurface*>(widget()); }

    std::vector<TGraphicControl*> Controls() const
    {
        std::vector<TGraphicControl*> Shown;
        for (TGraphicControl* Control : Surface()->Controls()) {
            if (TGraphicControlAccessible::Readable(Control))
                Shown.push_back(Control);
        }
        return Shown;
    }

    // Those never shown, or hidden for now, such as a closed drop-down's panel, are left out.
    QWidgetList ChildWindows() const
    {
        QWidgetList Windows;
        for (QObject* Object : widget()->children()) {
            auto* Child = qobject_cast<QWidget*>(Object);
            // isHidden stays false for a child only waiting for its parent to be shown, so such
            // children are kept; explicitly hidden ones are not.
            if (Child && !Child->isWindow() && !Child->isHidden())
                Windows << Child;
        }
        return Windows;
    }

    std::vector<QAccessibleInterface*> ReadingOrder() const
    {
        struct TPlaced {
            QRect Rect;
            QAccessibleInterface* Interface;
        };
        std::vector<TPlaced> Placed;
        const QPoint Client = Surface()->ClientRect().topLeft();
        // Holding writes the label's place into these; ReadingOrder needs only its yes or no.
        int Row = 0;
        int Column = 0;
        for (TGraphicControl* Control : Controls()) {
            // Labels in a table are left out here; the table below is placed once in their stead.
            if (!TLabelTableAccessible::Holding(Control, Row, Column))
                Placed.push_back({Control->BoundsRect().translated(Client), TGraphicControlAccessible::Of(Control)});
        }
        if (TLabelTableAccessible* Table = TLabelTableAccessible::Of(Surface()))
            Placed.push_back({Table->ClientRect().translated(Client), Table});
        // Child window geometry is already in widget coordinates. Controls and the table were
        // shifted by the client rect's top-left to match.
        for (QWidget* Window : ChildWindows())
            Placed.push_back({Window->geometry(), QAccessible::queryAccessibleInterface(Window)});
        if (TCloseButtonAccessible* Close = TCloseButtonAccessible::Of(Surface()))
            Placed.push_back({Close->WidgetRect(), Close});

        const QRect Whole = Surface()->ClientRect();
        // Anything covering the whole client rect sorts after everything else; the rest sort top
        // to bottom, then left to right. For example, (50, 5) precedes (0, 10), and at equal tops
        // (3, 8) precedes (9, 8). stable_sort keeps the insertion order of exact ties.
        std::stable_sort(Placed.begin(), Placed.end(), [&Whole](const TPlaced& A, const TPlaced& B) {
            const bool AOver = A.Rect.contains(Whole);
            const bool BOver = B.Rect.contains(Whole);
            // A goes first only when B is the one covering the whole client rect.
            if (AOver != BOver)
                return BOver;
            if (A.Rect.top() != B.Rect.top())
                return A.Rect.top() < B.Rect.top();
            return A.Rect.left() < B.Rect.left();
        });
        std::vector<QAccessibleInterface*> Order;
        Order.reserve(Placed.size());
        for (const TPlaced& Item : Placed)
            Order.push_back(Item.Interface);
        return Order;
    }
};

// In this program every glass button closes the window it lies over.
class TGlassButtonAccessible : public QAccessibleWidget {
public:
    explicit TGlassButtonAccessible(TGlassButton* Button)
        : QAccessibleWidget(Button, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text Kind) const override
    {
        if (Kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QStringLiteral("Zavřít");
        return QAccessibleWidget::text(Kind);
    }

    // The press comes first, ahead of the widget's default actions.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& ActionName) override
    {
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

    // While it is empty, the factory leaves the application to Qt's own interface.
    static inline QString ApplicationName;
};

// Nothing to read, and too hidden for news of its changes to reach the readers.
class TUnreadAccessible : public QAccessibleWidget {
public:
    explicit TUnreadAccessible(QWidget* Widget) : QAccessibleWidget(Widget) {}
    // Reported as invalid, with an invisible, offscreen state, so readers get nothing usable from
    // it.
    bool isValid() const override { return false; }
    QAccessible::State state() const override
    {
        QAccessible::State State;
        State.invisible = true;
        State.offscreen = true;
        return State;
    }
};

QAccessibleInterface* MakeInterface(const QString& ClassName, QObject* Object)
{
    // Checked first, so the unread mark overrides every class below.
    if (Object->isWidgetType() && Object->property(UnreadProperty).toBool())
        return new TUnreadAccessible(static_cast<QWidget*>(Object));
    if (ClassName == QLatin1String("QApplication") && !TApplicationAccessible::ApplicationName.isEmpty())
        return new TApplicationAccessible;
    // A bare top-level window, such as a drop-down's, is a window all the same.
    if (ClassName == QLatin1String("QWidget") && static_cast<QWidget*>(Object)->isWindow())
        return new QAccessibleWidget(static_cast<QWidget*>(Object), QAccessible::Window);
    if (ClassName == QLatin1String("TSurface"))
        return new TSurfaceAccessible(static_cast<TSurface*>(Object));
    if (ClassName == QLatin1String("TGlassButton"))
        return new TGlassButtonAccessible(static_cast<TGlassButton*>(Object));
    // Null lets Qt try its other factories and its built-in interfaces.
    return nullptr;
}

} // namespace

void InstallAccessibility(const QString& ApplicationName)
{
    TApplicationAccessible::ApplicationName = ApplicationName;
    QAccessible::installFactory(&MakeInterface);
    QAccessible::installActivationObserver(&Activation);
    // The observer hears only later changes, so the flag starts from the current state.
    Activation.Listening = QAccessible::isActive();
}

bool AccessibilityActive()
{
    return Activation.Listening;
}

void SendAccessibilityEvent(QAccessibleEvent* Event)
{
    // When a hook is set, events go to it instead of to Qt.
    if (AccessibilityHook)
        AccessibilityHook(Event);
    else
        QAccessible::updateAccessibility(Event);
}

// Removes mnemonic ampersands and turns each doubled one into a single "&". For example, "Sa&ve &&
// Quit " gives "Save & Quit"; a lone trailing "&" is dropped.
QString AccessibleText(const QString& Caption)
{
    QString Text;
    Text.reserve(Caption.size());
    for (qsizetype I = 0; I < Caption.size(); ++I) {
        if (Caption[I] != QLatin1Char('&'))
            Text += Caption[I];
        else if (I + 1 < Caption.size() && Caption[I + 1] == QLatin1Char('&'))
            Text += Caption[++I];
    }
    // Spaces that pad a caption for its looks are nothing to read.
    return Text.trimmed();
}

void SetAccessibleLabel(QWidget* Control, TLabel* Label)
{
    Label->SetAccessibleLabelFor(Control);
    // The name is taken from the caption as it is at this call.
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
    // The property must be set before the old interface is deleted, so that Qt's next query
    // reaches the factory and gets the unread interface.
    Widget->setProperty(UnreadProperty, true);
    // An interface made before, while the widget was being built, gives way to the unread one.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(Widget)));
}
