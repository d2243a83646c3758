/*
 * Builds the help window on the shared info form: a heading, a grey subheading, and five
 * word-wrapped labels of running text at fixed tops. The last block is put together from the
 * author constants declared in the about window's header.
 */
#include "info/HelpUnit.h"

#include "controls/Label.h"
#include "info/AboutUnit.h"

#include <QColor>

THelpForm::THelpForm(QWidget* Parent)
    : TInfoForm(289, 433, Parent)
{
    setAccessibleName(QStringLiteral("Nápověda"));
    // Shown by window lists only; the role tells the window apart to tools.
    setWindowTitle(QStringLiteral("Nápověda"));
    setWindowRole(QStringLiteral("HelpForm"));
    Heading = MakeLabel(16, 16, 0, 24, QStringLiteral("Nápověda"));
    Subheading = MakeLabel(72, 40, 0, 15, QStringLiteral("k programu Zorvak"));
    Subheading->SetFontColor(QColor(91, 91, 91));

    // One running text cut into pieces: a sentence runs on from one block into the next.
    struct TBlock {
        int Top;
        int Width;
        QString Text;
    };
    // The tops are fixed numbers and do not follow the text. Each block must leave room for the
    // wrapped lines of the block above it at font height 11, so longer text there needs a larger
    // top below.
    const TBlock Blocks[] = {
        {72, 265, QStringLiteral("Tento program, tedy hra je podle klasické hry, kde se posunují zamíchané kostky, aby "
                                 "se čísla seřadila od nejmenšího čísla po číslo největší. Stejná pravidla platí i u "
                                 "této hry. Navíc se Vám počítá čas, a pokud ho máte dobrý, zapíšete se")},
        {142, 264, QStringLiteral(" do tabulky nejlepších. K dispozici máte také tři různé obtížnosti - lehkou, střední "
                                  "a těžkou. Jednotlivé obtížnosti se liší počtem tlašítek k přesunutí. U lehké je to 8, "
                                  "u střední 15 a u těžké 24. Hru můžete také na chvíli pauznout tlačítkem ")},
        {212, 265, QStringLiteral("pauza. Během pauzy se Vám sice zastaví čas, ale také skryje hrací pole. Tlačítkem "
                                  "konec potom ukončíte program.")},
        {264, 264, QStringLiteral("Tato hra vznikla jako součást programu Velbor, abyste si mohli zkrátit dlouhé chvíle "
                                  "a menuseli hrát pouze hledání min či solitaire. Tato hra však může být šířena i "
                                  "samostatně jako tzv. freeware. To znamená, že ji můžete volně používat a dál "
                                  "kopírovat. ")},
        {360, 265, QStringLiteral("Pokud se Vám hra líbila, můžete mi cokoliv poslat na mou adresu ") + AuthorName + QStringLiteral(", ") + AuthorAddress + QStringLiteral(" nebo e-mailnout na ") + AuthorMail},
    };
    // The count 5 must match both the Blocks array and TextBlocks[5], so adding a block means
    // changing all three.
    for (int I = 0; I < 5; ++I)
        TextBlocks[I] = MakeLabel(8, Blocks[I].Top, Blocks[I].Width, 11, Blocks[I].Text, true);
    // Only the third block gets an explicit colour; the other blocks keep the label's own colour.
    TextBlocks[2]->SetFontColor(Qt::black);
}
