#pragma once

// One run of the program's windows on a config folder of its own, with the player's hand:
// clicks on the main window's controls, the drop-down, ticks of the clock, a solving move.

#include "tests/controls/ControlsTestSupport.h"

#include "app/Program.h"
#include "board/PuzzleGame.h"
#include "controls/ExplorerPopup.h"
#include "controls/Image.h"
#include "controls/JetButton.h"
#include "controls/JetCheckbox.h"
#include "controls/Label.h"
#include "controls/Panel.h"
#include "controls/Timer.h"
#include "services/ErrorBox.h"
#include "services/Fonts.h"
#include "store/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

// How the store is spoilt before the program starts.
enum class TStoreDamage {
    None,
    // zorvak.ini is a folder: nothing can be read or written.
    FileIsFolder,
    // The store's lock cannot be taken: the file reads, but no write gets through.
    LockIsFolder,
    // The config folder is a regular file.
    FolderIsFile,
};

class TRun {
public:
    QTemporaryDir Home;
    QStringList Errors;
    std::unique_ptr<TProgram> Program;
    TMainForm* Main = nullptr;

    // Writes the store's text (when not null), spoils it as asked, then makes the windows and
    // shows the main one.
    explicit TRun(const QByteArray& StoreText = {}, TStoreDamage Damage = TStoreDamage::None)
    {
        ErrorBoxHook = [this](const QString& Text) { Errors << Text; };
        // Every shuffle the same, so a test never meets a board that happens to come out solved.
        TRandomGenerator::TimeOfDay = [] { return std::uint32_t(45296789); };
        QDir(Home.path()).mkpath(QStringLiteral("config"));
        if (!StoreText.isNull()) {
            QFile File(StorePath());
            if (File.open(QIODevice::WriteOnly))
                File.write(StoreText);
        }
        switch (Damage) {
        case TStoreDamage::None: break;
        case TStoreDamage::FileIsFolder: QDir().mkpath(StorePath()); break;
        case TStoreDamage::LockIsFolder: QDir().mkpath(StorePath() + QStringLiteral(".lock")); break;
        case TStoreDamage::FolderIsFile: {
            QDir(ConfigFolder()).removeRecursively();
            QFile File(ConfigFolder());
            if (File.open(QIODevice::WriteOnly))
                File.write("not a folder");
            break;
        }
        }
        qputenv("XDG_CONFIG_HOME", ConfigFolder().toLocal8Bit());

        Program = std::make_unique<TProgram>();
        Main = &Program->MainForm;
        Main->show();
        Main->activateWindow();
        Exposed = QTest::qWaitForWindowExposed(Main);
    }

    ~TRun()
    {
        Program.reset();
        ErrorBoxHook = nullptr;
        TRandomGenerator::TimeOfDay = TRandomGenerator::ClockTimeOfDay;
    }

    bool Exposed = false;

    TGame& Game() const { return Program->Game; }

    QString ConfigFolder() const { return Home.filePath(QStringLiteral("config")); }
    QString StorePath() const { return ConfigFolder() + QStringLiteral("/zorvak.ini"); }

    QByteArray StoreText() const
    {
        QFile File(StorePath());
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    }

    // A value as a fresh copy of the store reads it.
    int Stored(const char* Section, const char* Name, int Default = -1) const
    {
        return TSettingsStore("zorvak.ini").ReadInteger(Section, Name, Default);
    }

    void Click(TGraphicControl* Control)
    {
        const QPoint Centre = Control->BoundsRect().center();
        MouseMove(Control->Parent(), Centre);
        MouseClick(Control->Parent(), Centre);
    }

    // Runs Action; once Ready holds while it runs (in a nested loop that Action opens), runs
    // Then, once. Returns whether Then ran.
    static bool During(const std::function<void()>& Action, const std::function<bool()>& Ready,
                       const std::function<void()>& Then)
    {
        bool Ran = false;
        QTimer Poll;
        Poll.setInterval(0);
        QObject::connect(&Poll, &QTimer::timeout, [&] {
            if (Ran || !Ready())
                return;
            Ran = true;
            Poll.stop();
            Then();
        });
        Poll.start();
        const TLoopRescue Rescue;
        Action();
        Poll.stop();
        return Ran && !Rescue.Fired();
    }

    // Opens the drop-down with "Obtížnost" and clicks a difficulty in it; false if it did not open.
    bool Choose(TJetCheckbox* Toggle)
    {
        return During([this] { Click(Main->ObtizButon); }, [this] { return Main->ObtizPopup->IsOpen(); },
                      [this, Toggle] { Click(Toggle); });
    }

    void Tick(int Count = 1)
    {
        for (int I = 0; I < Count; ++I)
            Main->CasTimer->OnTimer();
    }

    // Lays the board out solved and plays a move off it and back; the second move solves it
    // while a game runs. The record dialog that it may earn opens then, once the key has been
    // handled.
    void Solve()
    {
        TPuzzleBoard& Board = Game().Board();
        Board.SetSize(Board.Size());
        QTest::keyClick(Main->BoardView, Qt::Key_Down);
        QTest::keyClick(Main->BoardView, Qt::Key_Up);
        QCoreApplication::sendPostedEvents(Main, QEvent::MetaCall);
    }

    // Runs Action; a modal showing of Form that it opens is recorded and closed again.
    struct TModal {
        bool Shown = false;
        QPoint Position;
    };
    static TModal WhileModal(TForm* Form, const std::function<void()>& Action,
                             const std::function<void()>& Inside = {})
    {
        TModal Seen;
        During(
            Action, [Form] { return Form->isVisible(); }, [&] {
            Seen.Shown = Form->Modal();
            Seen.Position = Form->pos();
            if (Inside)
                Inside();
            Form->Close(); });
        return Seen;
    }

    // Each row of the board, left to right, from the top.
    QList<int> Cells() const
    {
        QList<int> Cells;
        const TPuzzleBoard& Board = Game().Board();
        for (int Row = 0; Row < Board.Size(); ++Row)
            for (int Col = 0; Col < Board.Size(); ++Col)
                Cells << Board.Cells(Col, Row);
        return Cells;
    }

    static QList<int> SolvedCells(int Size)
    {
        QList<int> Cells;
        for (int I = 1; I < Size * Size; ++I)
            Cells << I;
        return Cells << 0;
    }

    // Whether the pause panel lies over the board.
    bool CoverInFront() const
    {
        return Main->childAt(Main->BoardView->geometry().center()) == Main->PauzaPanel;
    }

    TJetCheckbox* Toggle(int Size) const
    {
        switch (Size) {
        case 3: return Main->ObtizLehka;
        case 4: return Main->ObtizStredni;
        default: return Main->ObtizTezka;
        }
    }

    // The size whose toggle alone is checked, 0 if not exactly one is.
    int CheckedDifficulty() const
    {
        int Found = 0;
        for (int Size : {3, 4, 5}) {
            if (Toggle(Size)->Checked()) {
                if (Found)
                    return 0;
                Found = Size;
            }
        }
        return Found;
    }
};
