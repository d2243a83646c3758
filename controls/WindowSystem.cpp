#include "controls/WindowSystem.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// Follows one window's screen and scale; goes with the window.
class TScaleKeeper : public QObject {
public:
    explicit TScaleKeeper(QWidget* Window)
        : QObject(Window)
        , FWindow(Window)
    {
        setObjectName(Name());
        Window->installEventFilter(this);
    }

    static TScaleKeeper* Of(const QWidget* Window)
    {
        return static_cast<TScaleKeeper*>(Window->findChild<QObject*>(Name(), Qt::FindDirectChildrenOnly));
    }
    static QString Name() { return QStringLiteral("TScaleKeeper"); }

    // The window manager moves the window from now until the pointer is seen again.
    void NoteSystemMove() { FSystemMove = true; }

    void Settle()
    {
        const QList<QScreen*> Screens = QGuiApplication::screens();
        const bool Mixed = std::any_of(Screens.begin(), Screens.end(), [&](const QScreen* Screen) {
            return Screen->devicePixelRatio() != Screens.front()->devicePixelRatio();
        });
        if (!Mixed)
            return;
        FRatio = 0;
        RestoreSoon();
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched != FWindow)
            return false;
        // Shown, the window has the size of its scale; later changes follow.
        if (Event->type() == QEvent::Show && !FPending && FWindow->windowHandle())
            FRatio = FWindow->windowHandle()->devicePixelRatio();
        if (ScaleMayHaveChanged(Event->type()))
            RestoreSoon();
        if (FSystemMove && SystemMoveOver(Event->type())) {
            FSystemMove = false;
            RestoreSoon();
        }
        return false;
    }

private:
    static bool ScaleMayHaveChanged(QEvent::Type Type)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        if (Type == QEvent::DevicePixelRatioChange)
            return true;
#endif
        return Type == QEvent::ScreenChangeInternal;
    }

    static bool SystemMoveOver(QEvent::Type Type)
    {
        switch (Type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Enter:
        case QEvent::Hide:
            return true;
        default:
            return false;
        }
    }

    void RestoreSoon()
    {
        // After Qt has taken in the new screen and scale, in whichever order it tells them.
        if (!FPending)
            QTimer::singleShot(0, this, [this] { Restore(); });
        FPending = true;
    }

    void Restore()
    {
        FPending = false;
        QWindow* Handle = FWindow->windowHandle();
        if (!Handle || !FWindow->isVisible())
            return;
        // A move to a screen of the same scale changes nothing.
        const qreal Ratio = Handle->devicePixelRatio();
        if (Ratio == FRatio)
            return;
        const QSize Fixed = FWindow->minimumSize();
        const bool FixedSize = Fixed == FWindow->maximumSize() && !Fixed.isEmpty();
        FWindow->update();
        if (FixedSize && FSystemMove) {
            // Not asked while the window manager moves the window, with its place of a moment
            // ago: the manager learns the size in the new scale's pixels and keeps the window
            // to it. Asked once the move is over, where it did not.
            Handle->setMaximumSize(Fixed + QSize(1, 1));
            Handle->setMaximumSize(Fixed);
            return;
        }
        // Asked again even where Qt believes the window has that size: the window system's
        // window may still have the pixels of the former scale. At the place the window was
        // given, which its handle may not know yet if it was moved while being shown.
        if (FixedSize)
            Handle->setGeometry(QRect(FWindow->geometry().topLeft(), Fixed));
        FRatio = Ratio;
        // Painted again once Qt has taken the new size in too (Qt 6.8 may paint in between at
        // the former one).
        QTimer::singleShot(0, FWindow, [Window = FWindow] { Window->update(); });
    }

    QWidget* FWindow;
    bool FPending = false;
    bool FSystemMove = false;
    // The scale the window last took its size and pixels at.
    qreal FRatio = 0;
};

} // namespace

