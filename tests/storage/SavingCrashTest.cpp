// A save that dies half way. The folder holds game A; game B is being saved over it when
// the process is killed (or a file cannot be written). Whatever the point, the next start
// must find game A whole, game B whole, or no game: never a mix, never a broken table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "flow/GameResume.h"
#include "storage/Files.h"
#include "storage/Saving.h"
#include "tests/storage/SaveFixture.h"

namespace fs = std::filesystem;

namespace savetest {
namespace {

enum class Outcome { GameA, GameB, NoGame, Mixed };

bool SameGame(const Saving::SavedGame& x, const Saving::SavedGame& y) {
    if (x.gameTime != y.gameTime || x.steps != y.steps || x.isTimeAttack != y.isTimeAttack ||
        x.closedStackReturned != y.closedStackReturned || x.tableau != y.tableau ||
        x.foundations != y.foundations || x.waste != y.waste || x.stock != y.stock)
        return false;
    for (std::size_t i = 0; i < x.cards.size(); ++i) {
        const CardData &a = x.cards[i], &b = y.cards[i];
        if (a.suit != b.suit || a.number != b.number || a.idInStack != b.idInStack ||
            a.idInDeck != b.idInDeck || a.isOpened != b.isOpened)
            return false;
    }
    return true;
}

// What the next start would find: the newest whole set is read and checked before the table
// is touched, so reading the folder decides between a resume and an empty table.
Outcome Classify(const std::string& folder, const Saving::SavedGame& a, const Saving::SavedGame& b) {
    try {
        Saving::SavedGame found = Saving::ReadNewest(folder);
        if (SameGame(found, a)) return Outcome::GameA;
        if (SameGame(found, b)) return Outcome::GameB;
        return Outcome::Mixed;
    } catch (const std::exception&) {
        return Outcome::NoGame;
    }
}

// Entries of a folder that a completed save or start does not leave: temporary files and
// staging folders.
int Leftovers(const fs::path& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        n += name.find(".tmp") != std::string::npos || name.starts_with("SavedGame");
    }
    return n;
}

// The piles of the table on screen, as the saved game lists them.
std::vector<std::vector<int>> PileIds(const TableView& view) {
    std::vector<std::vector<int>> ids;
    for (const auto& pile : view) {
        ids.emplace_back();
        for (const CardView& card : pile) ids.back().push_back(card.idInDeck);
    }
    return ids;
}

std::vector<std::vector<int>> PileIds(const Saving::SavedGame& game) {
    std::vector<std::vector<int>> ids;
    for (const auto& pile : game.tableau) ids.push_back(pile.cardsIds);
    for (const auto& pile : game.foundations) ids.push_back(pile.cardsIds);
    ids.push_back(game.waste.cardsIds);
    ids.push_back(game.stock.cardsIds);
    return ids;
}

class SavingCrashTest : public SaveFixture {
protected:
    // Game A saved in the folder (and kept in a copy), game B dealt on the table.
    void SetUpGames() {
        Deal(21);
        Play(2);
        GameResume::SaveGame();
        gameA = Saving::Read(folder.string());
        copyA = folder.string() + "-A";
        fs::remove_all(copyA);
        fs::copy(folder, copyA);
        Deal(26, true);
        Play(3);
        gameB = Saving::TakeTable(Game::Instance()->GameTime(), Game::Steps(), Game::isTimeAttack);
        ASSERT_FALSE(SameGame(gameA, gameB));
    }
    void ResetTo(const fs::path& copy, const fs::path& target) const {
        fs::remove_all(target);
        fs::copy(copy, target);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(copyA, ignored);
        SaveFixture::TearDown();
    }

