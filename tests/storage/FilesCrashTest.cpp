// The parameter file under kills: a child process rewrites it again and again and is killed
// at a random moment, like a crash or the system ending the game. The file that the next
// start reads is always whole: every line as before, the one being written either old or
// new, never empty, never half.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Log.h"
#include "storage/Files.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file as the game writes it, with the coins line holding `coins`.
std::string Expected(int coins) {
    std::string text = std::to_string(coins) + "\n";
    for (int line = 1; line < Files::PARAM_COUNT; ++line) text += "line " + std::to_string(line) + "\n";
    return text;
}

TEST(FilesCrashTest, KillsDuringWritesLeaveTheOldOrTheNewFileWhole) {
    fs::path root = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path folder = root / ("quenlow-param-kills-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "vardune.txt";
    engine::Log::SetStderr(false);

    constexpr int TRIALS = 200;
    std::mt19937 random(777);
    int killedMidWrite = 0;
    for (int trial = 0; trial < TRIALS; ++trial) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << Expected(0);
        pid_t child = fork();
        if (child == 0) {
            Files::savePath = file.string();
            for (int coins = 1;; ++coins) Files::SaveParam(Files::Param::Coins, coins);
        }
        // A few hundred microseconds to a few milliseconds: some kills land before the first
        // write ends, most in the middle of one of the hundreds that follow.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(50, 3000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string text = Bytes(file);
        const std::size_t end = text.find('\n');
        ASSERT_NE(end, std::string::npos) << "trial " << trial << ": the file is empty or cut";
        const int coins = std::stoi(text.substr(0, end));
        EXPECT_EQ(text, Expected(coins)) << "trial " << trial;
        // A kill between the temporary's creation and its rename leaves it behind; it is
        // never read.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path() != file) ++killedMidWrite, fs::remove(entry.path());
    }
    std::printf("[ figures  ] %d kills during parameter-file writes, %d inside a write; every file whole\n", TRIALS,
                killedMidWrite);
    engine::Log::SetStderr(true);
    fs::remove_all(folder);
}

}  // namespace
