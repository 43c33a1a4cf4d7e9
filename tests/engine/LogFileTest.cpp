// The log's file: only a regular file is written, opened without blocking (a FIFO at its
// path must not hang the start), and each run keeps its own log and the previous run's.
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "support/TestFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs `body` in a child process that the alarm ends after `seconds`: a call that blocks
// for good fails the test instead of hanging it. The child's exit status is body's result.
int InChildWithin(unsigned seconds, const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) {
        signal(SIGALRM, SIG_DFL);
        alarm(seconds);
        _exit(body());
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshTestFolder("quenlow-log");
        Log::SetStderr(false);
    }
    void TearDown() override {
        Log::CloseFile();
        Log::StopCapture();
        Log::SetStderr(true);
        fs::remove_all(folder);
    }
    // One run of the application on the folder that logs `line`.
    void RunOnce(const std::string& line) const {
        AppOptions options;
        options.headless = true;
        options.dataDir = folder.string();
        Application app(options);
        ASSERT_TRUE(app.Init());
        Log::Info(line);
    }
    std::string Text(const std::string& name) const {
        return ReadFile(folder.string() + name).value_or("<none>");
    }
    fs::path folder;
};

TEST_F(LogFileTest, AFifoAtTheLogPathIsNotOpenedAndTheStartGoesOn) {
    const std::string fifo = folder.string() + "/log.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Nobody reads the FIFO: an open that waits for a reader never returns.
    EXPECT_EQ(InChildWithin(10, [&] { return Log::OpenFile(fifo) ? 1 : 0; }), 0);
    EXPECT_EQ(InChildWithin(10,
                            [&] {
                                Log::StartCapture();
                                AppOptions options;
                                options.headless = true;
                                options.dataDir = folder.string();
                                Application app(options);
                                if (!app.Init()) return 2;
                                // The log says why its file is not used, and where it goes.
                                for (const LogLine& line : Log::Captured())
                                    if (line.level == LogLevel::Warning &&
                                        line.text.find(fifo) != std::string::npos &&
                                        line.text.find("not a regular file") != std::string::npos &&
                                        line.text.find("standard error") != std::string::npos)
                                        return 0;
                                return 3;
                            }),
              0);
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(LogFileTest, OtherFilesThatAreNoRegularFileAreRefused) {
    for (const std::string& path : {folder.string(), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Log::OpenFile(path));
    }
    EXPECT_TRUE(Log::OpenFile(folder.string() + "/plain.txt"));
}

TEST_F(LogFileTest, EachRunKeepsItsOwnLogAndThePreviousRunsOnly) {
    RunOnce("first run");
    RunOnce("second run");
    EXPECT_NE(Text("/log.txt").find("second run"), std::string::npos);
    EXPECT_EQ(Text("/log.txt").find("first run"), std::string::npos);
    EXPECT_NE(Text("/log.previous.txt").find("first run"), std::string::npos);
    RunOnce("third run");
    EXPECT_NE(Text("/log.txt").find("third run"), std::string::npos);
    EXPECT_EQ(Text("/log.txt").find("second run"), std::string::npos);
    EXPECT_NE(Text("/log.previous.txt").find("second run"), std::string::npos);
    EXPECT_EQ(Text("/log.previous.txt").find("first run"), std::string::npos);
    std::size_t logs = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        logs += entry.path().filename().string().find("log") == 0;
    EXPECT_EQ(logs, 2u);
}

}  // namespace
