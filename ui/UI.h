// The menu controller: one panel at a time over the card table, the back key, the
// auto-finish offer's slide and the result pop-up.
#pragma once

#include <array>
#include <vector>

#include "engine/Graphics.h"
#include "engine/SceneObject.h"
#include "fx/Singleton.h"

class UI : public engine::Component, public fx::Singleton<UI> {
public:
    enum class Menu {
        Main = 0, Game = 1, Settings = 2, ShopMenu = 3, Shop = 4, DailyChallenge = 5, Winning = 6,
        DailyBonus = 7, Info = 9, InfoPage = 10, Trophy = 11, Statistic = 12
    };
    enum class PositionState { Start = 0, Movement = 1, End = 2 };
    static constexpr int MENU_COUNT = 13;

    static Menu menuCurrent;
    std::array<engine::SceneObject*, MENU_COUNT> menus{};
    engine::SceneObject* autoPopUp = nullptr;
    PositionState autoPopUpState = PositionState::Start;
    // Where the offer rests below the table, and its slide while it moves.
    engine::Vec2 autoPopUpRest{};
    engine::RoutineHandle autoPopUpSlide;
    engine::SceneObject* finishPopUp = nullptr;
    engine::Canvas* canvas = nullptr;
    // Burst tints per suit and foundation glows per card colour.

    void Awake() override;
    void Start() override;
    // The back key, polled every frame: on the table it opens the main menu, on the main
    // menu and the winning-deal panel it returns to the table, anywhere else to the menu.
    void Update() override;

    static void ShowMenu(Menu menu);
    static void ShowMenu(int menuId) { ShowMenu(static_cast<Menu>(menuId)); }
    static void HideAll();
    // Quits the application; the game on the table is saved as on any other quit.
    static void CloseGame();
    bool IsCorrectRotationMode() const;
    static PositionState AutoPopUpState();

    // The auto-finish offer and the result pop-up (UIPopUps.cpp).
    static void ShowAutoPopUp();
    static void HideAutoPopUp();
    // A new game takes back the offer of the game before, at once: no slide goes on, the
    // offer rests below the table again, and the blocker that accepting it raised is gone.
    static void WithdrawAutoPopUp();
    static void BlockScreenForWin();
    static void ShowWinPopUp();
    static void ShowLossPopUp();
    static void HideFinishPopUp();

    static constexpr const char* NO_INTERNET = "Please, connect to the Internet...";
    static constexpr float AUTO_POPUP_RISE = 250;
    static constexpr float AUTO_POPUP_TIME = 0.3f;
};