    Saving::SavedGame gameA, gameB;
    fs::path copyA;
};

TEST_F(SavingCrashTest, ASaveStoppedAtAFileLeavesTheOldGameOrTheNew) {
    SetUpGames();
    // The first, a middle and the last card, a pile of each kind, and the seal itself.
    const std::vector<std::string> names = {"/Card0.json",       "/Card25.json",      "/Card51.json",
                                            "/CardsStack0.json", "/FinalStack3.json", "/OpenedStack.json",
                                            "/ClosedStack.json", "/LastGameData"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ResetTo(copyA, folder);
        // A folder in the file's place, with something in it, can be neither replaced nor
        // removed: the new game is saved whole but cannot be put in place at that file.
        fs::remove(Path(name));
        fs::create_directories(Path(name) + "/blocked");
        EXPECT_NO_THROW(GameResume::SaveGame());
        fs::remove_all(Path(name));
        EXPECT_EQ(Classify(folder.string(), gameA, gameB), Outcome::GameB);
        // The next start puts it in place, for the earlier versions that read only these.
        Saving::TidyAtStart(folder.string());
        EXPECT_EQ(Leftovers(folder), 0);
        Saving::SavedGame inPlace = Saving::Read(folder.string());
        EXPECT_TRUE(SameGame(inPlace, gameB));
    }
    // A full disk: the new game cannot be written at all, and the old one stays.
    ResetTo(copyA, folder);
    {
        rlimit normal{};
        getrlimit(RLIMIT_FSIZE, &normal);
        auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit small = normal;
        small.rlim_cur = 3;
        setrlimit(RLIMIT_FSIZE, &small);
        EXPECT_THROW(GameResume::SaveGame(), std::runtime_error);
        setrlimit(RLIMIT_FSIZE, &normal);
        signal(SIGXFSZ, oldHandler);
    }
    EXPECT_EQ(Classify(folder.string(), gameA, gameB), Outcome::GameA);
    EXPECT_EQ(Leftovers(folder), 0);
    ResetTo(copyA, folder);
    GameResume::SaveGame();
    EXPECT_EQ(Classify(folder.string(), gameA, gameB), Outcome::GameB);
    EXPECT_EQ(Leftovers(folder), 0);
}

// Where the trials run: QUENLOW_CRASH_DIR when set (to measure on a given disk), else a
// memory file system when there is one (a kill is a kill there too, and 300 saves cost no
// disk flushes), else the temporary folder.
fs::path TrialsRoot(const fs::path& fallback) {
    if (const char* chosen = std::getenv("QUENLOW_CRASH_DIR")) return chosen;
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fallback;
}

// Runs one save of the table in a child process into `dir`, killed after `delayMicros`
// unless it ends first. Returns whether it was killed, and the save's duration when not.
bool SaveInChild(const fs::path& dir, long delayMicros, double& micros) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) ADD_FAILURE() << "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // The alarm's default action ends the process on the spot: no handler, no
        // destructor, no flush, like a crash or the system killing the game.
        signal(SIGALRM, SIG_DFL);
        Files::savePath = dir.string() + "/vardune.txt";
        itimerval alarm{};
        alarm.it_value.tv_sec = delayMicros / 1000000;
        alarm.it_value.tv_usec = delayMicros % 1000000;
        auto start = std::chrono::steady_clock::now();
        setitimer(ITIMER_REAL, &alarm, nullptr);
        try {
            GameResume::SaveGame();
        } catch (...) {
            _exit(2);
        }
        double took =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        if (write(pipeEnds[1], &took, sizeof took) != sizeof took) _exit(3);
        _exit(0);
    }
    close(pipeEnds[1]);
    micros = 0;
    if (read(pipeEnds[0], &micros, sizeof micros) != sizeof micros) micros = 0;
    close(pipeEnds[0]);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
    EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "status " << status;
    return killed;
}

TEST_F(SavingCrashTest, KillsAtRandomPointsOfASaveNeverLeaveAMixedOrBrokenGame) {
    SetUpGames();
    const fs::path trials = TrialsRoot(fs::temp_directory_path()) / (folder.filename().string() + "-trials");
    fs::remove_all(trials);
    fs::create_directories(trials);

    // The kills are spread over [0, 1.2 x the save's length], the length being the median
    // of the saves that ended so far: an estimate that only places the kills; nothing is
    // asserted about time.
    std::vector<double> completed;
    double dummy = 0;
    ResetTo(copyA, trials / "measure");
    SaveInChild(trials / "measure", 10000000, dummy);
    completed.push_back(dummy);

    // A few hundred in ./test; tools/save_kill_trials.sh asks for more.
    const int TRIALS =
        std::getenv("QUENLOW_CRASH_TRIALS") ? std::atoi(std::getenv("QUENLOW_CRASH_TRIALS")) : 300;
    std::mt19937 random(20240607);
    int counts[4] = {};
    int killed = 0, leftovers = 0;
    std::vector<fs::path> samples[4];
    for (int trial = 0; trial < TRIALS; ++trial) {
        const fs::path dir = trials / std::to_string(trial);
        ResetTo(copyA, dir);
        std::vector<double> sorted = completed;
        std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
        const double length = sorted[sorted.size() / 2];
        const long delay =
            std::max(1L, long(std::uniform_real_distribution<double>(0, 1.2 * length)(random)));
        double took = 0;
        const bool wasKilled = SaveInChild(dir, delay, took);
        if (!wasKilled) completed.push_back(took);
        killed += wasKilled;
        leftovers += Leftovers(dir);
        const Outcome outcome = Classify(dir.string(), gameA, gameB);
        ++counts[int(outcome)];
        EXPECT_NE(outcome, Outcome::Mixed) << "trial " << trial;
        if (samples[int(outcome)].size() < 4) samples[int(outcome)].push_back(dir);
    }
    std::sort(completed.begin(), completed.end());
    std::printf(
        "[ figures  ] %d trials in %s, a whole save %.0f us (median), %d killed mid-save; next start: "
        "game A %d, game B %d, no game %d, mixed %d; %d temporary files or folders left by kills\n",
        TRIALS, trials.parent_path().c_str(), completed[completed.size() / 2], killed, counts[0], counts[1],
        counts[2], counts[3], leftovers);
    EXPECT_EQ(counts[int(Outcome::Mixed)], 0);
    EXPECT_EQ(counts[int(Outcome::NoGame)], 0);
    EXPECT_GT(killed, 0);

    // The real start on a sample of each outcome: the table comes back whole, and the start
    // leaves the folder as a completed save does.
    for (int kind = 0; kind < 3; ++kind) {
        for (const fs::path& sample : samples[kind]) {
            SCOPED_TRACE(sample.string());
            fs::remove_all(folder);
            fs::copy(sample, folder, fs::copy_options::recursive);
            Restart();
            const bool resumed = GameResume::ResumeAtStartUp();
            EXPECT_EQ(resumed, Outcome(kind) != Outcome::NoGame);
            if (!resumed) continue;
            Seconds(1);
            EXPECT_EQ(PileIds(View()), PileIds(Outcome(kind) == Outcome::GameA ? gameA : gameB));
            EXPECT_EQ(Leftovers(folder), 0);
        }
    }
    fs::remove_all(trials);
}

}  // namespace
}  // namespace savetest
