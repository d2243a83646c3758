// What a screen reader finds of our controls: the graphic controls in their surface's tree, in
// reading order, with roles, names and states, their news while a reader listens, the press
// actions answered at once and carried out after, the label of an edit box, the glass button,
// a group of choices, a table of labels with a close button, widgets hidden from readers, the
// application's name, and no interface left behind by a control that goes.

#include "ControlsTestSupport.h"
#include "AccessibilityTestSupport.h"

#include "accessible/ReaderBridge.h"
#include "controls/Edit.h"
#include "controls/Form.h"
#include "controls/GlassButton.h"
#include "controls/Image.h"
#include "controls/JetButton.h"
#include "controls/JetCheckbox.h"
#include "controls/Label.h"
#include "controls/Panel.h"
#include "controls/accessible/Accessibility.h"
#include "controls/accessible/GraphicControlAccessible.h"
#include "services/Fonts.h"

#include <QAccessible>
#include <QCheckBox>

#include <functional>
#include <memory>
#include <vector>

namespace {

// What the readers were told, while a test listens.
struct TTold {
    // Compared only by pointer in ToldAbout, so an event counts just for the very interface a test
    // holds.
    QAccessibleInterface* Subject;
    QAccessible::Event Type;
    // Filled only for StateChanged events; for every other type it stays a default state with no
    // flag set, and ToldAbout reads it only for StateChanged.
    QAccessible::State Changed;
};
// File-scope so the plain function Record can reach it; init, cleanup and several tests clear it,
// so it holds only what was told since the step being measured.
std::vector<TTold> Told;

// Installed as ReaderEventHook in init. It keeps the interface pointer, the type and, for
// StateChanged, the changed flags, relying on events of that type being
// QAccessibleStateChangeEvent objects.
void Record(QAccessibleEvent* Event)
{
    QAccessible::State Changed;
    if (Event->type() == QAccessible::StateChanged)
        Changed = static_cast<QAccessibleStateChangeEvent*>(Event)->changedStates();
    Told.push_back({Event->accessibleInterface(), Event->type(), Changed});
}

// The news about one interface, as words: "NameChanged", "disabled", "checked", "ObjectHide".
QStringList ToldAbout(const QAccessibleInterface* Subject)
{
    QStringList Words;
    // Keeps the order events came in, so a test compares a whole sequence. One StateChanged event
    // adds "disabled" before "checked" when both flags changed, and other flags add nothing.
    for (const TTold& Item : Told) {
        if (Item.Subject != Subject)
            continue;
        if (Item.Type == QAccessible::StateChanged) {
            if (Item.Changed.disabled)
                Words << "disabled";
            if (Item.Changed.checked)
                Words << "checked";
        } else {
            // Other event types are named by their enum key through Qt's meta-object; for example
            // NameChanged gives "NameChanged", the form used in statesFollowControls_data.
            Words << QString::fromLatin1(QMetaEnum::fromType<QAccessible::Event>().valueToKey(Item.Type));
        }
    }
    return Words;
}

// Returns false if the window is not exposed. Callers wrap it in QVERIFY, so a test stops before
// it checks any on-screen rectangle.
bool ShowForm(TForm& Form)
{
    // Showing the window is what makes a control under Cover read as invisible. Tests that check
    // no rectangle or hit skip this step.
    Form.show();
    return QTest::qWaitForWindowExposed(&Form);
}

// A window with one control of each kind: a skin strip, a button, a toggle, a label, a hidden
// label, a named picture, a label under an opaque child window, an edit box with its label, a
// panel with a label and a glass button, and a child window that is never shown.
struct TFixture {
    // The only owner of the controls below: each is made with Form, or the panel inside it, as
    // parent. Destroying the fixture therefore destroys them all, as goneWindowLeavesNoInterface
    // needs.
    TForm Form;
    TImage* Skin;
    TJetButton* Button;
    TJetCheckbox* Toggle;
    TLabel* Label;
    TLabel* Hidden;
    TImage* Picture;
    TLabel* EditLabel;
    TLabel* Under;
    TPanel* Panel;
    TLabel* PanelLabel;
    TGlassButton* Glass;
    TEdit* Edit;
    QWidget* Cover;
    QWidget* NeverShown;
    // Raised by the OnClick lambdas. Tests read them before and after processEvents to see when a
    // reader's press really clicks.
    int ButtonClicks = 0;
    int ToggleClicks = 0;
    int GlassClicks = 0;

