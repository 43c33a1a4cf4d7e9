// The shop's tests' ground: a store of our own (a dozen backgrounds with their previews, a
// dozen card backs and the two price lists, as small pictures of distinct colours) served
// by a local cloud on an ephemeral port, and runs of the whole game against it, headless
// and driven by scripts as the binary is, each in a data folder of its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Driver.h"
#include "engine/Application.h"
#include "engine/Json.h"
#include "online/OnlineFixture.h"

namespace shoptest {

// The store's prices: background 3 costs 400, as in the shop's own examples.
extern const std::vector<int> BACKGROUND_PRICES;
extern const std::vector<int> BACK_PRICES;

// A picture of one colour, and its PNG bytes.
std::string SolidPng(int w, int h, std::uint32_t rgba);
// The store: Data/Backgrounds, Data/Backs, Backgrounds/Background_N.png,
// Backgrounds/Miniatures/Background_N.png, Backs/Back_N.png.
void MakeStore(const std::filesystem::path& root);
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// One run of the game in a data folder, as the binary starts it (splash included).
class GameRun {
public:
    GameRun(const std::filesystem::path& dataDir, const OnlineSettings& online);
    ~GameRun();
    // Runs the lines; the test fails on a line that cannot be carried out.
    void Script(const std::string& lines);
    // The same, but the line's error is returned instead (empty when it went through).
    std::string TryLine(const std::string& line);
    engine::Json Dump() const { return driver->Dump(); }
    // Frames until the condition holds (answers come in real time); false after `seconds`.
    bool FramesUntil(const std::function<bool()>& done, double seconds = 20);
    // Until the catalogue is built and no file is being downloaded.
    bool UntilCatalogue() {
        return FramesUntil([this] { return Shop()["catalogue"]["backs"] != 0 && Shop()["downloads"] == 0; });
    }
    engine::Json Shop() const { return Dump()["shop"]; }

    std::unique_ptr<engine::Application> app;
    std::unique_ptr<Driver> driver;
};

class ShopFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // A run in the data folder `name` below the test's folder, against the test's cloud.
    std::unique_ptr<GameRun> Start(const std::string& name = "game");
    // The installation starts with that many coins (the other keys stay).
    void SetCoins(const std::string& name, int coins) { SetParamLine(name, 0, std::to_string(coins)); }
    // Sets one line of the installation's parameter file, as a run would have stored it.
    void SetParamLine(const std::string& name, int line, const std::string& value);
    std::filesystem::path Data(const std::string& name = "game") const { return folder / name; }

    // Log lines that start a download of that path below the store ("Backs/Back_3.png").
    static int DownloadsOf(const std::string& relative);
    // Log lines that start any download.
    static int Downloads();
    static bool LogMentions(const std::string& text);
    // What the cloud holds at the path (the JSON text of the node, "null" when none).
    std::string Cloud(const std::string& path) const { return cloud->Get(path); }
    // Files below the folder whose names show a download that did not finish.
    static std::vector<std::string> Leftovers(const std::filesystem::path& folder);

    std::filesystem::path folder;
    std::filesystem::path store;
    std::unique_ptr<onlinetest::LocalCloud> cloud;
};

}  // namespace shoptest
