// Kill trials at the file operations of a save. The folder holds game A; a child process
// saves game B over it with a shim preloaded that kills it at its Nth open, write, flush,
// rename, link, unlink, mkdir or rmdir (before the operation, after it, or half way through
// a write). Sometimes the start that follows is killed too. The next start must resume A or
// B, never neither, never a mix, and leave the folder as a completed save leaves it: the
// game under the names that earlier versions read, and nothing else.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Files.h"
#include "flow/GameResume.h"
#include "storage/Files.h"
#include "storage/Saving.h"
#include "tests/storage/SaveFixture.h"

extern char** environ;

namespace fs = std::filesystem;

namespace savetest {
namespace {

bool SameGame(const Saving::SavedGame& x, const Saving::SavedGame& y) {
    return Saving::Serialize(x) == Saving::Serialize(y);
}

// Beside the test binary: the child and the shim that CMake builds with it.
fs::path BesideTests(const std::string& name) {
    return fs::read_symlink("/proc/self/exe").parent_path() / name;
}

struct ChildEnd {
    bool killed = false;  // by the shim's SIGKILL
    int status = -1;      // the exit status otherwise
    long counted = -1;    // the operations it counted, when it ended on its own
};

// Runs the child with the shim and these settings, and waits for it.
ChildEnd RunChild(const std::vector<std::string>& args, const std::vector<std::string>& settings) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!std::string(*e).starts_with("LD_PRELOAD=") && !std::string(*e).starts_with("ASAN_OPTIONS="))
            env.emplace_back(*e);
    env.push_back("LD_PRELOAD=" + BesideTests("libquenlow_kill_shim.so").string());
    // In the sanitized build the shim comes before the sanitizer's runtime, on purpose.
    env.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
    env.insert(env.end(), settings.begin(), settings.end());
    std::vector<std::string> argv = {BesideTests("save_kill_child").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> out;
        for (std::string& t : texts) out.push_back(t.data());
        out.push_back(nullptr);
        return out;
    };
    std::vector<char*> argvp = pointers(argv), envp = pointers(env);

    int out[2];
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t child = 0;
    EXPECT_EQ(posix_spawn(&child, argvp[0], &actions, nullptr, argvp.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string printed;
    char chunk[256];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) printed.append(chunk, std::size_t(n));
    close(out[0]);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    ChildEnd end;
    end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    end.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (end.status == 0) end.counted = std::atol(printed.c_str());
    return end;
}

int Leftovers(const fs::path& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        n += name.find(".tmp") != std::string::npos || name.starts_with("SavedGame");
    }
    return n;
}

