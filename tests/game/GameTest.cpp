// The game with no window: its states and the ways between them, what the buttons may do,
// the difficulty, the record check and the best results, on a real store.

#include "tests/game/GameTestSupport.h"

#include "game/Game.h"
#include "store/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A game on a store of its own, with the events it raised logged by name.
struct TFixture {
    // This fixture's XDG_CONFIG_HOME. It is removed along with the fixture.
    QTemporaryDir Home;
    std::unique_ptr<TSettingsStore> Store;
    // Declared after Store, so Game, which is built on *Store, is destroyed before the store.
    std::unique_ptr<TGame> Game;
    QStringList Events;
    // Holds what Subscribe returned for the fixture's lifetime. Declared last, so these go before
    // Game.
    std::vector<TSubscription> Subscriptions;

    // Writes the store's text (when not null) and, when asked, keeps every write out.
    explicit TFixture(const QByteArray& StoreText = {}, bool WritesFail = false)
    {
        // Every shuffle the same, none of them solved.
        TRandomGenerator::TimeOfDay = [] { return std::uint32_t(45296789); };
        // Set before the store is made, so the store file is looked for in Home.
        qputenv("XDG_CONFIG_HOME", Home.path().toLocal8Bit());
        // A null QByteArray writes no file at all, while an empty non-null one writes an empty
        // file.
        if (!StoreText.isNull()) {
            QFile File(StorePath());
            if (File.open(QIODevice::WriteOnly))
                File.write(StoreText);
        }
        if (WritesFail)
            QDir().mkpath(StorePath() + QStringLiteral(".lock"));
        // Named by file name only. Tests that read StorePath back rely on it being the same file.
        Store = std::make_unique<TSettingsStore>("zorvak.ini");
        Game = std::make_unique<TGame>(*Store);
        // Each raise appends the event's name. Name is a string literal, so the captured pointer
        // stays valid.
        const auto Log = [this](TListeners<>& Event, const char* Name) {
            Subscriptions.push_back(Event.Subscribe([this, Name] { Events << QString::fromLatin1(Name); }));
        };
        Log(Game->OnSecondsChanged, "seconds");
        Log(Game->OnStateChanged, "state");
        Log(Game->OnDifficultyChanged, "difficulty");
        Log(Game->OnRecordEarned, "record");
        Log(Game->OnBestResultsChanged, "best");
    }

    // Puts back the clock that the constructor replaced with a fixed time of day.
    ~TFixture() { TRandomGenerator::TimeOfDay = TRandomGenerator::ClockTimeOfDay; }

    QString StorePath() const { return Home.filePath(QStringLiteral("zorvak.ini")); }

    QByteArray StoreText() const
    {
        QFile File(StorePath());
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    }

    void Solve() { SolveBoard(Game->Board()); }

    // Runs the steps of a test row: "new", "pause", "tick <n>", "easy", "medium", "hard",
    // "solve"; the events of the last step are left in Events.
    void Play(const QStringList& Steps)
    {
        for (const QString& Step : Steps) {
            // Events is cleared before each step, so only the last step's events remain
            // afterwards.
            Events.clear();
            const QStringList Words = Step.split(QLatin1Char(' '));
            if (Step == QLatin1String("new"))
                Game->StartNewGame();
            else if (Step == QLatin1String("pause"))
                Game->TogglePause();
            else if (Words[0] == QLatin1String("tick")) {
                // "tick" alone ticks once ("tick 3" ticks three times). A count that is not a
                // number gives 0 ticks.
                for (int I = 0; I < Words.value(1, QStringLiteral("1")).toInt(); ++I)
                    Game->Tick();
            } else if (Step == QLatin1String("easy"))
                Game->ChooseDifficulty(Difficulties[0]);
            else if (Step == QLatin1String("medium"))
                Game->ChooseDifficulty(Difficulties[1]);
            else if (Step == QLatin1String("hard"))
                Game->ChooseDifficulty(Difficulties[2]);
            else if (Step == QLatin1String("solve"))
                Solve();
            else
                QFAIL(qPrintable(QStringLiteral("unknown step ") + Step));
        }
    }

    // A fresh store reads what is on disk; -1 means the key is missing.
    int Stored(const char* Name) const { return TSettingsStore("zorvak.ini").ReadInteger("options", Name, -1); }
};