    TFixture()
    {
        Form.setWindowTitle("Okno");
        Form.SetClientSize(300, 200);
        Form.move(100, 100);
        // A fixed font keeps the sizes of labels given zero width and height the same on every
        // run, so their centres and hit tests stay put.
        Form.setFont(MakeFont("Arial", 11, true));

        Skin = new TImage(&Form);
        // An unnamed stretched picture across the top edge. It stays out of the tree until
        // treeHoldsWhatReadersSee names it.
        Skin->SetBounds(0, 0, 300, 4);
        Skin->SetStretch(true);
        Skin->SetPicture(CornerPicture(QSize(4, 4), DownColour));

        Button = new TJetButton(&Form);
        // Zero width and height: treeHoldsWhatReadersSee expects the button's rect to be
        // ButtonSize, the size of its pictures.
        Button->SetBounds(20, 20, 0, 0);
        Button->SetBitmapUp(CornerPicture(ButtonSize, UpColour));
        Button->SetBitmapOver(CornerPicture(ButtonSize, OverColour));
        Button->SetBitmapDown(CornerPicture(ButtonSize, DownColour));
        Button->SetBitmapDisabled(CornerPicture(ButtonSize, DisabledColour));
        // The & marks N as the underlined letter; readers get "Nová hra" without the mark.
        Button->SetCaption("&Nová hra");
        // Captures this, which is sound because the button belongs to Form, a member, and goes
        // with the fixture.
        Button->OnClick = [this] { ++ButtonClicks; };

        Toggle = new TJetCheckbox(&Form);
        Toggle->SetBounds(20, 50, 0, 0);
        Toggle->SetBitmapUnchecked(CornerPicture(ButtonSize, UpColour));
        Toggle->SetBitmapChecked(CornerPicture(ButtonSize, CheckedColour));
        Toggle->SetBitmapOverUnchecked(CornerPicture(ButtonSize, OverColour));
        Toggle->SetBitmapDisabled(CornerPicture(ButtonSize, DisabledColour));
        Toggle->SetCaption("Pauza");
        Toggle->OnClick = [this] { ++ToggleClicks; };

        // "&&" shows as one ampersand, so tests look this label up by the name "A & B".
        Label = MakeLabel(120, 20, "A && B");
        Hidden = MakeLabel(120, 40, "Skrytý");
        // Hidden before the window is shown, so it never appears among the window's children.
        Hidden->SetVisible(false);

        Picture = new TImage(&Form);
        Picture->SetBounds(120, 60, 0, 0);
        Picture->SetPicture(CornerPicture(QSize(16, 16), DownColour));
        // A name is what puts a picture in the tree; compare the unnamed Skin.
        Picture->SetAccessibleName("Obrázek");

        EditLabel = MakeLabel(20, 130, "&Jméno:");
        // At 260,20, inside Cover's area (x 250 to 295, y 10 to 40). Hit tests there return Cover,
        // and the label reads as invisible while Cover shows.
        Under = MakeLabel(260, 20, "Pod");

        Panel = new TPanel(&Form);
        // The panel spans x 150 to 250 and y 100 to 160. Its glass button fills all of it, so it
        // lies over PanelLabel at 4,4.
        Panel->SetBounds(150, 100, 100, 60);
        PanelLabel = new TLabel(Panel);
        PanelLabel->SetBounds(4, 4, 0, 0);
        PanelLabel->SetCaption("Uvnitř");
        Glass = new TGlassButton(Panel);
        Glass->SetBounds(0, 0, 100, 60);
        Glass->OnClick = [this] { ++GlassClicks; };

        Edit = new TEdit(&Form);
        Edit->SetBounds(20, 150, 97, 19);
        // Ties the edit's spoken name to EditLabel's caption. editNamedByItsLabel shows that a
        // later caption change follows and that deleting the edit drops the relation.
        SetAccessibleLabel(Edit, EditLabel);

        Cover = new QWidget(&Form);
        // An opaque child window at y 10, the highest item with a name or role. It heads the
        // window's children as the "Client" entry.
        Cover->setAutoFillBackground(true);
        Cover->setGeometry(250, 10, 45, 30);

        NeverShown = new QWidget(&Form);
        // Hidden before the form is shown, so it is never shown and never listed.
        NeverShown->hide();
    }

    TLabel* MakeLabel(int Left, int Top, const QString& Caption)
    {
        // Parented on Form, so the form deletes it. silentWhileNobodyListens uses this to add a
        // label after the window is already shown.
        auto* Made = new TLabel(&Form);
        Made->SetBounds(Left, Top, 0, 0);
        Made->SetCaption(Caption);
        return Made;
    }

    bool Show() { return ShowForm(Form); }

    // Tests compare this result by pointer, for example Parent == F.Window() in treeIsConsistent,
    // so the form must yield the same interface on every call.
    QAccessibleInterface* Window() const { return Of(const_cast<TForm*>(&Form)); }
    // Reaches a graphic control's interface without walking the tree. statesFollowControls and
    // labelsReadAsTable compare it with what the tree lists, so both paths must give one object.
    static QAccessibleInterface* Read(TGraphicControl* Control) { return TGraphicControlAccessible::Of(Control); }

    // A graphic control's interface, found by its name among the window's children.
    QAccessibleInterface* Child(const QString& Name) const
    {
        // Searches only the window's direct children and returns the first match. Callers use the
        // result unchecked, so they pass only names the tree shows.
        const QAccessibleInterface* Parent = Window();
        for (int I = 0; I < Parent->childCount(); ++I) {
            if (Parent->child(I)->text(QAccessible::Name) == Name)
                return Parent->child(I);
        }
        return nullptr;
    }
};

} // namespace

class TAccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void treeHoldsWhatReadersSee();
    void treeIsConsistent();
    void windowRoleFollowsModality();
    void spokenCaption_data();
    void spokenCaption();
    void statesFollowControls_data();
    void statesFollowControls();
    void silentWhileNobodyListens();
    void pressActsAsTheMouse_data();
    void pressActsAsTheMouse();
    void pressLeavesNoPointerOverLook();
    void editNamedByItsLabel();
    void glassButtonPressCloses();
    void choicesReadAsRadioButtons();
    void labelsReadAsTable();
    void closeButtonClicksTheBareSurface();
    void hiddenWidgetIsNotRead();
    void applicationName();
    void coveredControlIsNotShowing();
    void goneControlLeavesNoInterface();
    void goneWindowLeavesNoInterface();
};

void TAccessibilityTest::initTestCase()
{
    // Runs once before all tests. The name given here is what applicationName expects to read from
    // qApp's interface.
    InitFonts();
    InstallAccessibility(QStringLiteral("Zkouška"));
}

void TAccessibilityTest::init()
{
    Told.clear();
    // Told is cleared before the hook is set, so nothing from an earlier test's teardown is
    // counted.
    ReaderEventHook = Record;
    // As Qt's bridge does when a screen reader comes.
    QAccessible::setActive(true);
}

void TAccessibilityTest::cleanup()
{
    // Leaves each test to start from init's state again: readers inactive, no hook, no recorded
    // news.
    QAccessible::setActive(false);
    ReaderEventHook = nullptr;
    Told.clear();
}

void TAccessibilityTest::treeHoldsWhatReadersSee()
{
    TFixture F;
    QVERIFY(F.Show());
    const QAccessibleInterface* Window = F.Window();
    // Describe gives the role name and the quoted Name text.
    QCOMPARE(Describe(Window), QString("Window \"Okno\""));
    // No skin strip, no hidden label, no child window that is never shown; top to bottom, then
    // left to right, graphic controls and child windows alike.
    QCOMPARE(Children(Window), (QStringList{"Client \"\"", "Button \"Nová hra\"", "StaticText \"A & B\"", "StaticText \"Pod\"", "CheckBox \"Pauza\"", "Graphic \"Obrázek\"", "Pane \"\"", "StaticText \"Jméno:\"", "EditableText \"Jméno:\""}));
    QCOMPARE(Children(Of(F.Panel)), (QStringList{"StaticText \"Uvnitř\"", "Button \"Zavřít\""}));

    const QAccessibleInterface* Button = F.Child("Nová hra");
    // In global coordinates: the form position 20,20 mapped to the screen, sized by the button's
    // pictures because its bounds were given as zero.
    QCOMPARE(Button->rect(), QRect(F.Form.mapToGlobal(QPoint(20, 20)), ButtonSize));
    // A graphic control reports the form's own window handle.
    QCOMPARE(Button->window(), F.Form.windowHandle());
    QVERIFY(!Button->state().disabled);
    QVERIFY(!Button->state().invisible);
    const QAccessible::State Toggle = F.Child("Pauza")->state();
    QVERIFY(Toggle.checkable);
    QVERIFY(!Toggle.checked);

    // A picture named later comes into view.
    F.Skin->SetAccessibleName("Rám");
    // Skin lies at y 0, above Cover at y 10, so once named it becomes child 0.
    QCOMPARE(Describe(Window->child(0)), QString("Graphic \"Rám\""));
}

void TAccessibilityTest::treeIsConsistent()
{
    TFixture F;
    QVERIFY(F.Show());
    // Depth-first walk with an explicit stack, checking every parent and child pair in both
    // directions.
    std::vector<QAccessibleInterface*> Parents{F.Window()};
    int Visited = 0;
    while (!Parents.empty()) {
        QAccessibleInterface* Parent = Parents.back();
        Parents.pop_back();
        for (int I = 0; I < Parent->childCount(); ++I) {
            QAccessibleInterface* Child = Parent->child(I);
            const QString Where = Describe(Parent) + " / " + Describe(Child);
            QVERIFY2(Child && Child->isValid(), qPrintable(Where));
            QVERIFY2(Child->parent() == Parent, qPrintable(Where));
            QCOMPARE(Parent->indexOfChild(Child), I);
            // Asking twice must give the same pointer, since these tests compare interfaces by
            // pointer throughout.
            QVERIFY2(Parent->child(I) == Child, qPrintable(Where + ": made anew"));
            // Only the window's own children: the panel's label lies under its glass button.
            if (Parent == F.Window() && !Child->state().invisible)
                QVERIFY2(Parent->childAt(Child->rect().center().x(), Child->rect().center().y()) == Child,
                         qPrintable(Where));
            // Children go back on the stack, so the panel's label and glass button are checked
            // against the panel too.
            Parents.push_back(Child);
            ++Visited;
        }
    }
    // The window's 9 children listed in treeHoldsWhatReadersSee plus the panel's label and glass
    // button make 11, so no other node has children.
    QCOMPARE(Visited, 11);
    // Child windows lie over the graphic controls.
    const auto At = [](const QAccessibleInterface* Parent, const QAccessibleInterface* Child) {
        return Parent->childAt(Child->rect().center().x(), Child->rect().center().y());
    };
    // Pod's centre lies under Cover, so the hit test returns Cover's interface, not the label's.
    QCOMPARE(At(F.Window(), F.Child("Pod")), Of(F.Cover));
    QCOMPARE(At(Of(F.Panel), Of(F.Panel)->child(0)), Of(F.Glass));
    // Client point 5,190 is left of and below every control (the edit ends at y 169, the panel at
    // 160), so nothing is hit.
    const QPoint Bare = F.Form.mapToGlobal(QPoint(5, 190));
    QCOMPARE(F.Window()->childAt(Bare.x(), Bare.y()), nullptr);
}

