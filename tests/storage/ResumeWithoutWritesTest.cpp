// An intact saved game comes back whatever the parameter file does: a resume needs no
// write of it (a full disk, a folder in its place), and an option line that is no number
// takes its default with a warning instead of throwing the game away.
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "flow/GameResume.h"
#include "storage/Files.h"
#include "storage/GameData.h"
#include "storage/Saving.h"
#include "tests/storage/SaveFixture.h"

namespace fs = std::filesystem;

namespace savetest {
namespace {

// Each test saves a played game with SaveAGame, spoils the parameter file or the disk, restarts,
// and lets ExpectResumed compare the resumed table with the piles kept in before. SaveAGame must
// run first: ExpectResumed indexes before by pile and would read past its end if it were empty.
class ResumeWithoutWritesTest : public SaveFixture {
protected:
    void SaveAGame() {
        Deal(26);
        Play(2);
        GameResume::SaveGame();
        before = View();
    }
    void ExpectResumed() {
        EXPECT_TRUE(GameResume::ResumeAtStartUp());
        EXPECT_EQ(Game::state, Game::State::Game);
        EXPECT_EQ(LiveCards(), 52);
        Seconds(1);
        TableView now = View();
        // The size check guards the inner index into before. Its ASSERT leaves only this method,
        // so the calling test still runs on.
        for (std::size_t k = 0; k < now.size(); ++k) {
            ASSERT_EQ(now[k].size(), before[k].size()) << "pile " << k;
            for (std::size_t i = 0; i < now[k].size(); ++i)
                EXPECT_EQ(now[k][i].idInDeck, before[k][i].idInDeck);
        }
        EXPECT_FALSE(LogHasPrefix("Can't load previous game"));
    }
    TableView before;
};

TEST_F(ResumeWithoutWritesTest, AFolderInTheParameterFilesPlaceDoesNotStopTheResume) {
    SaveAGame();
    // The regular file has to go first, since no folder can be created beneath it.
    fs::remove(Path("/vardune.txt"));
    fs::create_directories(Path("/vardune.txt/inside"));
    Restart();
    engine::Log::ClearCaptured();
    ExpectResumed();
}

TEST_F(ResumeWithoutWritesTest, AFullDiskDoesNotStopTheResume) {
    SaveAGame();
    // The restart comes before the limit, so only the resume itself meets the full disk.
    Restart();
    engine::Log::ClearCaptured();
    // The disk takes no more than three bytes a file, as a full disk would.
    rlimit normal{};
    getrlimit(RLIMIT_FSIZE, &normal);
    // By default SIGXFSZ ends the process; ignored, it lets the oversized write fail with an error
    // instead.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = normal;
    // Only the soft limit drops, so the process may raise it again afterwards.
    small.rlim_cur = 3;
    setrlimit(RLIMIT_FSIZE, &small);
    ExpectResumed();
    // The limit goes back before the handler, or a write in between could kill the test run.
    setrlimit(RLIMIT_FSIZE, &normal);
    signal(SIGXFSZ, oldHandler);
}

TEST_F(ResumeWithoutWritesTest, AnOptionThatIsNoNumberTakesItsDefaultWithAWarning) {
    struct Case {
        Files::Param param;
        const char* value;
        std::function<void()> expectDefault;
    };
    // Values such as 250 and -4 are whole numbers yet still give the default, so range counts as
    // well as form.
    const std::vector<Case> cases = {
        {Files::WinningDeal, "12abc",
         [] { EXPECT_EQ(GameData::Instance()->WinningDeal(), GameData::DEFAULT_WINNING_DEAL); }},
        {Files::WinningDeal, "250",
         [] { EXPECT_EQ(GameData::Instance()->WinningDeal(), GameData::DEFAULT_WINNING_DEAL); }},
        {Files::Complexity, "12abc",
         [] { EXPECT_EQ(GameData::Instance()->Complexity(), GameData::DEFAULT_COMPLEXITY); }},
        {Files::Complexity, "-4",
         [] { EXPECT_EQ(GameData::Instance()->Complexity(), GameData::DEFAULT_COMPLEXITY); }},
        {Files::GameSeed, "12abc", [] {}},
        {Files::ScoreBest, "12abc", [] { EXPECT_FALSE(GameData::Instance()->scoreBest); }},
        {Files::StepsBest, "12abc", [] { EXPECT_FALSE(GameData::Instance()->stepsBest); }},
        {Files::StepsBest, "-3", [] { EXPECT_FALSE(GameData::Instance()->stepsBest); }},
        {Files::TimeBest, "12abc", [] { EXPECT_FALSE(GameData::Instance()->timeBest); }},
        {Files::TimeBest, "-1.5", [] { EXPECT_FALSE(GameData::Instance()->timeBest); }},
    };
    SaveAGame();
    const std::string good = FileText("/vardune.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(Files::ParamName(c.param) + " = " + c.value);
        // Starting from the intact file leaves one bad line per case.
        WriteText("/vardune.txt", good);
        Files::SaveParam(c.param, std::string(c.value));
        Restart();
        // Start-up reads these lines too and may warn, so clearing here leaves the resume's own
        // warning to be counted.
        engine::Log::ClearCaptured();
        ExpectResumed();
        c.expectDefault();
        int warnings = 0;
        for (const engine::LogLine& line : engine::Log::Captured())
            warnings += line.level == engine::LogLevel::Warning &&
                        line.text.starts_with(Files::ParamName(c.param) + " ") &&
                        line.text.find("the default is used") != std::string::npos;
        EXPECT_EQ(warnings, 1);
    }
}

}  // namespace
}  // namespace savetest