QByteArray BestTimes(int Easy, int Medium, int Hard)
{
    // BestTimes(40, 15, 100) gives "[options]\nBestLi=40\nBestSi=15\nBestTi=100\n": times only, in
    // the order easy, medium, hard, with no names.
    return QStringLiteral("[options]\nBestLi=%1\nBestSi=%2\nBestTi=%3\n").arg(Easy).arg(Medium).arg(Hard).toUtf8();
}

} // namespace

class TGameTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithNoGame();
    void states_data();
    void states();
    void readDifficulty_data();
    void readDifficulty();
    void recordCheck_data();
    void recordCheck();
    void loadBestResults_data();
    void loadBestResults();
    void storeRecord_data();
    void storeRecord();
    void failedWrites_data();
    void failedWrites();
};

void TGameTest::startsWithNoGame()
{
    TFixture Fixture;
    const TGame& Game = *Fixture.Game;
    // With nothing stored, the game starts at size 4, the difficulty the rows call medium.
    QCOMPARE(Game.Difficulty().Size, 4);
    QCOMPARE(Game.Board().Size(), 4);
    QVERIFY(!Game.Board().Playing());
    QCOMPARE(Game.Seconds(), 0);
    QVERIFY(!Game.ClockRuns() && !Game.Paused() && !Game.InProgress());
    QVERIFY(Game.CanStartNewGame() && !Game.CanPause());
    for (const TDifficulty& Level : Difficulties)
        QCOMPARE(Game.Best(Level), (TBestResult{"Anonymní", 999}));
    QVERIFY(!Game.Record());
}

// The three states (no game, running, paused) and every way between them.
void TGameTest::states_data()
{
    QTest::addColumn<QStringList>("Steps");
    QTest::addColumn<bool>("Clock");
    QTest::addColumn<bool>("Paused");
    QTest::addColumn<bool>("InProgress");
    QTest::addColumn<bool>("CanStartNewGame");
    QTest::addColumn<bool>("CanPause");
    QTest::addColumn<bool>("Playing");
    QTest::addColumn<int>("Size");
    QTest::addColumn<int>("Seconds");
    QTest::addColumn<int>("Stored");
    QTest::addColumn<QStringList>("Events");

    // Step lists the rows build on: a game running 3 seconds, then paused, or then solved.
    const QStringList Running{"new", "tick 3"};
    const QStringList Paused{"new", "tick 3", "pause"};
    const QStringList Solved{"new", "tick 3", "solve"};
    const QStringList None;
    const QStringList State{"state"};
    // A new game raises seconds and then state.
    const QStringList NewGame{"seconds", "state"};
    const QStringList Chosen{"difficulty"};

    //                                                                        clock  paused  in prog new    pause  playing size secs stored events
    QTest::newRow("no game: pause does nothing") << QStringList{"pause"} << false << false << false << true << false << false << 4 << 0 << -1 << None;
    QTest::newRow("no game: new game") << QStringList{"new"} << true << false << true << true << true << true << 4 << 0 << -1 << NewGame;
    QTest::newRow("running: a tick") << QStringList{"new", "tick"} << true << false << true << true << true << true << 4 << 1 << -1 << QStringList{"seconds"};
    QTest::newRow("running: new game counts from 0") << Running + QStringList{"new"} << true << false << true << true << true << true << 4 << 0 << -1 << NewGame;
    QTest::newRow("running: pause") << Paused << false << true << true << false << true << true << 4 << 3 << -1 << State;
    QTest::newRow("paused: new game does nothing") << Paused + QStringList{"new"} << false << true << true << false << true << true << 4 << 3 << -1 << None;
    QTest::newRow("paused: resume") << Paused + QStringList{"pause"} << true << false << true << true << true << true << 4 << 3 << -1 << State;
    // Choosing a difficulty writes its size to "obtiz". Stored stays -1 in rows that choose none,
    // and choosing the current medium writes again.
    QTest::newRow("running: hard goes on with the count") << Running + QStringList{"hard"} << true << false << true << true << true << true << 5 << 3 << 5 << Chosen;
    QTest::newRow("running: medium again starts anew") << Running + QStringList{"medium"} << true << false << true << true << true << true << 4 << 3 << 4 << Chosen;
    QTest::newRow("paused: easy stays paused") << Paused + QStringList{"easy"} << false << true << true << false << true << true << 3 << 3 << 3 << Chosen;
    // With no game, a choice resizes the board but leaves it not playing.
    QTest::newRow("no game: easy lies solved") << QStringList{"easy"} << false << false << false << true << false << false << 3 << 0 << 3 << Chosen;
    QTest::newRow("running: solved") << Solved << false << false << false << true << false << false << 4 << 3 << -1 << State;
    QTest::newRow("solved: pause does nothing") << Solved + QStringList{"pause"} << false << false << false << true << false << false << 4 << 3 << -1 << None;
    QTest::newRow("solved: hard lies solved") << Solved + QStringList{"hard"} << false << false << false << true << false << false << 5 << 3 << 5 << Chosen;
    QTest::newRow("solved: new game") << Solved + QStringList{"new"} << true << false << true << true << true << true << 4 << 0 << -1 << NewGame;
    // Where a window lets the covered board take moves: the pause stays, and neither button
    // does anything until a difficulty is chosen.
    QTest::newRow("paused: solved behind the cover") << Paused + QStringList{"solve"} << false << true << false << false << false << false << 4 << 3 << -1 << State;
}