void CopyFolder(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

class SaveKillTrialTest : public SaveFixture {};

TEST_F(SaveKillTrialTest, KillsAtFileOperationsOfASaveLeaveTheOldGameOrTheNew) {
    // Game A saved in a folder; game B, a later table of another deal, in a source folder.
    Deal(21);
    Play(2);
    GameResume::SaveGame();
    const Saving::SavedGame gameA = Saving::Read(folder.string());
    Deal(26, true);
    Play(3);
    const Saving::SavedGame gameB =
        Saving::TakeTable(Game::Instance()->GameTime(), Game::Steps(), Game::isTimeAttack);
    ASSERT_FALSE(SameGame(gameA, gameB));

    fs::path root = fs::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                  : fs::temp_directory_path();
    if (const char* chosen = std::getenv("QUENLOW_CRASH_DIR")) root = chosen;
    const fs::path base = root / (folder.filename().string() + "-kills");
    fs::remove_all(base);
    fs::create_directories(base / "A");
    fs::create_directories(base / "B");
    for (const auto& [name, bytes] : Saving::Serialize(gameA))
        engine::WriteFileAtomic((base / "A").string() + name, bytes);
    for (const auto& [name, bytes] : Saving::Serialize(gameB))
        engine::WriteFileAtomic((base / "B").string() + name, bytes);
    const std::string note = (base / "note").string();

    // A save run to its end tells how many operations a save makes.
    CopyFolder(base / "A", base / "probe");
    const ChildEnd whole =
        RunChild({"save", (base / "B").string(), (base / "probe").string()}, {"QUENLOW_KILL_AT=0"});
    ASSERT_EQ(whole.status, 0);
    ASSERT_GT(whole.counted, 60);
    ASSERT_TRUE(SameGame(Saving::Read((base / "probe").string()), gameB));

    // A few hundred in ./test; tools/save_kill_trials.sh asks for more.
    const int trials =
        std::getenv("QUENLOW_KILL_TRIALS") ? std::atoi(std::getenv("QUENLOW_KILL_TRIALS")) : 300;
    const char* const WHEN[] = {"before", "after", "torn"};
    std::mt19937 random(4242);
    std::map<std::string, int> killedAt;
    int outcomes[4] = {};  // A, B, neither, a mix
    int startsKilled = 0, repaired = 0;
    std::vector<fs::path> samples;
    for (int trial = 0; trial < trials; ++trial) {
        const fs::path dir = base / ("t" + std::to_string(trial));
        CopyFolder(base / "A", dir);
        // With as many trials as operations or more: every operation once in turn, then at
        // random. With fewer: spread evenly over the whole save.
        const long at = trials < whole.counted ? 1 + long(trial) * whole.counted / trials
                        : trial < whole.counted
                            ? trial + 1
                            : std::uniform_int_distribution<long>(1, whole.counted)(random);
        const char* when = WHEN[std::uniform_int_distribution<int>(0, 2)(random)];
        fs::remove(note);
        const ChildEnd save =
            RunChild({"save", (base / "B").string(), dir.string()},
                     {"QUENLOW_KILL_AT=" + std::to_string(at), std::string("QUENLOW_KILL_WHEN=") + when,
                      "QUENLOW_KILL_NOTE=" + note});
        ASSERT_TRUE(save.killed) << "trial " << trial << ": the save ended with " << save.status;
        ++killedAt[engine::ReadFile(note).value_or("?")];

        // One start in three is killed too, as it tidies what the save left.
        if (std::uniform_int_distribution<int>(0, 2)(random) == 0) {
            const long startAt = std::uniform_int_distribution<long>(1, 150)(random);
            const ChildEnd start =
                RunChild({"start", dir.string()}, {"QUENLOW_KILL_AT=" + std::to_string(startAt)});
            EXPECT_TRUE(start.killed || start.status == 0) << "trial " << trial;
            startsKilled += start.killed;
        }

        // The next start: the newest whole game, then the folder tidied.
        int outcome = 2;
        Saving::SavedGame found;
        try {
            found = Saving::ReadNewest(dir.string());
            outcome = SameGame(found, gameA) ? 0 : SameGame(found, gameB) ? 1 : 3;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "trial " << trial << " (" << at << " " << when << "): no game: " << e.what();
        }
        ++outcomes[outcome];
        EXPECT_NE(outcome, 3) << "trial " << trial << ": a mix of two games";
        if (outcome < 2) {
            repaired += Leftovers(dir) > 0;
            Saving::TidyAtStart(dir.string());
            EXPECT_EQ(Leftovers(dir), 0) << "trial " << trial;
            // What earlier versions read, under the names they know, is that same game.
            EXPECT_TRUE(SameGame(Saving::Read(dir.string()), found)) << "trial " << trial;
            if (samples.size() < 6 && (samples.empty() || outcome != 0)) samples.push_back(dir);
        }
    }
    std::string kinds;
    for (const auto& [op, n] : killedAt) kinds += " " + op + " " + std::to_string(n) + ",";
    std::printf(
        "[ figures  ] %d kills in saves of %ld file operations (at:%s), %d starts killed too; next start: "
        "game A %d, game B %d, no game %d, mixed %d; %d folders tidied by the start\n",
        trials, whole.counted, kinds.c_str(), startsKilled, outcomes[0], outcomes[1], outcomes[2],
        outcomes[3], repaired);
    EXPECT_EQ(outcomes[2] + outcomes[3], 0);

    // The real start on a few of them: the table comes back whole.
    for (const fs::path& sample : samples) {
        SCOPED_TRACE(sample.string());
        const Saving::SavedGame expected = Saving::Read(sample.string());
        for (const std::string& name : Saving::FileNames()) fs::remove(Path(name));
        for (const auto& entry : fs::directory_iterator(sample))
            fs::copy(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
        Restart();
        ASSERT_TRUE(GameResume::ResumeAtStartUp());
        Seconds(1);
        const TableView view = View();
        for (int k = 0; k < Saving::PILE_COUNT; ++k) {
            std::vector<int> ids;
            for (const CardView& card : view[std::size_t(k)]) ids.push_back(card.idInDeck);
            EXPECT_EQ(ids, Saving::PileAt(expected, k).cardsIds) << "pile " << k;
        }
    }
    fs::remove_all(base);
}

}  // namespace
}  // namespace savetest
