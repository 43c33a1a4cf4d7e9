// The daily challenge: the chosen day with whether it is solved, the crowns of the month
// shown and of all time, the start of a day's game, and the refresh that marks the won
// days of the calendar from the player's results in the cloud (and the results still on
// their way there).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Graphics.h"
#include "engine/Routine.h"
#include "fx/Singleton.h"
#include "fx/Technical.h"

class Daily : public engine::Component, public fx::Singleton<Daily> {
public:
    int selectedDay = 0;
    // The date of the daily challenge on the table, from its start to the next game's: the
    // calendar's own date moves with the month it shows (opened during the game, it shows
    // today's), and a win must be recorded for the challenge that was played.
    std::optional<fx::DateTime> gameDate;
    engine::Text* dateText = nullptr;
    engine::Text* isSolvedText = nullptr;
    engine::Text* crownsAllTimeText = nullptr;
    engine::Text* crownsMonthText = nullptr;

    // Setting either writes its decimal text into its text.
    int CrownsAllTime() const { return _crownsAllTime; }
    void SetCrownsAllTime(int value);
    int CrownsMonth() const { return _crownsMonth; }
    void SetCrownsMonth(int value);

    void Awake() override;

    // The menu opens (online): the current month is built when another month, or an older
    // day, was left showing; the marks are refreshed; today is chosen.
    void Open();
    // The day of the month shown that a cell's button chose.
    void ChooseDay(int day);
    // The play button: the chosen day's game, paid, as a daily challenge.
    void StartDailyGame();
    // Stops the refresh of the marks and crowns if it runs, and starts it anew.
    void RefreshDaily();
    bool Refreshing() const;

    // The crowns a stored text holds: a decimal count, or 0 (with a warning) for anything
    // else, since counts written by hand or by another program must not stop the game.
    static int CrownsFromText(const std::string& text);

    // What the daily challenge asks of the interface above it; the scene wires it.
    struct MenuHooks {
        std::function<void()> showGameMenu;
    };
    static inline MenuHooks menuHooks;

    // The texts a solved and an unsolved day show.
    static constexpr const char* SOLVED = "Solved";
    static constexpr const char* UNSOLVED = "Unsolved";

private:
    engine::Routine Refresh();
    engine::Routine ReadSolved(fx::DateTime date);

    engine::RoutineHandle refresh_;
    engine::RoutineHandle choose_;
    int _crownsAllTime = 0;
    int _crownsMonth = 0;
};
