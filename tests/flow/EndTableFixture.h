// The real game scene, headless, with hand-made tables for the tests of hints, auto-finish
// and the end of a game. A table is written pile by pile as card names, bottom first:
// "#5C 9H 8S" is the Five of Clubs face down under two face-up cards, "AH-QH" the Hearts
// from the Ace up to the Queen and "KS-2S" the Spades from the King down to the Two.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "flow/Game.h"
#include "table/Card.h"
#include "table/CardsStack.h"
#include "table/ClosedStack.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"
#include "ui/FinishPopUp.h"
#include "ui/UI.h"

namespace flowtest {

constexpr float FRAME = 1.f / 60;

struct Table {
    std::array<std::string, 7> columns;
    std::array<std::string, 4> foundations;
    std::string waste;
    std::string stock;
};

// Every card of a suit on its foundation but those the other piles name.
inline const char* const FULL_CLUBS = "AC-KC";
inline const char* const FULL_DIAMONDS = "AD-KD";
inline const char* const FULL_HEARTS = "AH-KH";
inline const char* const FULL_SPADES = "AS-KS";

// Empties the table of the current scene's game and lays the given one out at once: the game
// is then in play (state Game, Vegas and draw-three as given) with no timer running.
void LayOutTable(const Table& table, bool drawThree = false, bool vegas = false);

class EndTableFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Frames(int count);
    void Seconds(float seconds);

    // LayOutTable, a frame, and the log forgotten.
    void LayOut(const Table& table, bool drawThree = false, bool vegas = false);
    // A random deal of that seed, the deal animation waited out.
    void Deal(int seed);

    Card* CardOf(const std::string& name) const;
    static CardsStack* Column(int i) { return CardsStack::Instance[std::size_t(i)].Get(); }
    static FinalStack* Foundation(int i) { return FinalStack::Instance[std::size_t(i)].Get(); }
    static OpenedStack* Waste() { return OpenedStack::Instance.Get(); }
    static ClosedStack* Stock() { return ClosedStack::Instance.Get(); }
    // What the hint shadow lies on: a card's name, a pile's object name, or "" for none.
    static std::string ShadowOn();
    static bool ResultShown();
    float NoMoveAlpha() const { return game->noMoveText->GetColor().a; }

    static int LogCount(const std::string& text);
    static void Forget();

    engine::Scene scene;
    Game* game = nullptr;
    UI* ui = nullptr;
    FinishPopUp* finish = nullptr;
    std::filesystem::path folder;

private:
    void BuildMissingPopUps();
};

}  // namespace flowtest
