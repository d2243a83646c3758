#pragma once

// What the tests of the best-players window and the record dialog share: a private store
// folder per case, the error box caught, and one run of the program's record windows.

#include "tests/support/WindowTestSupport.h"

#include "tests/game/GameTestSupport.h"

#include "controls/JetButton.h"
#include "controls/Label.h"
#include "controls/Panel.h"
#include "game/Game.h"
#include "scores/BestUnit.h"
#include "scores/ZadejUnit.h"
#include "services/ErrorBox.h"
#include "store/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

// A fresh, empty config folder for the store, and the texts of the error boxes shown meanwhile.
class TStoreFolder {
public:
    TStoreFolder()
    {
        FOldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", FDir.path().toUtf8());
        ErrorBoxHook = [this](const QString& Text) { Errors << Text; };
    }
    ~TStoreFolder()
    {
        ErrorBoxHook = nullptr;
        qputenv("XDG_CONFIG_HOME", FOldConfig);
    }
    TStoreFolder(const TStoreFolder&) = delete;
    TStoreFolder& operator=(const TStoreFolder&) = delete;

    QString Path() const { return FDir.path(); }
    QString IniPath() const { return FDir.path() + "/zorvak.ini"; }
    QByteArray IniBytes() const
    {
        QFile File(IniPath());
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    }

    QStringList Errors;

private:
    QTemporaryDir FDir;
    QByteArray FOldConfig;
};

// The record windows of one run of the program, on the store in the current config folder,
// with the game they show.
class TRecordRun {
public:
    TRecordRun()
        : Store("zorvak.ini")
        , Game(Store)
        , Best(Game)
        , Zadej(Game, &Best)
    {
        Game.LoadBestResults();
    }

    // Plays a game at a board size to its end after Seconds of the clock: a record where it
    // beats the best time.
    void Finish(int Size, int32_t Seconds)
    {
        Game.Board().SetSize(Size);
        Game.StartNewGame();
        for (int32_t I = 0; I < Seconds; ++I)
            Game.Tick();
        SolveBoard(Game.Board());
    }

    // Name, then time, of each row, "Lehká" first.
    QStringList Table() const
    {
        return {Best.LehkaNLabel->Caption(), Best.LehkaCLabel->Caption(),
                Best.StredniNLabel->Caption(), Best.StredniCLabel->Caption(),
                Best.TezkaNLabel->Caption(), Best.TezkaCLabel->Caption()};
    }

    void ClickOk() { MouseClick(Zadej.DialogPanel, OnPanel(Zadej.DialogPanel, Zadej.OkButon->BoundsRect().center())); }

    // A point of a panel's client area in the panel's own coordinates.
    static QPoint OnPanel(const TPanel* Panel, QPoint Client) { return Client + Panel->ClientRect().topLeft(); }

    TSettingsStore Store;
    TGame Game;
    TBestForm Best;
    TZadejForm Zadej;
};