void TAccessibilityTest::windowRoleFollowsModality()
{
    TFixture F;
    // No Show is needed: the role comes from the widget's modality alone, and the widget can
    // change it before it is shown.
    QCOMPARE(F.Window()->role(), QAccessible::Window);
    F.Form.setWindowModality(Qt::ApplicationModal);
    QCOMPARE(F.Window()->role(), QAccessible::Dialog);
    QCOMPARE(Of(F.Panel)->role(), QAccessible::Pane);
    // A bare top-level window, as a drop-down opens in, is a window too.
    QWidget Bare(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    // A frameless tool window with no parent, never shown, still reads as a Window.
    QCOMPARE(Of(&Bare)->role(), QAccessible::Window);
}

void TAccessibilityTest::spokenCaption_data()
{
    QTest::addColumn<QString>("Caption");
    QTest::addColumn<QString>("Spoken");

    QTest::newRow("plain") << "Konec"
                           << "Konec";
    QTest::newRow("underlined letter") << "&Nová hra"
                                       << "Nová hra";
    QTest::newRow("ampersand shown") << "A && B"
                                     << "A & B";
    // The first pair gives one shown &, and the third & marks the letter a, leaving "&a".
    QTest::newRow("three marks") << "&&&a"
                                 << "&a";
    // A final & with no letter after it is dropped.
    QTest::newRow("mark at the end") << "Konec&"
                                     << "Konec";
    // Spaces on both sides are trimmed.
    QTest::newRow("padding spaces") << "    Zorvak    "
                                    << "Zorvak";
    QTest::newRow("empty") << ""
                           << "";
}

void TAccessibilityTest::spokenCaption()
{
    QFETCH(QString, Caption);
    QFETCH(QString, Spoken);
    // Checked once directly, then through a label and a button, so the tree applies the same rule.
    QCOMPARE(AccessibleText(Caption), Spoken);

    TFixture F;
    F.Label->SetCaption(Caption);
    F.Button->SetCaption(Caption);
    F.Window(); // the window's interface first, as a reader meets it
    // No Show here: a caption set before the window appears is already read.
    QCOMPARE(F.Read(F.Label)->text(QAccessible::Name), Spoken);
    QCOMPARE(F.Read(F.Button)->text(QAccessible::Name), Spoken);
}

void TAccessibilityTest::statesFollowControls_data()
{
    QTest::addColumn<QString>("Change");
    QTest::addColumn<QString>("Subject");
    // The words ToldAbout must give for the last step alone, in the order told.
    QTest::addColumn<QStringList>("News");
    QTest::addColumn<QString>("Name");
    QTest::addColumn<bool>("Disabled");
    QTest::addColumn<bool>("Checked");

    QTest::newRow("button disabled")
        << "disable button"
        << "button" << QStringList{"disabled"} << "Nová hra" << true << false;
    QTest::newRow("button enabled again")
        << "disable and enable button"
        << "button" << QStringList{"disabled"} << "Nová hra" << false << false;
    QTest::newRow("button caption")
        << "button caption"
        << "button" << QStringList{"NameChanged"} << "Konec" << false << false;
    // The button is already enabled, so setting it again tells nothing.
    QTest::newRow("same value: no news") << "enable button"
                                         << "button" << QStringList{} << "Nová hra" << false << false;
    QTest::newRow("toggle checked") << "check"
                                    << "toggle" << QStringList{"checked"} << "Pauza" << false << true;
    QTest::newRow("toggle disabled keeps checked")
        << "check and disable"
        << "toggle" << QStringList{"disabled"} << "Pauza" << true << true;
    // Two separate events, the uncheck before the enable. A single event carrying both flags would
    // list "disabled" first.
    QTest::newRow("enabling unchecks")
        << "check, disable, enable"
        << "toggle" << QStringList{"checked", "disabled"} << "Pauza" << false << false;
    QTest::newRow("label caption") << "label caption"
                                   << "label" << QStringList{"NameChanged"} << "123" << false << false;
    // Hiding tells ObjectHide, keeps the name and drops the label from the window's children.
    QTest::newRow("label hidden") << "hide label"
                                  << "label" << QStringList{"ObjectHide"} << "A & B" << false << false;
}

void TAccessibilityTest::statesFollowControls()
{
    QFETCH(QString, Change);
    QFETCH(QString, Subject);
    QFETCH(QStringList, News);
    QFETCH(QString, Name);
    QFETCH(bool, Disabled);
    QFETCH(bool, Checked);

    TFixture F;
    QVERIFY(F.Show());
    QAccessibleInterface* Interface = Subject == "button" ? F.Read(F.Button)
        : Subject == "toggle"                             ? F.Read(F.Toggle)
                                                          : F.Read(F.Label);
    // Steps before the last one only set the scene.
    if (Change == "disable and enable button")
        F.Button->SetEnabled(false);
    // "check and disable" and "check, disable, enable" both start from a checked toggle.
    if (Change.startsWith("check and") || Change.startsWith("check,"))
        F.Toggle->SetChecked(true);
    if (Change == "check, disable, enable")
        F.Toggle->SetEnabled(false);
    // Scene-setting news is discarded, so News covers only the step below.
    Told.clear();

    if (Change == "disable button")
        F.Button->SetEnabled(false);
    else if (Change == "disable and enable button" || Change == "enable button")
        F.Button->SetEnabled(true);
    else if (Change == "button caption")
        F.Button->SetCaption("&Konec");
    else if (Change == "check")
        F.Toggle->SetChecked(true);
    else if (Change == "check and disable")
        F.Toggle->SetEnabled(false);
    else if (Change == "check, disable, enable")
        F.Toggle->SetEnabled(true);
    else if (Change == "label caption")
        F.Label->SetCaption("123");
    else if (Change == "hide label")
        F.Label->SetVisible(false);

    QCOMPARE(ToldAbout(Interface), News);
    QCOMPARE(Interface->text(QAccessible::Name), Name);
    QCOMPARE(bool(Interface->state().disabled), Disabled);
    QCOMPARE(bool(Interface->state().checked), Checked);
    // indexOfChild gives -1 for a hidden label; every other case keeps its place in the tree.
    QCOMPARE(F.Window()->indexOfChild(Interface) >= 0, Change != "hide label");
}

void TAccessibilityTest::silentWhileNobodyListens()
{
    TFixture F;
    QVERIFY(F.Show());
    // Asked for while readers are active, before they go, so the button has an interface to tell
    // about later.
    QAccessibleInterface* Button = F.Read(F.Button);
    QAccessible::setActive(false);
    Told.clear();
    F.Button->SetEnabled(false);
    F.Label->SetCaption("Jinak");
    F.Toggle->SetChecked(true);
    // Not one event while inactive, for any of the three controls.
    QCOMPARE(Told.size(), size_t(0));

    // A control no reader has asked for yet is not described just to tell of it.
    QAccessible::setActive(true);
    auto* Fresh = F.MakeLabel(10, 180, "Nový");
    Fresh->SetCaption("Jiný");
    QCOMPARE(Told.size(), size_t(0));
    // The button was disabled while nobody listened. Enabling it now reports a disabled change,
    // which shows news resume once readers return.
    F.Button->SetEnabled(true);
    QCOMPARE(ToldAbout(Button), QStringList{"disabled"});
}

void TAccessibilityTest::pressActsAsTheMouse_data()
{
    QTest::addColumn<QString>("Subject");
    QTest::addColumn<bool>("Enabled");
    QTest::addColumn<QString>("Action");
    QTest::addColumn<int>("Clicks");
    QTest::addColumn<bool>("Checked");

    const QString Press = QAccessibleActionInterface::pressAction();
    const QString Toggle = QAccessibleActionInterface::toggleAction();
    // One name per row: the action sent, the clicks expected after events are processed, and the
    // toggle's checked state afterwards.
    QTest::newRow("button") << "button" << true << Press << 1 << false;
    // The button's handler tests Enabled itself, as for the mouse.
    QTest::newRow("disabled button still clicks") << "button" << false << Press << 1 << false;
    // Each control answers only its own action; a foreign name neither clicks nor changes
    // anything.
    QTest::newRow("button has no toggle") << "button" << true << Toggle << 0 << false;
    QTest::newRow("toggle checks, then clicks") << "toggle" << true << Toggle << 1 << true;
    // A disabled toggle still runs OnClick, but its check stays off.
    QTest::newRow("disabled toggle clicks, stays") << "toggle" << false << Toggle << 1 << false;
    QTest::newRow("toggle has no press") << "toggle" << true << Press << 0 << false;
}

void TAccessibilityTest::pressActsAsTheMouse()
{
    QFETCH(QString, Subject);
    QFETCH(bool, Enabled);
    QFETCH(QString, Action);
    QFETCH(int, Clicks);
    QFETCH(bool, Checked);

    TFixture F;
    QVERIFY(F.Show());
    // Cast to the common base so both arms of the conditional share one type.
    TJetControl* Control = Subject == "button" ? static_cast<TJetControl*>(F.Button) : F.Toggle;
    Control->SetEnabled(Enabled);
    QAccessibleInterface* Interface = Subject == "button" ? F.Read(F.Button) : F.Read(F.Toggle);
    QAccessibleActionInterface* Actions = Interface->actionInterface();
    QVERIFY(Actions);
    // Exactly one action each: press for the button, toggle for the toggle.
    QCOMPARE(Actions->actionNames(), QStringList{Subject == "button" ? QAccessibleActionInterface::pressAction() : QAccessibleActionInterface::toggleAction()});
    Actions->doAction(Action);
    // The reader's call is answered before the click: a click may open a modal window.
    QCOMPARE(F.ButtonClicks + F.ToggleClicks, 0);
    // The deferred click runs here, from the event queue.
    QCoreApplication::processEvents();
    QCOMPARE(F.ButtonClicks + F.ToggleClicks, Clicks);
    QCOMPARE(F.Toggle->Checked(), Checked);
    // The interface's checked state follows the control's right after the deferred click.
    QCOMPARE(bool(Interface->state().checked), Checked);
    // A label offers no actions at all.
    QVERIFY(!F.Child("A & B")->actionInterface());
}

void TAccessibilityTest::pressLeavesNoPointerOverLook()
{
    TFixture F;
    QVERIFY(F.Show());
    // The pointer rests on bare ground, the point treeIsConsistent finds empty. After the press
    // the button must return to its up picture.
    MouseMove(&F.Form, QPoint(5, 190));
    F.Read(F.Button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    QCOMPARE(F.ButtonClicks, 1);
    // Pixel 23,23 lies inside the button, which starts at form position 20,20.
    QCOMPARE(QColor(Grab(&F.Form).pixel(23, 23)), QColor(UpColour));

    // With the pointer really over it, it keeps the pointer-over look.
    MouseMove(&F.Form, QPoint(25, 25));
    F.Read(F.Button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    QCOMPARE(F.ButtonClicks, 2);
    QCOMPARE(QColor(Grab(&F.Form).pixel(23, 23)), QColor(OverColour));
}

void TAccessibilityTest::editNamedByItsLabel()
{
    TFixture F;
    // No Show here: the edit's name and relation come from the label alone.
    QAccessibleInterface* Edit = Of(F.Edit);
    QAccessibleInterface* Label = F.Child("Jméno:");
    QCOMPARE(Edit->text(QAccessible::Name), QString("Jméno:"));
    // Asked from the label, exactly one Labelled pair comes back, naming the edit, and no
    // Controlled pair.
    const auto Relations = Label->relations(QAccessible::Labelled);
    QCOMPARE(Relations.size(), 1);
    QCOMPARE(Relations.first().first, Edit);
    QCOMPARE(Relations.first().second, QAccessible::Labelled);
    QVERIFY(Label->relations(QAccessible::Controlled).isEmpty());

    // The edit's name follows the label's current caption, without its &; it is not a copy taken
    // when the label was set.
    F.EditLabel->SetCaption("&Příjmení:");
    QCOMPARE(Edit->text(QAccessible::Name), QString("Příjmení:"));

    // The label outlives its edit box without a dangling relation.
    delete F.Edit;
    // Deleting the edit empties the label's relations, and the caption change after it must not
    // reach the deleted edit.
    QVERIFY(Label->relations(QAccessible::Labelled).isEmpty());
    F.EditLabel->SetCaption("Jméno:");
}

void TAccessibilityTest::glassButtonPressCloses()
{
    TFixture F;
    QVERIFY(F.Show());
    QAccessibleInterface* Glass = Of(F.Glass);
    // Without a name of its own, the glass button reads as a Button named "Zavřít".
    QCOMPARE(Describe(Glass), QString("Button \"Zavřít\""));
    QVERIFY(Glass->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    Glass->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // As with the other controls, the press is only queued; OnClick runs in processEvents.
    QCOMPARE(F.GlassClicks, 0);
    QCoreApplication::processEvents();
    QCOMPARE(F.GlassClicks, 1);
    // A name set on the widget replaces the default at once on the same interface.
    F.Glass->setAccessibleName("Zpět");
    QCOMPARE(Glass->text(QAccessible::Name), QString("Zpět"));
}

void TAccessibilityTest::coveredControlIsNotShowing()
{
    TFixture F;
    QVERIFY(F.Show());
    // Under stays invisible while Cover lies over it, even though its own visibility is on.
    QVERIFY(F.Child("Pod")->state().invisible);
    QVERIFY(!F.Child("A & B")->state().invisible);
    F.Cover->hide();
    QVERIFY(!F.Child("Pod")->state().invisible);
    // Hiding the form makes even uncovered controls read as invisible.
    F.Form.hide();
    QVERIFY(F.Child("A & B")->state().invisible);
}

void TAccessibilityTest::goneControlLeavesNoInterface()
{
    TFixture F;
    QVERIFY(F.Show());
    QAccessibleInterface* Label = F.Child("A & B");
    // Registered while the label lives; the id leads back to the same interface.
    const QAccessible::Id Id = QAccessible::uniqueId(Label);
    QCOMPARE(QAccessible::accessibleInterface(Id), Label);
    const int Before = F.Window()->childCount();
    delete F.Label;
    // Deleting the control removes its id, so a reader holding the id gets nothing back.
    QCOMPARE(QAccessible::accessibleInterface(Id), nullptr);
    QCOMPARE(F.Window()->childCount(), Before - 1);
    QVERIFY(!Children(F.Window()).contains("StaticText \"A & B\""));
    // A control hidden and shown again keeps its interface.
    QAccessibleInterface* Button = F.Read(F.Button);
    // Place is the button's index before it is hidden; being shown again must put the same
    // interface back at that index.
    const int Place = F.Window()->indexOfChild(Button);
    F.Button->SetVisible(false);
    QCOMPARE(F.Window()->indexOfChild(Button), -1);
    F.Button->SetVisible(true);
    QCOMPARE(F.Window()->child(Place), Button);
}

void TAccessibilityTest::goneWindowLeavesNoInterface()
{
    // Held by a unique_ptr so reset can destroy the whole fixture partway through the test.
    auto F = std::make_unique<TFixture>();
    QVERIFY(F->Show());
    std::vector<QAccessible::Id> Ids;
    std::vector<QAccessibleInterface*> Parents{F->Window()};
    while (!Parents.empty()) {
        QAccessibleInterface* Parent = Parents.back();
        Parents.pop_back();
        Ids.push_back(QAccessible::uniqueId(Parent));
        for (int I = 0; I < Parent->childCount(); ++I)
            Parents.push_back(Parent->child(I));
    }
    // The window plus the 11 descendants counted in treeIsConsistent.
    QCOMPARE(Ids.size(), size_t(12));
    F.reset();
    // Every id, the window's included, is gone once the form and the controls it owns are
    // destroyed.
    for (const QAccessible::Id Id : Ids)
        QCOMPARE(QAccessible::accessibleInterface(Id), nullptr);
}

void TAccessibilityTest::choicesReadAsRadioButtons()
{
    TFixture F;
    // A panel of toggles, one choice of which holds, as the difficulty drop-down has.
    auto* Group = new TPanel(&F.Form);
    Group->SetBounds(200, 140, 90, 50);
    auto AddChoice = [Group](int Top, const QString& Caption) {
        auto* Choice = new TJetCheckbox(Group);
        Choice->SetBounds(0, Top, 0, 0);
        Choice->SetBitmapUnchecked(CornerPicture(ButtonSize, UpColour));
        Choice->SetBitmapChecked(CornerPicture(ButtonSize, CheckedColour));
        Choice->SetCaption(Caption);
        return Choice;
    };
    TJetCheckbox* First = AddChoice(0, "Jedna");
    TJetCheckbox* Second = AddChoice(25, "Dvě");
    // Checked before the group is marked, so the checked state is read from the start.
    Second->SetChecked(true);
    // Marks the panel as a group named "Volba" before the window is shown, so its toggles read as
    // radio buttons.
    SetAccessibleChoices(Group, "Volba");
    QVERIFY(F.Show());

    QCOMPARE(Describe(Of(Group)), QString("Grouping \"Volba\""));
    QCOMPARE(Children(Of(Group)), (QStringList{"RadioButton \"Jedna\"", "RadioButton \"Dvě\""}));
    QVERIFY(F.Read(Second)->state().checkable);
    QVERIFY(F.Read(Second)->state().checked);
    QVERIFY(!F.Read(First)->state().checked);
    // A choice offers only the toggle action, as a check box does.
    QCOMPARE(F.Read(First)->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
    // Toggles of other surfaces stay check boxes.
    QCOMPARE(Describe(F.Read(F.Toggle)), QString("CheckBox \"Pauza\""));
}

namespace {

// A panel with a heading over a table of two columns and two rows, the bare strip below it
// standing for a close button.
struct TTableFixture {
    TForm Form;
    TPanel* Panel;
    TLabel* Heading;
    std::vector<TLabel*> Headers;
    std::vector<std::vector<TLabel*>> Rows;
    int Closed = 0;

    TTableFixture()
    {
        Form.SetClientSize(200, 120);
        Form.setFont(MakeFont("Arial", 11, true));
        Panel = new TPanel(&Form);
        Panel->SetBounds(0, 0, 200, 120);
        // With the border line on, the close strip given at 0,90 is read one pixel further in, at
        // 1,91 on the panel.
        Panel->SetBorderLine(true);
        // Closed counts panel clicks; the close button's press ends here.
        Panel->OnClick = [this] { ++Closed; };
        Heading = Add(10, 5, "Tabulka");
        Headers = {Add(10, 30, "A:"), Add(100, 30, "B:")};
        // Rows are indexed [row][column]; each label is made with Panel as parent.
        Rows = {{Add(10, 50, "a1"), Add(100, 50, "b1")}, {Add(10, 70, "a2"), Add(100, 70, "b2")}};
        // The heading is not passed in, so it stays an ordinary label beside the table.
        SetAccessibleTable(Panel, "Tabulka", Headers, Rows);
        // A strip below the last row (y 70), across nearly the panel's width, with no control of
        // its own.
        SetAccessibleCloseButton(Panel, QRect(0, 90, 198, 28));
    }

    TLabel* Add(int Left, int Top, const QString& Caption)
    {
        auto* Label = new TLabel(Panel);
        Label->SetBounds(Left, Top, 0, 0);
        Label->SetCaption(Caption);
        return Label;
    }

    bool Show() { return ShowForm(Form); }

    static QAccessibleInterface* Read(TGraphicControl* Control) { return TGraphicControlAccessible::Of(Control); }
};

} // namespace

void TAccessibilityTest::labelsReadAsTable()
{
    TTableFixture F;
    QVERIFY(F.Show());
    QAccessibleInterface* Panel = Of(F.Panel);
    // The table's labels become one Table child between the heading and the close button.
    QCOMPARE(Children(Panel), (QStringList{"StaticText \"Tabulka\"", "Table \"Tabulka\"", "Button \"Zavřít\""}));
    QAccessibleInterface* Table = Panel->child(1);
    QCOMPARE(Table->parent(), Panel);
    QCOMPARE(Panel->indexOfChild(Table), 1);
    QCOMPARE(Children(Table), (QStringList{"ColumnHeader \"A:\"", "ColumnHeader \"B:\"", "Cell \"a1\"", "Cell \"b1\"", "Cell \"a2\"", "Cell \"b2\""}));
    QAccessibleTableInterface* Cells = Table->tableInterface();
    QVERIFY(Cells);
    QCOMPARE(Cells->rowCount(), 2);
    QCOMPARE(Cells->columnCount(), 2);
    QCOMPARE(Cells->columnDescription(1), QString("B:"));
    // Row 2 is past the two rows, so cellAt returns nullptr.
    QCOMPARE(Cells->cellAt(2, 0), nullptr);
    for (int Row = 0; Row < 2; ++Row) {
        for (int Col = 0; Col < 2; ++Col) {
            QAccessibleInterface* Cell = Cells->cellAt(Row, Col);
            // The cell is the label's own interface, not a wrapper.
            QCOMPARE(Cell, TTableFixture::Read(F.Rows[Row][Col]));
            QCOMPARE(Cell->parent(), Table);
            // Two header cells come first, so row 1, column 0 gives 2 + 2 + 0 = 4, the "a2" cell.
            QCOMPARE(Table->indexOfChild(Cell), 2 + Row * 2 + Col);
            QCOMPARE(Cell->tableCellInterface()->rowIndex(), Row);
            QCOMPARE(Cell->tableCellInterface()->columnIndex(), Col);
            QCOMPARE(Cell->tableCellInterface()->table(), Table);
            QCOMPARE(Cell->tableCellInterface()->columnHeaderCells(),
                     QList<QAccessibleInterface*>{TTableFixture::Read(F.Headers[Col])});
            const QPoint Centre = Cell->rect().center();
            // Hit tests go one level at a time: the panel finds the table, and the table finds the
            // cell.
            QCOMPARE(Panel->childAt(Centre.x(), Centre.y()), Table);
            QCOMPARE(Table->childAt(Centre.x(), Centre.y()), Cell);
        }
    }
    // The table's rectangle starts at the first header's top-left.
    QCOMPARE(Table->rect().topLeft(), TTableFixture::Read(F.Headers[0])->rect().topLeft());
    // A heading is no cell.
    QVERIFY(!TTableFixture::Read(F.Heading)->tableCellInterface());

    // A cell tells of its new text itself.
    Told.clear();
    F.Rows[1][0]->SetCaption("a3");
    // cellAt(1, 0) is the a2 label's own interface, so its NameChanged news is the cell's.
    QCOMPARE(ToldAbout(Cells->cellAt(1, 0)), QStringList{"NameChanged"});
    QCOMPARE(Cells->cellAt(1, 0)->text(QAccessible::Name), QString("a3"));
}

void TAccessibilityTest::closeButtonClicksTheBareSurface()
{
    TTableFixture F;
    QVERIFY(F.Show());
    QAccessibleInterface* Close = Of(F.Panel)->child(2);
    // The strip given at 0,90 with size 198x28 is read one pixel further in on the panel, mapped
    // to screen coordinates.
    QCOMPARE(Close->rect(), QRect(F.Panel->mapToGlobal(QPoint(1, 91)), QSize(198, 28)));
    QCOMPARE(Of(F.Panel)->childAt(Close->rect().center().x(), Close->rect().center().y()), Close);
    QCOMPARE(Close->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    Close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The panel's click waits for the event loop, as the other presses do.
    QCOMPARE(F.Closed, 0);
    QCoreApplication::processEvents();
    QCOMPARE(F.Closed, 1);
    F.Form.hide();
    // The close button has no widget of its own, yet it reads as invisible once the form is
    // hidden.
    QVERIFY(Close->state().invisible);
}

void TAccessibilityTest::hiddenWidgetIsNotRead()
{
    TFixture F;
    auto* Flag = new QCheckBox("Příznak", &F.Form);
    Flag->hide();
    // The check box is hidden and then withdrawn from readers. Its interface must be invalid and
    // invisible, and it must be absent from the window's children.
    HideFromReaders(Flag);
    QVERIFY(F.Show());
    QVERIFY(!Of(Flag)->isValid());
    QVERIFY(Of(Flag)->state().invisible);
    // Qt's own news of its changes come with this interface, which the bridge cannot follow.
    QVERIFY(!Children(F.Window()).join(',').contains("Příznak"));
}

void TAccessibilityTest::applicationName()
{
    // The name given to InstallAccessibility in initTestCase.
    QCOMPARE(Of(qApp)->text(QAccessible::Name), QString("Zkouška"));
    QCOMPARE(Of(qApp)->role(), QAccessible::Application);
}

QTEST_MAIN(TAccessibilityTest)
#include "AccessibilityTest.moc"
