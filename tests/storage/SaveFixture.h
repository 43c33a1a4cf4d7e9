// A headless game scene in a folder of its own, for the tests of what the game remembers:
// deals of fixed seeds, the virtual clock, restarts (a new scene on the same folder, with
// the statics a new run starts with), the files in the folder, and the log.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "flow/Game.h"

class CardsStack;
class GameData;

namespace savetest {

constexpr float FRAME = 1.f / 60;

// One card as the table shows it.
struct CardView {
    int idInDeck;
    int suit;
    int number;
    bool opened;
    engine::Vec2 at;  // anchored position
    bool operator==(const CardView&) const = default;
};
// The thirteen piles in saving order (columns, foundations, waste, stock), bottom first.
using TableView = std::array<std::vector<CardView>, 13>;

class SaveFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // A fresh run on the folder: the old scene goes, the game's statics are reset, a new
    // scene is built and its first frame runs (every Start).
    void Restart();
    void Frames(int count);
    void Seconds(float seconds);

    // A random deal of the seed with the options set first; Deal waits the animation out.
    void StartDeal(int seed, bool drawThree = false, bool vegas = false, bool timeAttack = false);
    void Deal(int seed, bool drawThree = false, bool vegas = false, bool timeAttack = false);
    // Taps every column's and the waste's top card once (a tap moves a card where it can
    // go), then draws once; repeated `rounds` times, each move waited out.
    void Play(int rounds);
    // Stops the clocks and sets them, so that files can be compared byte for byte.
    void FreezeClock(float gameTime);

    static TableView View();
    static std::vector<CardsStack*> Piles();
    static int LiveCards();

    std::string Path(const std::string& name) const { return folder.string() + name; }
    std::string FileText(const std::string& name) const;
    void WriteText(const std::string& name, const std::string& text) const;
    // Saved-game files present in the folder (names with a leading '/').
    std::vector<std::string> SavedFiles() const;
    // Every entry of the folder, sorted.
    std::vector<std::string> Entries() const;

    static int LogCount(const std::string& text);
    static bool LogHasPrefix(const std::string& prefix, std::string* line = nullptr);
    // The captured lines for which keep(line) holds, in order.
    template <class F>
    static std::vector<std::string> LogLines(F&& keep);

    std::unique_ptr<engine::Scene> scene;
    Game* game = nullptr;
    std::filesystem::path folder;
};

// A small scene for the records kept in the parameter file: the parameter file, the game
// controller (whose draw mode, clock and moves the statistics read) and the player data,
// nothing else. The scene does not step unless a test steps it.
class RecordsFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // The current game as the result pop-up sees it.
    void SetGame(bool drawThree, bool vegas, bool usedUndo, float seconds, int steps);
    std::string FileText() const;

    std::unique_ptr<engine::Scene> scene;
    Game* game = nullptr;
    GameData* data = nullptr;
    std::filesystem::path folder;
};

template <class F>
std::vector<std::string> SaveFixture::LogLines(F&& keep) {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : engine::Log::Captured())
        if (keep(line.text)) lines.push_back(line.text);
    return lines;
}

}  // namespace savetest