void TGameTest::states()
{
    QFETCH(QStringList, Steps);
    // Best times nobody beats: no record.
    TFixture Fixture(BestTimes(0, 0, 0));
    // The fixture does not load best results; each test that needs them calls this.
    Fixture.Game->LoadBestResults();
    Fixture.Play(Steps);

    const TGame& Game = *Fixture.Game;
    QTEST(Game.ClockRuns(), "Clock");
    QTEST(Game.Paused(), "Paused");
    QTEST(Game.InProgress(), "InProgress");
    QTEST(Game.CanStartNewGame(), "CanStartNewGame");
    QTEST(Game.CanPause(), "CanPause");
    QTEST(Game.Board().Playing(), "Playing");
    QTEST(Game.Board().Size(), "Size");
    // The Size column is checked twice: the board's size and the difficulty's size must agree.
    QTEST(Game.Difficulty().Size, "Size");
    QTEST(Game.Seconds(), "Seconds");
    QTEST(Fixture.Stored("obtiz"), "Stored");
    QTEST(Fixture.Events, "Events");
    QVERIFY(!Game.Record());
}

void TGameTest::readDifficulty_data()
{
    QTest::addColumn<QByteArray>("Store");
    QTest::addColumn<int>("Size");

    QTest::newRow("none stored") << QByteArray() << 4;
    QTest::newRow("3") << QByteArray("[options]\nobtiz=3\n") << 3;
    // The section name is matched in any case, and a hexadecimal value is read.
    QTest::newRow("5, as a hexadecimal number") << QByteArray("[OPTIONS]\nobtiz=0x5\n") << 5;
    QTest::newRow("4") << QByteArray("[options]\nobtiz=4\n") << 4;
    // A size with no difficulty falls back to the default 4, as does a value that is not a number.
    QTest::newRow("6, a board size with no difficulty") << QByteArray("[options]\nobtiz=6\n") << 4;
    QTest::newRow("no number") << QByteArray("[options]\nobtiz=abc\n") << 4;
}

void TGameTest::readDifficulty()
{
    QFETCH(QByteArray, Store);
    QFETCH(int, Size);
    TFixture Fixture(Store);
    Fixture.Game->ReadDifficulty();
    QCOMPARE(Fixture.Game->Difficulty().Size, Size);
    QCOMPARE(Fixture.Game->Board().Size(), Size);
    QVERIFY(!Fixture.Game->Board().Playing());
    // Only a size other than the default 4 raises "difficulty"; reading 4 raises nothing.
    QCOMPARE(Fixture.Events, Size == 4 ? QStringList() : QStringList({"difficulty"}));
    // Reading leaves the store's text unchanged byte for byte. When no file exists, both sides are
    // empty.
    QCOMPARE(Fixture.StoreText(), Store);
}

