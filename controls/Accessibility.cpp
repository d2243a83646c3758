#include "controls/Accessibility.h"

#include "controls/GlassButton.h"
#include "controls/GraphicControl.h"
#include "controls/GraphicControlAccessible.h"
#include "controls/Label.h"
#include "controls/Surface.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMouseEvent>

#include <algorithm>

namespace {

class TActivation : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool Active) override { Listening = Active; }
    bool Listening = false;
};

TActivation Activation;

// A window's graphic controls, as readers see them, beneath its child windows: the controls
// first, in drawing order, then the child windows from the bottom up.
class TSurfaceAccessible : public QAccessibleWidget {
public:
    explicit TSurfaceAccessible(TSurface* Surface)
        : QAccessibleWidget(Surface)
    {
    }

    QAccessible::Role role() const override
    {
        if (!widget()->isWindow())
            return QAccessible::Pane;
        return widget()->windowModality() == Qt::NonModal ? QAccessible::Window : QAccessible::Dialog;
    }

    int childCount() const override { return int(Controls().size() + ChildWindows().size()); }

    QAccessibleInterface* child(int Index) const override
    {
        const std::vector<TGraphicControl*> Shown = Controls();
        if (Index < 0)
            return nullptr;
        if (Index < int(Shown.size()))
            return TGraphicControlAccessible::Of(Shown[Index]);
        const QWidgetList Windows = ChildWindows();
        Index -= int(Shown.size());
        return Index < Windows.size() ? QAccessible::queryAccessibleInterface(Windows[Index]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        if (!Child)
            return -1;
        const std::vector<TGraphicControl*> Shown = Controls();
        if (const auto* Graphic = dynamic_cast<const TGraphicControlAccessible*>(Child)) {
            const auto Found = std::find(Shown.begin(), Shown.end(), Graphic->Control());
            return Found == Shown.end() ? -1 : int(Found - Shown.begin());
        }
        const int Index = ChildWindows().indexOf(qobject_cast<QWidget*>(Child->object()));
        return Index < 0 ? -1 : int(Shown.size()) + Index;
    }

    // Child windows lie over all graphic controls; a later control over an earlier one.
    QAccessibleInterface* childAt(int X, int Y) const override
    {
        const QPoint At = widget()->mapFromGlobal(QPoint(X, Y));
        const QWidgetList Windows = ChildWindows();
        for (auto It = Windows.rbegin(); It != Windows.rend(); ++It) {
            if ((*It)->isVisible() && (*It)->geometry().contains(At))
                return QAccessible::queryAccessibleInterface(*It);
        }
        const std::vector<TGraphicControl*> Shown = Controls();
        for (auto It = Shown.rbegin(); It != Shown.rend(); ++It) {
            QAccessibleInterface* Control = TGraphicControlAccessible::Of(*It);
            if (Control->rect().contains(X, Y))
                return Control;
        }
        return nullptr;
    }

private:
    std::vector<TGraphicControl*> Controls() const
    {
        std::vector<TGraphicControl*> Shown;
        for (TGraphicControl* Control : static_cast<const TSurface*>(widget())->Controls()) {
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
            if (Child && !Child->isWindow() && !Child->isHidden())
                Windows << Child;
        }
        return Windows;
    }
};

// A left press and release at the middle of a window control, as the mouse would give them.
void SendLeftClick(QWidget* Target)
{
    const QPointF Local = QRectF(Target->rect()).center();
    const QPointF Global = Target->mapToGlobal(Local);
    const QPointF InWindow = Target->mapTo(Target->window(), Local);
    QMouseEvent Press(QEvent::MouseButtonPress, Local, InWindow, Global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(Target, &Press);
    QMouseEvent Release(QEvent::MouseButtonRelease, Local, InWindow, Global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(Target, &Release);
}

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

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& ActionName) override
    {
        if (ActionName == pressAction())
            SendLeftClick(widget());
        else
            QAccessibleWidget::doAction(ActionName);
    }
};

QAccessibleInterface* MakeInterface(const QString& ClassName, QObject* Object)
{
    if (ClassName == QLatin1String("TSurface"))
        return new TSurfaceAccessible(static_cast<TSurface*>(Object));
    if (ClassName == QLatin1String("TGlassButton"))
        return new TGlassButtonAccessible(static_cast<TGlassButton*>(Object));
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    QAccessible::installFactory(&MakeInterface);
    QAccessible::installActivationObserver(&Activation);
    Activation.Listening = QAccessible::isActive();
}

bool AccessibilityActive()
{
    return Activation.Listening;
}

void SendAccessibilityEvent(QAccessibleEvent* Event)
{
    if (AccessibilityHook)
        AccessibilityHook(Event);
    else
        QAccessible::updateAccessibility(Event);
}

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
    Control->setAccessibleName(AccessibleText(Label->Caption()));
}
