/*
 * Runs the parameter store against real files in a temporary folder and checks the exact bytes,
 * the values read back and the log lines. Each parameter is one line of the file, found by its
 * place, so much of this guards that no write shifts the lines after it. Files keeps its folder
 * and path in static state: a test sets the folder, then wakes a component, which works out the
 * path and creates the file if it is absent, and only then reads or saves. The log is captured
 * throughout and compared by whole lines.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "storage/Files.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;

namespace {

// Gives each test a folder of its own and puts the shared static state back afterwards, so that
// tests do not depend on their order.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id and the test's name keep runs at the same time apart. A folder left by an
        // earlier process with the same id is removed first.
        folder = fs::temp_directory_path() / ("quenlow-files-" + std::to_string(getpid()) + "-" + test);
        fs::remove_all(folder);
        fs::create_directories(folder);
        Files::SetDataFolder(folder.string());
        // Cleared so that a path seen by a test can only come from its own waking, not from the
        // test before.
        Files::savePath.clear();
        Log::SetStderr(false);
        Log::StartCapture();
    }
    // The log and the data folder are static and outlive the fixture, so they are reset here by
    // hand.
    void TearDown() override {
        Log::StopCapture();
        Log::SetStderr(true);
        Files::SetDataFolder("");
        fs::remove_all(folder);
    }

    // Adding the component is what sets the path and creates the file, so the data folder has to
    // be set before this call. The object's name shows up in the error for a second instance.
    Files* Wake(const std::string& name = "Files") { return scene.CreateObject(name)->AddComponent<Files>(); }
    fs::path FilePath() const { return folder / "vardune.txt"; }
    // Binary mode keeps carriage returns and line feeds as they are on disk, which the comparisons
    // of line ends rely on.
    std::string FileBytes() const {
        std::ifstream in(FilePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteFile(const std::string& bytes) const {
        std::ofstream(FilePath(), std::ios::binary | std::ios::trunc) << bytes;
    }
    // Counts lines whose level and whole text both match; each comparison adds 1 or 0.
    static int Count(LogLevel level, const std::string& text) {
        int n = 0;
        for (const engine::LogLine& line : Log::Captured()) n += line.level == level && line.text == text;
        return n;
    }
    // Matched letter by letter with the log, the three spaces included.
    static std::string Missing(Files::Param p) {
        return Files::ParamName(p) + "   is not exist in the file!";
    }

    fs::path folder;
    // Destroyed with the fixture, after TearDown, so the components live on until the folder is
    // already gone.
    engine::Scene scene;
};

TEST_F(FilesTest, FirstRunCreatesAnEmptyFileAndEveryKeyReadsEmptyWithAWarning) {
    ASSERT_FALSE(fs::exists(FilePath()));
    Wake();
    EXPECT_EQ(Files::savePath, folder.string() + "/vardune.txt");
    ASSERT_TRUE(fs::is_regular_file(FilePath()));
    EXPECT_EQ(FileBytes(), "");

    for (int p = 0; p < Files::PARAM_COUNT; ++p) {
        const auto param = Files::Param(p);
        SCOPED_TRACE(Files::ParamName(param));
        EXPECT_EQ(Files::ReadParam(param), "");
        EXPECT_EQ(Count(LogLevel::Warning, Missing(param)), 1);
    }
    EXPECT_EQ(Log::Captured().size(), std::size_t(Files::PARAM_COUNT));  // no "  =  " lines
    // Reading a missing key must not add lines to the file.
    EXPECT_EQ(FileBytes(), "");
}

TEST_F(FilesTest, WakingKeepsAnExistingFileAndASecondInstanceStillSetsThePath) {
    // The mixed line ends would show any rewrite, even one that kept the values.
    WriteFile("450\r\n1\n");
    Files* first = Wake();
    EXPECT_EQ(FileBytes(), "450\r\n1\n");
    EXPECT_EQ(Files::Instance(), first);

    const fs::path other = folder / "other";
    fs::create_directories(other);
    Files::SetDataFolder(other.string());
    Wake("Files2");
    // The second component is reported and does not become the instance, yet it still moves the
    // static path to the new folder and creates the file there.
    EXPECT_EQ(Count(LogLevel::Error, "Instansing of the second singleton: Files2"), 1);
    EXPECT_EQ(Files::Instance(), first);
    EXPECT_EQ(Files::savePath, other.string() + "/vardune.txt");
    EXPECT_TRUE(fs::is_regular_file(other / "vardune.txt"));
    // The surplus object is gone once the scene has made a step.
    scene.Step(0.016f);
    EXPECT_EQ(scene.Find("Files2"), nullptr);
    EXPECT_EQ(FileBytes(), "450\r\n1\n");
}

TEST_F(FilesTest, AnExistingEmptyLineIsAValueNotAMissingKey) {
    WriteFile("450\n\n1\n");
    Wake();
    // The file's second line exists but is empty. The value read equals that of a missing key, so
    // only the log tells the two apart: an Info line here, a Warning there.
    EXPECT_EQ(Files::ReadParam(Files::IsLeftHandMode), "");
    EXPECT_EQ(Files::ReadParam(Files::Coins), "450");
    EXPECT_EQ(Count(LogLevel::Info, "IsLeftHandMode  =  "), 1);
    EXPECT_EQ(Count(LogLevel::Info, "Coins  =  450"), 1);
    EXPECT_EQ(Log::Captured().size(), 2u);  // and no warning
}

TEST_F(FilesTest, StoringGrowsTheFileToTheKeyAndReplacesOnlyThatLine) {
    Wake();
    Files::SaveParam(Files::Coins, 450);
    EXPECT_EQ(FileBytes(), "450\n");

    // The double blanks in this text, and the outer ones in " 12.5 " below, would show any
    // trimming.
    const std::string json = R"({"steps":[1,2],"name":"  a b  "})";
    Files::SaveParam(Files::Statistic, json);
    EXPECT_EQ(FileBytes(), "450\n" + std::string(13, '\n') + json + "\n");

    Files::SaveParam(Files::Coins, -5);
    Files::SaveParam(Files::TimeBest, std::string(" 12.5 "));
    // TimeBest is key 9: eight empty lines before it for the keys 1 to 8, four after it for 10 to
    // 13, and the last line stays in place.
    std::string expected = "-5\n" + std::string(8, '\n') + " 12.5 \n" + std::string(4, '\n') + json + "\n";
    EXPECT_EQ(FileBytes(), expected);
    EXPECT_TRUE(Log::Captured().empty());  // the text and number forms log nothing

    EXPECT_EQ(Files::ReadParam(Files::Coins), "-5");
    EXPECT_EQ(Files::ReadParam(Files::TimeBest), " 12.5 ");
    EXPECT_EQ(Files::ReadParam(Files::Statistic), json);
    EXPECT_EQ(Files::ReadParam(Files::ScoreBest), "");

    // Only the file itself is left behind: no temporary from the replacements.
    std::vector<fs::path> entries(fs::directory_iterator(folder), fs::directory_iterator{});
    EXPECT_EQ(entries, std::vector<fs::path>{FilePath()});
}

TEST_F(FilesTest, ReadsEveryLineEndAndRewritesWithLineFeeds) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // CR followed by LF is one line end, while LF followed by CR is two, with an empty line
    // between them. A last line without an end still counts, and a byte-order mark is not part of
    // the first value.
    const std::vector<Case> cases = {
        {"LF", "a\nb\nc\n", {"a", "b", "c"}},
        {"CR", "a\rb\rc\r", {"a", "b", "c"}},
        {"CRLF", "a\r\nb\r\nc\r\n", {"a", "b", "c"}},
        {"CRLF empty lines", "\r\n\r\nc\r\n", {"", "", "c"}},
        {"LF then CR is two ends", "a\n\rc\n", {"a", "", "c"}},
        {"mixed, last line open", "a\rb\r\nc", {"a", "b", "c"}},
        {"byte-order mark", std::string("\xEF\xBB\xBF") + "a\nb\nc\n", {"a", "b", "c"}},
    };
    Wake();
    // The component is woken once while the file changes under it, so these reads also show that
    // values come from the disk each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.bytes);
        for (int p = 0; p < 3; ++p) EXPECT_EQ(Files::ReadParam(Files::Param(p)), c.lines[p]);
        EXPECT_EQ(Files::ReadParam(Files::PlayerId), "");

        // PlayerId is key 3, the first past the three lines, so saving it rewrites the whole file
        // and adds one line. The old line ends and the byte-order mark are gone afterwards.
        Files::SaveParam(Files::PlayerId, "7");
        EXPECT_EQ(FileBytes(), c.lines[0] + "\n" + c.lines[1] + "\n" + c.lines[2] + "\n7\n");
    }
}

TEST_F(FilesTest, OnlyExactlyOneIsATrueFlag) {
    Wake();
    const std::vector<std::pair<std::string, bool>> cases = {
        {"1", true}, {"0", false}, {"", false}, {"true", false}, {"1 ", false}, {"01", false}, {"-1", false},
    };
    for (const auto& [text, flag] : cases) {
        SCOPED_TRACE("'" + text + "'");
        // Saved as text, so the flag is read from exactly these characters: neither "1 " nor "01"
        // is taken as the number 1.
        Files::SaveParam(Files::IsVegasMode, text);
        EXPECT_EQ(Files::ReadFlag(Files::IsVegasMode), flag);
    }
    EXPECT_FALSE(Files::ReadFlag(Files::Statistic));  // beyond the end

    Files::SaveParam(Files::IsDrawThree, true);
    EXPECT_EQ(Files::ReadParam(Files::IsDrawThree), "1");
    Files::SaveParam(Files::IsDrawThree, false);
    EXPECT_EQ(Files::ReadParam(Files::IsDrawThree), "0");
    // A literal is text, not a flag.
    Files::SaveParam(Files::Trophy, "{}");
    // C++ prefers turning a pointer to characters into bool over building a std::string from it.
    // If the literal took the flag's form of the call, "1" would be stored.
    EXPECT_EQ(Files::ReadParam(Files::Trophy), "{}");
}

TEST_F(FilesTest, ReadingPastTheEndWarnsAndLeavesTheFileAlone) {
    // Two lines with different ends. IsDrawThree, key 2, is the first one missing, and Statistic
    // is the last key of all.
    WriteFile("450\r1\r\n");
    Wake();
    EXPECT_EQ(Files::ReadParam(Files::IsDrawThree), "");
    EXPECT_EQ(Files::ReadParam(Files::Statistic), "");
    EXPECT_EQ(Count(LogLevel::Warning, Missing(Files::IsDrawThree)), 1);
    EXPECT_EQ(Count(LogLevel::Warning, Missing(Files::Statistic)), 1);
    EXPECT_EQ(FileBytes(), "450\r1\r\n");
}

TEST_F(FilesTest, WritesWithNowhereToWriteThrow) {
    // No folder and no application: the file is not put at the file system's root.
    Files::SetDataFolder("");
    Wake("NoFolder");
    // With no folder known the path stays empty, and saving throws instead of writing to some
    // default place.
    EXPECT_EQ(Files::savePath, "");
    EXPECT_THROW(Files::SaveParam(Files::Coins, 1), std::runtime_error);
    EXPECT_FALSE(fs::exists("/vardune.txt"));
    scene.Destroy(scene.Find("NoFolder"));

    // A regular file where the folder should be: nothing can be made below it, even by root.
    std::ofstream(folder / "blocker") << "x";
    const fs::path data = folder / "blocker" / "data";
    Files::SetDataFolder(data.string());
    Wake();
    // Waking only logs that the file cannot be made; the exception comes later, from the first
    // save.
    EXPECT_EQ(Count(LogLevel::Error, "Cannot create the parameter file " + data.string() + "/vardune.txt"),
              1);
    EXPECT_THROW(Files::SaveParam(Files::Coins, 1), std::runtime_error);
    EXPECT_THROW(Files::SaveParam(Files::IsVegasMode, true), std::runtime_error);
    // A file that cannot be opened reads like one without the key: an empty value and a warning,
    // no exception.
    EXPECT_EQ(Files::ReadParam(Files::Coins), "");
    EXPECT_EQ(Count(LogLevel::Warning, Missing(Files::Coins)), 1);

    // The file's place taken by a folder: unreadable, so it must not be rewritten from nothing.
    Files::SetDataFolder(folder.string());
    fs::create_directories(FilePath());
    Wake("Files2");
    EXPECT_THROW(Files::SaveParam(Files::Coins, 1), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(FilePath()));
    EXPECT_EQ(Files::ReadParam(Files::Coins), "");
}

TEST_F(FilesTest, AFailedWriteLeavesTheFileAsItWas) {
    WriteFile("450\n1\n");
    Wake();
    // A line break in a value would move every later key down a line.
    EXPECT_THROW(Files::SaveParam(Files::Coins, "1\n2"), std::runtime_error);
    // A lone carriage return also ends a line when the file is read, so it is refused like a line
    // feed.
    EXPECT_THROW(Files::SaveParam(Files::Coins, "1\r"), std::runtime_error);
    EXPECT_EQ(FileBytes(), "450\n1\n");

    // The replacement is written beside the file first; when that fails (here the disk
    // takes no more than three bytes a file, as a full disk would), the old file stays.
    {
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write fails with an error that the code under test can report.
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered; the hard one stays, so the old value can be set again
        // without privileges.
        rlimit small = before;
        small.rlim_cur = 3;
        setrlimit(RLIMIT_FSIZE, &small);
        // The new contents, "0\n1\n", take four bytes, one more than allowed.
        EXPECT_THROW(Files::SaveParam(Files::Coins, 0), std::runtime_error);
        // The limit holds for the whole process, so it is lifted before anything else writes a
        // file. The check above is an EXPECT, which goes on after a failure and so still reaches
        // this line.
        setrlimit(RLIMIT_FSIZE, &before);
        signal(SIGXFSZ, oldHandler);
    }
    EXPECT_EQ(FileBytes(), "450\n1\n");
    EXPECT_EQ(Files::ReadParam(Files::Coins), "450");
}

TEST_F(FilesTest, LogLinesNameTheKeys) {
    // Listed in the order of the enum, which is the order of lines in the file. Moving a key or
    // putting one in between would make files already saved give their values to the wrong keys.
    const std::vector<std::pair<Files::Param, std::string>> names = {
        {Files::Coins, "Coins"},
        {Files::IsLeftHandMode, "IsLeftHandMode"},
        {Files::IsDrawThree, "IsDrawThree"},
        {Files::PlayerId, "PlayerId"},
        {Files::BackId, "BackId"},
        {Files::WinningDeal, "WinningDeal"},
        {Files::GameSeed, "GameSeed"},
        {Files::ScoreBest, "ScoreBest"},
        {Files::StepsBest, "StepsBest"},
        {Files::TimeBest, "TimeBest"},
        {Files::BackgroundId, "BackgroundId"},
        {Files::IsVegasMode, "IsVegasMode"},
        {Files::Complexity, "Complexity"},
        {Files::Trophy, "Trophy"},
        {Files::Statistic, "Statistic"},
    };
    // An ASSERT, so that a key added to the enum but not to this list stops the test here.
    ASSERT_EQ(names.size(), std::size_t(Files::PARAM_COUNT));
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(int(names[i].first), int(i));
        EXPECT_EQ(Files::ParamName(names[i].first), names[i].second);
    }

    Wake();
    // The flag form logs its save, unlike the text and number forms.
    Files::SaveParam(Files::IsVegasMode, true);
    Files::ReadParam(Files::IsVegasMode);
    Files::ReadParam(Files::Statistic);
    const std::vector<std::pair<LogLevel, std::string>> expected = {
        {LogLevel::Info, "Saving param   IsVegasMode"},
        {LogLevel::Info, "IsVegasMode  =  1"},
        {LogLevel::Warning, "Statistic   is not exist in the file!"},
    };
    std::vector<std::pair<LogLevel, std::string>> logged;
    for (const engine::LogLine& line : Log::Captured()) logged.emplace_back(line.level, line.text);
    // Compares the whole log, so an extra line or another order fails as well.
    EXPECT_EQ(logged, expected);
}

}  // namespace
