/*
 * Fills the info form with the game's icon at the top left and three Arial labels: the title, the
 * author caption and the author's name. The inherited overlay closes the window on any click.
 */
#include "info/AboutUnit.h"

#include "art/Art.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/Panel.h"

TAboutForm::TAboutForm(QWidget* Parent)
    : TInfoForm(217, 113, Parent)
{
    Picture = new TImage(ContentPanel);
    Picture->SetBounds(16, 16, 32, 32);
    Picture->SetPicture(ArtPicture(TArtPicture::Icon));
    Picture->SetAccessibleName(QStringLiteral("Zorvak"));
    setAccessibleName(QStringLiteral("About..."));
    setWindowTitle(QStringLiteral("About..."));
    setWindowRole(QStringLiteral("AboutForm"));
    Title = MakeLabel(56, 8, 0, 27, QStringLiteral("Zorvak"));
    AuthorCaption = MakeLabel(16, 72, 0, 13, QStringLiteral("autor:"));
    Author = MakeLabel(64, 80, 0, 16, AuthorName);
}
