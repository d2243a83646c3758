#include "board/PuzzleGame.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication Application(argc, argv);

    QWidget Window;
    Window.setWindowTitle(QStringLiteral("Zorvak"));
    Window.setFixedSize(216, 216);
    auto *Board = new TPuzzleGame(&Window);
    Board->move(8, 8);
    Board->setFocus();
    Board->StartNewGame(true);
    Window.show();

    return Application.exec();
}