namespace {

bool Wayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

bool WindowPositionsKnown()
{
    return !Wayland();
}

bool RaisesBlockedWindows()
{
    // sway does, and only marks a window urgent that asks for the keyboard. It names its
    // socket to every program it starts.
    return Wayland()
        && (qEnvironmentVariableIsSet("SWAYSOCK")
            || qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("sway"), Qt::CaseInsensitive));
}

bool ClientHangsAtExit()
{
    // Qt's Wayland client, while it joins its event threads: a read prepared just as a thread
    // quits is never cancelled, and the other thread waits on it.
    return Wayland();
}

QRect WindowSystemRect(const QRect& Rect, qreal Scale)
{
    const QPoint TopLeft(qRound(Rect.x() * Scale), qRound(Rect.y() * Scale));
    const QPoint End(qRound((Rect.x() + Rect.width()) * Scale), qRound((Rect.y() + Rect.height()) * Scale));
    return QRect(TopLeft, QSize(End.x() - TopLeft.x(), End.y() - TopLeft.y()));
}

void AskPopupPlacement(QWidget* Popup, const QRect& Anchor)
{
    const QWidget* Parent = Popup->parentWidget()->window();
    Popup->move(Parent->mapToGlobal(QPoint(Anchor.x(), Anchor.y() + Anchor.height())));
    // An xdg_positioner: Qt passes these properties on as they are, in the compositor's
    // pixels, which QT_SCALE_FACTOR makes larger than ours.
    Popup->createWinId();
    QWindow* Handle = Popup->windowHandle();
    Handle->setProperty("_q_waylandPopupAnchorRect", WindowSystemRect(Anchor, WindowSystemScale(ScreenOf(Parent))));
    Handle->setProperty("_q_waylandPopupAnchor", QVariant::fromValue(Qt::Edges(Qt::BottomEdge | Qt::LeftEdge)));
    Handle->setProperty("_q_waylandPopupGravity", QVariant::fromValue(Qt::Edges(Qt::BottomEdge | Qt::RightEdge)));
    // slide_y and flip_y: the compositor flips first, and slides where that does not fit.
    Handle->setProperty("_q_waylandPopupConstraintAdjustment", QVariant::fromValue(2u | 8u));
}

QScreen* ScreenOf(const QWidget* Window)
{
    if (!WindowPositionsKnown())
        return Window->screen();
    const QRect Frame = Window->frameGeometry();
    if (QScreen* Under = QGuiApplication::screenAt(Frame.center()))
        return Under;
    // Off every screen: the nearest, measured from the window's middle.
    QScreen* Nearest = QGuiApplication::primaryScreen();
    qint64 Best = -1;
    for (QScreen* Screen : QGuiApplication::screens()) {
        const QRect Area = Screen->geometry();
        const QPoint Closest(std::clamp(Frame.center().x(), Area.left(), Area.right()),
                             std::clamp(Frame.center().y(), Area.top(), Area.bottom()));
        const QPoint Gap = Closest - Frame.center();
        const qint64 Distance = qint64(Gap.x()) * Gap.x() + qint64(Gap.y()) * Gap.y();
        if (Best < 0 || Distance < Best) {
            Best = Distance;
            Nearest = Screen;
        }
    }
    return Nearest;
}

QRect TScreenArea::DeviceArea() const
{
    return QRect(Area.topLeft(), QSize(qRound(Area.width() * Scale), qRound(Area.height() * Scale)));
}

QPointF TScreenArea::ToDevice(QPointF Point) const
{
    return (Point - Area.topLeft()) * Scale + Area.topLeft();
}

QPointF TScreenArea::FromDevice(QPointF Point) const
{
    return (Point - Area.topLeft()) / Scale + Area.topLeft();
}

TScreenArea AreaOf(const QScreen* Screen)
{
    return {Screen->geometry(), Screen->devicePixelRatio()};
}

QList<TScreenArea> ScreenAreas()
{
    QList<TScreenArea> Areas;
    const QScreen* Primary = QGuiApplication::primaryScreen();
    for (const QScreen* Screen : QGuiApplication::screens()) {
        const TScreenArea Area = AreaOf(Screen);
        if (Screen == Primary)
            Areas.prepend(Area);
        else
            Areas.append(Area);
    }
    return Areas;
}