// A record beats the best time of the solved board's size strictly; a size without a
// difficulty has no best time to beat.
void TGameTest::recordCheck_data()
{
    QTest::addColumn<QStringList>("Steps");
    QTest::addColumn<int>("Size");
    QTest::addColumn<bool>("Record");

    // The medium best is 15. Solving at 15 seconds does not beat it strictly; solving at 14 does.
    QTest::newRow("medium in the best time") << QStringList{"new", "tick 15", "solve"} << 4 << false;
    QTest::newRow("medium a second faster") << QStringList{"new", "tick 14", "solve"} << 4 << true;
    QTest::newRow("easy a second faster") << QStringList{"easy", "new", "tick 39", "solve"} << 3 << true;
    // Easy 39 beats 40, and hard 0 beats 100, but hard 101 does not.
    QTest::newRow("hard a second slower") << QStringList{"hard", "new", "tick 101", "solve"} << 5 << false;
    QTest::newRow("hard at once") << QStringList{"hard", "new", "solve"} << 5 << true;
    // No ticks happen between the two pauses, so 50 + 49 = 99 seconds, which beats 100.
    QTest::newRow("hard after a pause") << QStringList{"hard", "new", "tick 50", "pause", "pause", "tick 49", "solve"} << 5 << true;
    // "size 6" is handled by recordCheck rather than Play. It resizes the board directly, with no
    // difficulty chosen.
    QTest::newRow("a size with no difficulty") << QStringList{"new", "size 6", "solve"} << 6 << false;
}

void TGameTest::recordCheck()
{
    QFETCH(QStringList, Steps);
    QFETCH(int, Size);
    QFETCH(bool, Record);
    TFixture Fixture(BestTimes(40, 15, 100));
    Fixture.Game->LoadBestResults();
    for (const QString& Step : Steps) {
        // Step.mid(5) is the text after "size ", so "size 6" gives 6.
        if (Step.startsWith(QLatin1String("size ")))
            Fixture.Game->Board().SetSize(Step.mid(5).toInt());
        else
            Fixture.Play({Step});
    }

    const TGame& Game = *Fixture.Game;
    QVERIFY(!Game.InProgress() && !Game.ClockRuns());
    // Play clears Events at each step, so these are the solve step's events only.
    QCOMPARE(Fixture.Events, Record ? QStringList({"state", "record"}) : QStringList({"state"}));
    QCOMPARE(Game.Record().has_value(), Record);
    if (Record)
        QCOMPARE(*Game.Record(), (TRecord{DifficultyOfSize(Size), Game.Seconds()}));
}

void TGameTest::loadBestResults_data()
{
    QTest::addColumn<QByteArray>("Store");
    QTest::addColumn<QStringList>("Names");
    QTest::addColumn<QList<int>>("Times");

    QTest::newRow("nothing stored") << QByteArray() << QStringList{"Anonymní", "Anonymní", "Anonymní"} << QList<int>{999, 999, 999};
    QTest::newRow("stored under names of any case")
        << QByteArray("[Options]\nBESTL=Eva\nbestLi=12\nBestS=Jan Novák\nBestSi=1500\n")
        << QStringList{"Eva", "Jan Novák", "Anonymní"} << QList<int>{12, 1500, 999};
    QTest::newRow("an empty name, a time of no number")
        << QByteArray("[options]\nBestT=\nBestTi=1x\n") << QStringList{"Anonymní", "Anonymní", ""} << QList<int>{999, 999, 999};
}

void TGameTest::loadBestResults()
{
    QFETCH(QByteArray, Store);
    QFETCH(QStringList, Names);
    QFETCH(QList<int>, Times);
    TFixture Fixture(Store);
    Fixture.Game->LoadBestResults();
    for (const TDifficulty& Level : Difficulties) {
        const TBestResult& Best = Fixture.Game->Best(Level);
        // RowOf turns a difficulty into its index in the Names and Times rows.
        QCOMPARE(QString::fromStdString(Best.Name), Names[RowOf(Level)]);
        QCOMPARE(Best.Seconds, Times[RowOf(Level)]);
    }
    // Loading the best results writes nothing to the store.
    QCOMPARE(Fixture.StoreText(), Store);
}

// What was earned is stored, whatever is played after: the record keeps its difficulty and
// seconds. A later name replaces the first.
void TGameTest::storeRecord_data()
{
    QTest::addColumn<QStringList>("After");
    QTest::addColumn<QStringList>("Names");

    QTest::newRow("at once") << QStringList{} << QStringList{"Eva"};
    QTest::newRow("after a new game at another difficulty")
        << QStringList{"hard", "new", "tick 5"} << QStringList{"Eva"};
    QTest::newRow("a second name, as after a session's save") << QStringList{} << QStringList{"Eva", "Eva Nová"};
    QTest::newRow("an empty name") << QStringList{} << QStringList{""};
}

