/*
 * Gives the game's windowless graphic controls interfaces for screen readers. Of finds a control's
 * interface in the registry the control keeps, or makes one of the class its reader kind calls for
 * and registers it. Push buttons and toggles share one base with a single action that clicks the
 * control as the mouse does, after the reader's call returns; labels read their caption and
 * pictures are graphics. Places are worked out from the control's bounds in its parent surface's
 * client area, then mapped to the screen.
 */
#include "controls/accessible/GraphicControlAccessible.h"

#include "accessible/AccessibleRegistry.h"
#include "accessible/ReaderBridge.h"
#include "controls/GraphicControl.h"
#include "controls/JetCheckbox.h"
#include "controls/JetControl.h"
#include "controls/Label.h"
#include "controls/Surface.h"
#include "controls/accessible/Accessibility.h"

namespace {

// What a push button and a toggle share: a caption, a disabled state, and one action that
// clicks the control as the mouse does.
class TJetControlAccessible : public TGraphicControlAccessible, public QAccessibleActionInterface {
public:
    explicit TJetControlAccessible(TJetControl* Control)
        : TGraphicControlAccessible(Control)
        , FJet(Control)
    {}

    QAccessible::State state() const override
    {
        QAccessible::State State = TGraphicControlAccessible::state();
        // A control counts as disabled when either it or the surface holding it is disabled.
        if (!FJet->Enabled() || !FJet->Parent()->isEnabled())
            State.disabled = true;
        return State;
    }

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        return Type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // Each control offers a single action, the one its subclass names.
    QStringList actionNames() const override { return {Action()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Disabled controls take the click too: it fires, as under the mouse.
    void doAction(const QString& ActionName) override
    {
        // Names other than the subclass's action are ignored.
        if (ActionName != Action())
            return;
        // The id is taken now so that the deferred call can tell whether this interface still
        // exists.
        const QAccessible::Id Id = QAccessible::uniqueId(this);
        // The click is run after the reader's call has returned, not inside it, through the parent
        // surface.
        AfterReaderCall(FJet->Parent(), [Id, Self = this] {
            // The control may have gone meanwhile, and its interface with it.
            if (QAccessible::accessibleInterface(Id) == Self)
                Self->FJet->ClickAsMouse();
        });
    }

protected:
    // The one action this control offers: press for buttons, toggle for check boxes.
    virtual QString Action() const = 0;
    // Used as the name when no accessible name is set.
    QString KindName() const override { return AccessibleText(FJet->Caption()); }

private:
    TJetControl* const FJet;
};

class TJetButtonAccessible : public TJetControlAccessible {
public:
    using TJetControlAccessible::TJetControlAccessible;
    QAccessible::Role role() const override { return QAccessible::Button; }

protected:
    QString Action() const override { return pressAction(); }
};

class TJetCheckboxAccessible : public TJetControlAccessible {
public:
    explicit TJetCheckboxAccessible(TJetCheckbox* Toggle)
        : TJetControlAccessible(Toggle)
        , FToggle(Toggle)
    {}

    QAccessible::Role role() const override
    {
        // The same control reads as a radio button when its surface was marked with
        // SetAccessibleChoices, else as a check box.
        return AccessibleChoices(FToggle->Parent()) ? QAccessible::RadioButton : QAccessible::CheckBox;
    }

    QAccessible::State state() const override
    {
        QAccessible::State State = TJetControlAccessible::state();
        // Always checkable; checked follows the control's own state each time readers ask.
        State.checkable = true;
        State.checked = FToggle->Checked();
        return State;
    }

protected:
    QString Action() const override { return toggleAction(); }

private:
    TJetCheckbox* const FToggle;
};

class TLabelAccessible : public TGraphicControlAccessible {
public:
    explicit TLabelAccessible(TLabel* Label)
        : TGraphicControlAccessible(Label)
        , FLabel(Label)
    {}
    QAccessible::Role role() const override { return QAccessible::StaticText; }

protected:
    // The caption is read through AccessibleText before a reader hears it.
    QString KindName() const override { return AccessibleText(FLabel->Caption()); }

private:
    TLabel* const FLabel;
};

class TPictureAccessible : public TGraphicControlAccessible {
public:
    explicit TPictureAccessible(TGraphicControl* Control)
        : TGraphicControlAccessible(Control)
    {}
    QAccessible::Role role() const override { return QAccessible::Graphic; }
};

// Only the control's kind tells which class it is of.
TGraphicControlAccessible* MakeOfKind(TGraphicControl* Control, TGraphicControl::TReaderKind Kind);

} // namespace

QAccessibleInterface* TGraphicControlAccessible::Of(TGraphicControl* Control)
{
    // An interface made before is reused, so every call for one control returns the same one.
    if (QAccessibleInterface* Known = TGraphicControl::Readers().Find(Control))
        return Known;
    TGraphicControlAccessible* Made = MakeOfKind(Control, Control->ReaderKind());
    // Registered in the control's own registry before it is returned, so the next call finds it.
    Adopt(Control, Made);
    return Made;
}

void TGraphicControlAccessible::Adopt(TGraphicControl* Control, TGraphicControlAccessible* Made)
{
    TGraphicControl::Readers().Add(Control, Made);
}

bool TGraphicControlAccessible::Readable(const TGraphicControl* Control)
{
    // Hidden controls are never readable; pictures only when they have an accessible name, as they
    // have no caption to fall back on.
    return Control->Visible()
        && (Control->ReaderKind() != TGraphicControl::TReaderKind::Picture || !Control->AccessibleName().isEmpty());
}

QWindow* TGraphicControlAccessible::window() const
{
    return FControl->Parent()->window()->windowHandle();
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
TGraphicControlAccessible::relations(QAccessible::Relation Match) const
{
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> Found;
    // Only the Labelled relation is reported, and only when the control has been set to label a
    // widget.
    if (Match & QAccessible::Labelled) {
        if (QWidget* Labelled = FControl->AccessibleLabelFor())
            Found.append({QAccessible::queryAccessibleInterface(Labelled), QAccessible::Labelled});
    }
    return Found;
}

QAccessibleInterface* TGraphicControlAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(FControl->Parent());
}

QString TGraphicControlAccessible::text(QAccessible::Text Kind) const
{
    if (Kind != QAccessible::Name)
        return {};
    // An accessible name of the control's own wins over the kind's name; other text kinds are
    // empty.
    return FControl->AccessibleName().isEmpty() ? KindName() : FControl->AccessibleName();
}

QRect TGraphicControlAccessible::WidgetRect() const
{
    // BoundsRect is in the parent's client coordinates; the client rect's corner moves it into the
    // parent's widget coordinates.
    return FControl->BoundsRect().translated(FControl->Parent()->ClientRect().topLeft());
}

QRect TGraphicControlAccessible::rect() const
{
    const QRect Local = WidgetRect();
    return QRect(FControl->Parent()->mapToGlobal(Local.topLeft()), Local.size());
}

QAccessible::State TGraphicControlAccessible::state() const
{
    QAccessible::State State;
    // Hidden, or wholly under a window in front of it, as the board hides the pause picture.
    SetUnseen(State, !FControl->Visible() || !FControl->Parent()->visibleRegion().intersects(WidgetRect()));
    return State;
}

namespace {

TGraphicControlAccessible* MakeOfKind(TGraphicControl* Control, TGraphicControl::TReaderKind Kind)
{
    switch (Kind) {
    case TGraphicControl::TReaderKind::Button:
        return new TJetButtonAccessible(static_cast<TJetControl*>(Control));
    case TGraphicControl::TReaderKind::Toggle:
        return new TJetCheckboxAccessible(static_cast<TJetCheckbox*>(Control));
    case TGraphicControl::TReaderKind::Text:
        return new TLabelAccessible(static_cast<TLabel*>(Control));
    // Picture, and any kind the switch does not return for, falls through to a picture interface.
    case TGraphicControl::TReaderKind::Picture:
        break;
    }
    return new TPictureAccessible(Control);
}

} // namespace