namespace {

const TScreenArea* Holding(QPoint Point, const QList<TScreenArea>& Screens, bool Device)
{
    for (const TScreenArea& Screen : Screens)
        if ((Device ? Screen.DeviceArea() : Screen.Area).contains(Point))
            return &Screen;
    return nullptr;
}

QPoint Floor(QPointF Point)
{
    return QPoint(int(std::floor(Point.x())), int(std::floor(Point.y())));
}

} // namespace

bool StripWithinReach(const QRect& Strip, const QList<TScreenArea>& Screens)
{
    if (Screens.isEmpty())
        return false;
    const TScreenArea* Placing = Holding(Strip.topLeft(), Screens, false);
    if (!Placing)
        Placing = &Screens.first();
    const QRect Device(Placing->ToDevice(Strip.topLeft()).toPoint(),
                       QSize(qRound(Strip.width() * Placing->Scale), qRound(Strip.height() * Placing->Scale)));
    // On a screen of another scale the window would be drawn at the wrong one, and across a
    // gap that no pointer crosses.
    return std::any_of(Screens.begin(), Screens.end(), [&](const TScreenArea& Screen) {
        return qFuzzyCompare(Screen.Scale, Placing->Scale) && Screen.DeviceArea().intersects(Device);
    });
}

QPoint DevicePoint(QPointF Point, const QList<TScreenArea>& Screens, const TScreenArea& Fallback)
{
    const TScreenArea* Screen = Holding(Floor(Point), Screens, false);
    return Floor((Screen ? *Screen : Fallback).ToDevice(Point) + QPointF(0.5, 0.5));
}

QPoint PointerDevicePoint(QPointF EventPosition, const QList<TScreenArea>& Screens, const TScreenArea& Fallback)
{
    // Where screens of different scales meet, an event's position is not placed by the screen
    // under the pointer in every Qt (6.8 goes by the window's); the pointer's own position is.
    const bool Mixed = std::any_of(Screens.begin(), Screens.end(),
                                   [&](const TScreenArea& Screen) { return !qFuzzyCompare(Screen.Scale, Fallback.Scale); });
    return DevicePoint(Mixed ? QPointF(QCursor::pos()) : EventPosition, Screens, Fallback);
}

QPoint LogicalPoint(QPoint Point, const QList<TScreenArea>& Screens, const TScreenArea& Fallback)
{
    const TScreenArea* Screen = Holding(Point, Screens, true);
    return (Screen ? *Screen : Fallback).FromDevice(Point).toPoint();
}

void KeepSizeAcrossScales(QWidget* Window)
{
    new TScaleKeeper(Window);
}

void SettleScale(QWidget* Window)
{
    if (TScaleKeeper* Keeper = TScaleKeeper::Of(Window))
        Keeper->Settle();
}

bool StartSystemMove(QWidget* Window)
{
    QWindow* Handle = Window->windowHandle();
    if (!Handle || !Handle->startSystemMove())
        return false;
    if (TScaleKeeper* Keeper = TScaleKeeper::Of(Window))
        Keeper->NoteSystemMove();
    return true;
}

qreal WindowSystemScale(const QScreen* Screen)
{
    bool Valid = false;
    qreal Scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&Valid);
    if (!Valid || Scale <= 0)
        Scale = 1;
    // "name=factor;..." or one factor a screen, in the screens' order.
    const QStringList Entries = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (qsizetype I = 0; I < Entries.size(); ++I) {
        const qsizetype Equals = Entries[I].indexOf(QLatin1Char('='));
        const bool Ours = Equals < 0 ? QGuiApplication::screens().value(I) == Screen
                                     : Screen && Entries[I].left(Equals) == Screen->name();
        const qreal Factor = Entries[I].mid(Equals + 1).toDouble(&Valid);
        if (Ours && Valid && Factor > 0)
            Scale *= Factor;
    }
    return Scale;
}
