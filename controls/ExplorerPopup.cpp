#include "controls/ExplorerPopup.h"

#include "controls/Form.h"
#include "controls/Panel.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

TExplorerPopup::TExplorerPopup(QWidget* Owner)
    : QObject(Owner)
    , FOwner(Owner)
    , FPanel(new TPanel(Owner))
{
    FPanel->hide();
    ScreenArea = [this] {
        const QScreen* Screen = FOwner ? ScreenOf(FOwner->window()) : QGuiApplication::primaryScreen();
        return Screen ? Screen->geometry() : QRect();
    };
}

TExplorerPopup::~TExplorerPopup()
{
    CloseUp();
}

QPoint TExplorerPopup::Placement(QPoint AnchorTopLeft, int AnchorHeight, QSize PanelSize, const QRect& Screen)
{
    const int ScreenRight = Screen.x() + Screen.width();
    const int ScreenBottom = Screen.y() + Screen.height();
    QPoint At(AnchorTopLeft.x(), AnchorTopLeft.y() + AnchorHeight);
    if (ScreenBottom < At.y() + PanelSize.height())
        At.setY(AnchorTopLeft.y() - PanelSize.height());
    if (ScreenRight < At.x() + PanelSize.width())
        At.setX(ScreenRight - PanelSize.width());
    return At;
}

void TExplorerPopup::DropDown(const QRect& Anchor)
{
    if (FWindow || !FOwner)
        return;
    // The keyboard stays with the window that had it: the drop-down's own window neither asks
    // for it when shown nor takes it when clicked. A window of the tool-tip kind is one that
    // no window manager takes over: it opens exactly where it is put, above the rest, with no
    // taskbar entry and no call for attention, and where the window system places windows
    // itself it is a pop-up placed relative to the owner's window. Unlike a menu's pop-up it
    // grabs neither the pointer nor the keyboard.
    FWindow = new QWidget(FOwner->window(), Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    FWindow->setAccessibleName(FPanel->accessibleName());
    // Tells the window apart to tools; nothing shows it.
    FWindow->setWindowRole(QStringLiteral("ExplorerPopup"));
    FWindow->setAttribute(Qt::WA_ShowWithoutActivating);
    FKeyboardOwner = QApplication::activeWindow();
    FWindow->setFixedSize(FPanel->size());
    KeepSizeAcrossScales(FWindow);
    FPanel->setParent(FWindow);
    FPanel->move(0, 0);
    FPanel->show();
    // Where the program cannot place its windows, only the window system knows where the
    // screen ends: it places the drop-down against the anchor.
    if (WindowPositionsKnown())
        FWindow->move(Placement(FOwner->window()->mapToGlobal(Anchor.topLeft()), Anchor.height(), FPanel->size(), ScreenArea()));
    else
        AskPopupPlacement(FWindow, Anchor);

    qApp->installEventFilter(this);
    FWindow->show();
    QEventLoop Loop;
    FLoop = &Loop;
    Loop.exec();
    FLoop = nullptr;
    // The loop also ends when the whole program is told to exit.
    CloseUp();
}

void TExplorerPopup::CloseUp()
{
    if (!FWindow)
        return;
    qApp->removeEventFilter(this);
    // Where the window system gave it the keyboard all the same, it goes back at once.
    const bool HadKeyboard = FWindow->isActiveWindow();
    FPanel->hide();
    FPanel->setParent(FOwner);
    FPanel->hide();
    FWindow->hide();
    // Closing may come from a click inside the window, still on the stack.
    FWindow->deleteLater();
    FWindow = nullptr;
    if (HadKeyboard)
        ReturnKeyboard();
    if (FLoop)
        FLoop->exit();
}

void TExplorerPopup::ReturnKeyboard()
{
    if (FKeyboardOwner && FKeyboardOwner->isVisible())
        FKeyboardOwner->activateWindow();
}

bool TExplorerPopup::Inside(const QObject* Target, QPoint ScreenPos) const
{
    // A press reaches the drop-down's window first, then the widget under the pointer.
    const auto* Widget = qobject_cast<const QWidget*>(Target);
    if (Target == FWindow->windowHandle() || (Widget && Widget->window() == FWindow))
        return true;
    // Without known window positions a screen point says nothing about where a press fell.
    if (!WindowPositionsKnown())
        return false;
    const QRect Frame = FWindow->geometry();
    return Frame.x() <= ScreenPos.x() && ScreenPos.x() <= Frame.x() + Frame.width()
        && Frame.y() <= ScreenPos.y() && ScreenPos.y() <= Frame.y() + Frame.height();
}

bool TExplorerPopup::eventFilter(QObject* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick: {
        const auto* Mouse = static_cast<const QMouseEvent*>(Event);
        if (FWindow && Mouse->button() == Qt::LeftButton && !Inside(Watched, Mouse->globalPosition().toPoint()))
            CloseUp();
        break;
    }
    case QEvent::Quit:
        CloseUp();
        break;
    case QEvent::WindowActivate:
        if (Watched == FWindow)
            ReturnKeyboard();
        break;
    case QEvent::Hide:
        // The window system may close the drop-down's own window too.
        if (Watched == FWindow || (FOwner && Watched == FOwner->window()))
            CloseUp();
        break;
    default:
        break;
    }
    // The press goes on to what lies under the pointer.
    return false;
}