void TGameTest::storeRecord()
{
    QFETCH(QStringList, After);
    QFETCH(QStringList, Names);
    // Easy's best is 40, so solving easy at 7 seconds in the next step earns a record.
    TFixture Fixture(BestTimes(40, 15, 100));
    TGame& Game = *Fixture.Game;
    Game.LoadBestResults();
    Fixture.Play({"easy", "new", "tick 7", "solve"});
    Fixture.Play(After);

    for (const QString& Name : Names) {
        Fixture.Events.clear();
        Game.StoreRecord(Name.toStdString());
        // Every StoreRecord raises "best" exactly once, the second call included.
        QCOMPARE(Fixture.Events, QStringList{"best"});
    }
    const std::string Name = Names.last().toStdString();
    // Only easy changes. Medium keeps the default name with the stored time of 15.
    QCOMPARE(Game.Best(Difficulties[0]), (TBestResult{Name, 7}));
    QCOMPARE(Game.Best(Difficulties[1]), (TBestResult{"Anonymní", 15}));
    const TSettingsStore Stored("zorvak.ini");
    // Keys written as BestLi are read back as bestLi. Hard's name was never written, so "?" comes
    // back for bestT.
    QCOMPARE(Stored.ReadString("options", "bestL", "?"), Name);
    QCOMPARE(Stored.ReadInteger("options", "bestLi", -1), 7);
    QCOMPARE(Stored.ReadString("options", "bestT", "?"), std::string("?"));
    QCOMPARE(Stored.ReadInteger("options", "bestTi", -1), 100);

    // Done with, the record stores nothing more.
    Game.DropRecord();
    // After DropRecord this call changes nothing, so easy keeps the name stored before.
    Game.StoreRecord("Jan");
    QCOMPARE(Game.Best(Difficulties[0]).Name, Name);
}

// A write that fails throws the store's error: a choice has taken effect before it, a record
// changes nothing and stays to be stored.
void TGameTest::failedWrites_data()
{
    QTest::addColumn<QByteArray>("Store");
    QTest::addColumn<QString>("Action");
    QTest::addColumn<QString>("Error");

    // The text each failing write is expected to throw.
    QTest::newRow("a choice, no section yet") << QByteArray() << "choice"
                                              << "Failed to create key options";
    QTest::newRow("a choice") << QByteArray("[options]\nobtiz=4\n") << "choice"
                              << "Failed to set data for 'obtiz'";
    QTest::newRow("a record") << BestTimes(40, 15, 100) << "record"
                              << "Failed to set data for 'BestS'";
}

void TGameTest::failedWrites()
{
    QFETCH(QByteArray, Store);
    QFETCH(QString, Action);
    TFixture Fixture(Store, true);
    TGame& Game = *Fixture.Game;
    Game.LoadBestResults();
    // Every row starts from a medium game that has run 3 seconds.
    Fixture.Play({"new", "tick 3"});

    QString Error;
    try {
        if (Action == QLatin1String("choice")) {
            Game.ChooseDifficulty(Difficulties[0]);
        } else {
            // Solving medium at 3 seconds beats 15 and earns a record. Events is cleared so that
            // only StoreRecord's events are checked.
            Fixture.Solve();
            Fixture.Events.clear();
            Game.StoreRecord("Eva");
        }
    } catch (const EStoreError& Failure) {
        Error = QString::fromStdString(Failure.what());
    }
    QTEST(Error, "Error");
    // In every row the store's text is unchanged.
    QCOMPARE(Fixture.StoreText(), Store);
    if (Action == QLatin1String("choice")) {
        // The choice took effect despite the throw: size 3, still playing, seconds kept at 3.
        QCOMPARE(Game.Difficulty().Size, 3);
        QCOMPARE(Game.Board().Size(), 3);
        QVERIFY(Game.Board().Playing());
        QCOMPARE(Game.Seconds(), 3);
    } else {
        QCOMPARE(Fixture.Events, QStringList());
        QCOMPARE(Game.Best(Difficulties[1]), (TBestResult{"Anonymní", 15}));
        // The record stays: medium at 3 seconds, ready to be stored again.
        QCOMPARE(*Game.Record(), (TRecord{&Difficulties[1], 3}));
    }
}

// Runs the tests with a QCoreApplication, so no widgets are made.
QTEST_GUILESS_MAIN(TGameTest)
#include "GameTest.moc"
