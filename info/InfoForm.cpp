/*
 * Builds the frame shared by the help and about windows. A bordered panel fills the client area,
 * and a glass button over the panel's inside sends any click to Close. MakeLabel puts the derived
 * forms' labels on that panel. PlaceForShowing centres the window once on the screen of its
 * parent, or on the primary screen.
 */
#include "info/InfoForm.h"

#include "controls/GlassButton.h"
#include "controls/Label.h"
#include "controls/Panel.h"
#include "services/Fonts.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

TInfoForm::TInfoForm(int Width, int Height, QWidget* Parent)
    : TForm(Parent)
{
    SetClientSize(Width, Height);
    ContentPanel = new TPanel(this);
    ContentPanel->SetBounds(0, 0, Width, Height);
    ContentPanel->SetBorderLine(true);

    CloseOverlay = new TGlassButton(ContentPanel);
    // The panel's border line bounds it: it catches the mouse everywhere inside the line.
    const QRect Inside = ContentPanel->ClientRect();
    CloseOverlay->SetBounds(0, 0, Inside.width(), Inside.height());
    CloseOverlay->OnClick = [this] { CloseOverlayClick(); };
}

TLabel* TInfoForm::MakeLabel(int Left, int Top, int Width, int FontHeight, const QString& Text,
                             bool WordWrap)
{
    auto* Label = new TLabel(ContentPanel);
    Label->SetFont(MakeFont(QStringLiteral("Arial"), FontHeight, true));
    Label->SetWordWrap(WordWrap);
    Label->SetBounds(Left, Top, Width, 0);
    Label->SetCaption(Text);
    return Label;
}

void TInfoForm::CloseOverlayClick() { Close(); }

void TInfoForm::PlaceForShowing()
{
    // FPlaced is set before the screen lookup, so a window that found no screen is not placed
    // again at a later showing.
    if (!FPlaced) {
        FPlaced = true;
        // With several screens, that of the window it belongs to.
        const QScreen* Desktop = parentWidget() ? ScreenOf(parentWidget()->window()) : QGuiApplication::primaryScreen();
        if (Desktop) {
            const QRect Area = Desktop->geometry();
            // The max with 0 pins a window larger than the screen to the screen's top-left corner.
            // A 289-pixel-wide window on a 1920-pixel screen goes 815 pixels in from the left.
            move(Area.left() + std::max(0, (Area.width() - width()) / 2),
                 Area.top() + std::max(0, (Area.height() - height()) / 2));
        }
    }
}
