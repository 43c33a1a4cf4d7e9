// The real game scene, headless, for tests of the card table: deals of fixed seeds,
// hand-made tables, presses and drags through the scene's input at a card's screen point,
// the virtual clock, and what the game wrote to the log and played.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Math.h"
#include "engine/Scene.h"
#include "flow/Game.h"
#include "table/Card.h"
#include "table/CardsStack.h"
#include "table/ClosedStack.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"

namespace tabletest {

constexpr float FRAME = 1.f / 60;
// The spacings a scene starts with (portrait).
constexpr float UP_STEP = 50, DOWN_STEP = 20, FAN_STEP = 52;

class TableFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // The clock: frames of 1/60 s.
    void Frames(int count);
    void Seconds(float seconds);
    // Long enough for every slide, turn-over and shake to end.
    void Settle() { Seconds(0.5f); }

    // A random deal of that seed, with the options set first; Deal also waits the deal
    // animation out, StartDeal returns right after StartGame.
    void StartDeal(int seed, bool drawThree = false, bool vegas = false);
    void Deal(int seed, bool drawThree = false, bool vegas = false);

    // Hand-made tables: ClearTable empties the table, Put lays one card ("7H") face up or
    // down on top of a pile at once, Ready sets the game's modes, puts every card in its
    // exact place and starts play.
    void ClearTable();
    Card* Put(const std::string& name, CardsStack* pile, bool open = true);
    void Ready(bool drawThree = false, bool vegas = false);

    // The table.
    Card* CardOf(const std::string& name) const;
    static CardsStack* Column(int i) { return CardsStack::Instance[std::size_t(i)].Get(); }
    static FinalStack* Foundation(int i) { return FinalStack::Instance[std::size_t(i)].Get(); }
    static OpenedStack* Waste() { return OpenedStack::Instance.Get(); }
    static ClosedStack* Stock() { return ClosedStack::Instance.Get(); }
    // The pile's cards by name, bottom first.
    static std::vector<std::string> Names(const CardsStack* pile);
    static engine::Vec2 At(const Card* card) { return card->Object()->AnchoredPosition(); }
    // The fan step a waste card lies at (-1 when it is at none).
    static int FanStepOf(const Card* card);

    // Input at screen pixels: a point where a press lands on the object itself (cards
    // overlap, so not always its centre), press, pointer moves, release.
    engine::Vec2 ScreenPoint(const engine::SceneObject* object) const;
    engine::Vec2 ScreenPoint(const Card* card) const { return ScreenPoint(card->Object()); }
    void Press(engine::Vec2 screen);
    void MovePointer(engine::Vec2 screen);
    void Release();
    void Tap(const Card* card);
    // A tap on the stock's top card, or on the empty stock.
    void TapStock();
    // Presses the card, moves the pointer past the drag threshold, then carries the card so
    // that it lies at `place` (table units); Drop also lets go there.
    void Hold(const Card* card, engine::Vec2 place);
    void Drop(const Card* card, engine::Vec2 place);
    void Undo();

    // What happened: log lines (exact text), sounds by clip name, in order.
    static int LogCount(const std::string& text);
    static std::vector<std::string> Sounds();
    static int SoundCount(const std::string& clip);
    static void Forget();

    engine::Scene scene;
    Game* game = nullptr;
    std::filesystem::path folder;
};

}  // namespace tabletest
