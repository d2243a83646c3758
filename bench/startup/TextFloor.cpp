// The text floor: the least a Qt program does to show the main window's look in words. A
// frameless 333 x 281 window at the game's place, on the game's face colour, writing every
// text the game's window shows at rest in the game's fonts. The start-up benchmark measures
// the game against it. With --bare it writes nothing: the floor of any Qt window.
#include "services/Fonts.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class TTextFloor : public QWidget {
public:
    explicit TTextFloor(bool Bare)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
        , FBare(Bare)
    {
        setFixedSize(333, 281);
        move(200, 126);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter Painter(this);
        Painter.fillRect(rect(), QColor(0xDD, 0xDD, 0xDD));
        if (FBare)
            return;
        Painter.setPen(Qt::black);
        const int Flags = int(Qt::AlignCenter) | int(Qt::TextSingleLine) | int(Qt::TextShowMnemonic);
        Painter.setFont(MakeFont(QStringLiteral("Arial"), 11, true));
        const char* const Buttons[] = {"Nová hra", "Pauza", "Obtížnost", "Nejlepší...",
                                       "Nápověda", "About...", "Konec"};
        int Top = 40;
        for (const char* Caption : Buttons) {
            Painter.drawText(QRect(16, Top, 80, 25), Flags, QString::fromUtf8(Caption));
            Top += 32;
        }
        Painter.drawText(QPoint(128, 16), QStringLiteral("    Zorvak    "));
        Painter.setFont(MakeFont(QStringLiteral("Arial"), 12, true));
        Painter.drawText(QPoint(144, 46), QStringLiteral("Čas:"));
        Painter.drawText(QPoint(184, 46), QStringLiteral("000"));
        Painter.setFont(MakeFont(QStringLiteral("Courier New"), 24, true));
        for (int Cell = 0; Cell < 15; ++Cell)
            Painter.drawText(QRect(112 + Cell % 4 * 50, 56 + Cell / 4 * 50, 50, 50), Flags,
                             QString::number(Cell + 1));
    }

private:
    bool FBare;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication Application(argc, argv);
    InitFonts();
    TTextFloor Window(QCoreApplication::arguments().contains(QStringLiteral("--bare")));
    Window.show();
    return QApplication::exec();
}
