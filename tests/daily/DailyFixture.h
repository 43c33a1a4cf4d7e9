// The daily features' ground: the whole game scene (panels and all) against a local cloud
// on an ephemeral port, started as the application starts it (the internet date and the
// player's id asked for in the background), with the calendar's today and the cloud's
// date set by the test. A "restart" builds the scene again on the same data folder and
// the same cloud, as the next start of the application would.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Json.h"
#include "fx/Technical.h"
#include "online/OnlineFixture.h"

namespace dailytest {

class DailyFixture : public onlinetest::OnlineFixture {
public:
    void SetUp() override;
    void TearDown() override;

    // A new installation that the cloud already knows as player `id`: its id in the
    // parameter file and its credential beside it, so that the test can seed its nodes.
    void Install(std::int64_t id);
    // Writes a node of the installed player's (with its credential).
    void PutOwn(const std::string& path, const std::string& json);

    // Builds the game's scene on the data folder and starts its online services.
    void Start();
    // The scene built again, as at the next start of the game.
    void Restart() { Start(); }

    // Presses the active button of that name where a finger would; fails the test when
    // there is none or something lies on top of it.
    void Press(const std::string& name);
    // Frames of the virtual clock as fast as they go, then until the cloud is quiet.
    void Advance(float seconds);
    // Starts the day's game through the calendar: the menu, the day, the play button.
    void PlayDay(int day);
    // Wins the game on the table as its last move would.
    void WinTheGame(int steps, float seconds);

    // The JSON the cloud holds at a path.
    engine::Json CloudValue(const std::string& path) const;
    // Until the cloud holds that value there (a write it applies late, after the game
    // stopped waiting for it), for at most ten seconds of real time.
    bool WaitForCloud(const std::string& path, const engine::Json& value) const;

    std::filesystem::path data;  // the game's data folder
    std::optional<std::string> secret;
    std::int64_t player = 0;

    static constexpr const char* TODAY = "2021-03-10";
    static fx::DateTime Date(const std::string& text);
};

}  // namespace dailytest
