// The main menu and the options.
#include <string>

#include "flow/Game.h"
#include "scene/DailyPictures.h"
#include "scene/Panels.h"
#include "scene/PanelsKit.h"
#include "scene/TablePictures.h"
#include "storage/GameData.h"
#include "storage/WinnableOptions.h"
#include "ui/MainMenu.h"
#include "fx/MusicManager.h"
#include "ui/Settings.h"
#include "ui/UI.h"

using engine::SceneObject;
using engine::Vec2;
using Icon = CardArt::IconKind;
using Style = PanelsKit::Style;

namespace {

// Null when the scene has no TablePictures; the buttons below are then built with a null icon
// instead of the build failing.
engine::SpritePtr IconOf(Icon kind) {
    TablePictures* pictures = TablePictures::Instance();
    return pictures ? pictures->Icon(kind) : nullptr;
}

// A button's action on the game controller, if the scene has one.
template <class F>
std::function<void()> OnGame(F f) {
    // The controller is looked up when the button is pressed, not when it is built, so a menu can
    // be built before the game exists. Without a Game the press does nothing at all, including any
    // ShowMenu call inside f.
    return [f] {
        if (Game* game = Game::Instance()) f(*game);
    };
}

std::function<void()> Open(UI::Menu menu) {
    return [menu] { UI::ShowMenu(menu); };
}

// Places the tiles by their order in the table: even indexes go to the left column, odd ones to
// the right, two to a row from the top. Reordering the entries moves the buttons.
void BuildMainTiles(SceneObject* card) {
    struct TileSpec {
        const char* name;
        Icon icon;
        const char* label;
        UI::Menu menu;
    };
    const TileSpec tiles[] = {
        {"MenuOptionsButton", Icon::Settings, "Options", UI::Menu::Settings},
        {"MenuWinningButton", Icon::Crown, "Winning Deal", UI::Menu::Winning},
        {"MenuTopTenButton", Icon::Trophy, "Top Ten", UI::Menu::Trophy},
        {"MenuStatisticsButton", Icon::Statistics, "Statistics", UI::Menu::Statistic},
        {"MenuHelpButton", Icon::Help, "Help", UI::Menu::Info},
        {"MenuShopButton", Icon::Coin, "Shop", UI::Menu::ShopMenu},
    };
    const Vec2 tile{400, 176};
    // The count is written out by hand and must match the entries of tiles; a larger one would
    // read past the array.
    for (int i = 0; i < 6; ++i) {
        // The 10 added to half the width leaves a gap of 20 between the columns, and rows are 176
        // + 16 = 192 apart. The integer division i / 2 gives the row: for i = 3, x is 200 + 10 =
        // 210 and y is -10 - 1 * 192 = -202.
        Vec2 at{(i % 2 == 0 ? -1.f : 1.f) * (tile.x / 2 + 10), -10 - float(i / 2) * (tile.y + 16)};
        PanelsKit::Tile(card, tiles[i].name, at, tile, IconOf(tiles[i].icon), tiles[i].label,
                        Open(tiles[i].menu));
    }
    // Under the tiles, as wide as the games above: the day's own deal.
    DailyPictures* daily = DailyPictures::Instance();
    // The y steps down from the first row's middle: two rows to the last one at -394, half a tile
    // to its lower edge at -482, a gap of 16, then half this button's own height. A fourth row of
    // tiles would need the factor 2 raised.
    PanelsKit::Wide(card, "MenuDailyButton",
                    {0, -10 - 2 * (tile.y + 16) - tile.y / 2 - 16 - PanelsKit::ROW_HEIGHT / 2},
                    {PanelsKit::ROW_WIDTH, PanelsKit::ROW_HEIGHT}, Style::Plain,
                    daily ? daily->calendarIcon : nullptr, "Daily Challenge", Open(UI::Menu::DailyChallenge));
}

// Sound and quitting, side by side under the tiles.
void BuildMainFooter(SceneObject* card) {
    // Measured from the card's bottom edge, so the footer stays put when the card's height
    // changes: at 1640 it is -820 + 100 = -720.
    float y = -card->Size().y / 2 + 100;
    kit::ButtonParts sound = PanelsKit::Wide(card, "MenuSoundButton", {-210, y}, {400, 112}, Style::Muted,
                                             IconOf(Icon::SoundOn), "Sound On", [] {
                                                 if (MusicManager* music = MusicManager::Instance())
                                                     music->SwitchSoundEnabled();
                                             });
    engine::Text* label = sound.label;
    // The press only flips the setting; the text is read back from the music manager here, so it
    // also stays right when sound is switched from somewhere else.
    PanelsKit::Follow(sound.button->Object(), [label] {
        MusicManager* music = MusicManager::Instance();
        // The condition groups as (!music or enabled), so without a music manager the label reads
        // "Sound On".
        label->SetText(!music || music->isSoundEnabled ? "Sound On" : "Sound Off");
    });
    // The manager is given this button's icon image. If it doesn't exist yet when the menu is
    // built, it isn't handed over later by this code.
    if (MusicManager* music = MusicManager::Instance()) music->musicImage = sound.icon;
    PanelsKit::Wide(card, "MenuQuitButton", {210, y}, {400, 112}, Style::Muted, IconOf(Icon::Close), "Quit",
                    [] { UI::CloseGame(); });
}

}  // namespace

namespace panels {

SceneObject* BuildMainMenu(SceneObject* canvas) {
    SceneObject* screen = PanelsKit::Screen(canvas, "MainPanel");
    MainMenu* view = screen->AddComponent<MainMenu>();
    SceneObject* card = PanelsKit::Card(screen, "Card", {PanelsKit::CARD_WIDTH, 1640});
    // The card is centred on y = 0, so its top is at 820. The logo's middle is then at 610 and its
    // box runs from 800 down to 420, above the New Game button at 320.
    float top = card->Size().y / 2;
    PanelsKit* kit = PanelsKit::Instance();
    engine::Image* logo = kit::Image(card, "Logo", {0, top - 210}, {500, 380}, kit ? kit->logo : nullptr);
    logo->preserveAspect = true;
    logo->raycastTarget = false;
    // The kit's logo may still be null when the menu is built, so the logo's own object keeps
    // asking the kit for it instead of the builder loading it up front.
    PanelsKit::Follow(logo->Object(), [] {
        if (PanelsKit* k = PanelsKit::Instance()) k->EnsureLogo();
    });
    // The view component gets the objects of the close and replay buttons, while their presses are
    // wired here.
    view->resumeObject = PanelsKit::CloseButton(card, "MenuCloseButton").button->Object();

    // The table's panel is shown before the new deal starts, and replaying below keeps the same
    // order.
    PanelsKit::Wide(card, "MenuNewGameButton", {0, 320}, {PanelsKit::ROW_WIDTH, PanelsKit::ROW_HEIGHT},
                    Style::Accent, IconOf(Icon::NewGame), "New Game", OnGame([](Game& game) {
                        UI::ShowMenu(UI::Menu::Game);
                        game.NewGame();
                    }));
    view->replayObject =
        PanelsKit::Wide(card, "MenuReplayButton", {0, 176}, {PanelsKit::ROW_WIDTH, PanelsKit::ROW_HEIGHT},
                        Style::Plain, IconOf(Icon::Replay), "Replay This Deal", OnGame([](Game& game) {
                            UI::ShowMenu(UI::Menu::Game);
                            game.ReplayGame();
                        }))
            .button->Object();
    BuildMainTiles(card);
    BuildMainFooter(card);
    return screen;
}

SceneObject* BuildSettings(SceneObject* canvas) {
    SceneObject* screen = PanelsKit::Screen(canvas, "SettingsPanel");
    SceneObject* card = PanelsKit::Card(screen, "Card", {PanelsKit::CARD_WIDTH, 1420});
    PanelsKit::Title(card, "Options");
    PanelsKit::CloseButton(card, "SettingsCloseButton");
    // Settings is looked up once, at build time. If it doesn't exist yet, the reference stays
    // empty: the buttons made with onSettings do nothing and the toggles made with state show
    // their fallback.
    Settings* settings = Settings::Instance();
    engine::Ref<Settings> ref(settings);
    // Turns a Settings method into a button action. The reference is checked at each press, so the
    // action is skipped when there is no Settings to call.
    auto onSettings = [ref](void (Settings::*method)()) {
        return [ref, method] {
            if (Settings* s = ref.Get()) (s->*method)();
        };
    };
    // Turns a Settings getter into a toggle's state; otherwise is what the toggle shows without
    // Settings: on for Draw 3, off for Vegas.
    auto state = [ref](bool (Settings::*read)() const, bool otherwise) {
        return [ref, read, otherwise] {
            Settings* s = ref.Get();
            return s ? (s->*read)() : otherwise;
        };
    };
    // Each row moves y down as it is built, so the order of the calls is the order on the card:
    // 470, 330, 190, 50, the note at -68, then -190, -330 and -470. A row inserted between them
    // shifts those below it.
    const float step = 140;
    float y = 470;
    kit::ButtonParts drawThree =
        PanelsKit::Toggle(card, "DrawThreeButton", {0, y}, "Draw 3 On", state(&Settings::IsDrawThree, true),
                          onSettings(&Settings::SwitchDrawThree));
    kit::ButtonParts vegas =
        PanelsKit::Toggle(card, "VegasButton", {0, y -= step}, "Vegas Mode Off",
                          state(&Settings::IsVegasMode, false), onSettings(&Settings::SwitchVegasMode));
    // Time Attack is a static flag on Game switched by a static method, so this toggle works
    // without a Settings instance. Its label isn't handed over at the end, which is why it follows
    // the flag here.
    kit::ButtonParts timeAttack = PanelsKit::Toggle(
        card, "TimeAttackButton", {0, y -= step}, "Time Attack Off", [] { return Game::isTimeAttack; },
        [] { Settings::SwitchTimeAttack(); });
    engine::Text* timeAttackLabel = timeAttack.label;
    PanelsKit::Follow(timeAttack.button->Object(), [timeAttackLabel] {
        timeAttackLabel->SetText(Game::isTimeAttack ? "Time Attack On" : "Time Attack Off");
    });
    // Left hand mode is read from and switched on the Game, not Settings; with no Game it shows as
    // off and the press is ignored.
    kit::ButtonParts leftHand = PanelsKit::Toggle(
        card, "LeftHandButton", {0, y -= step}, "Left Hand Mode Off",
        [] { return Game::Instance() && Game::Instance()->IsLeftHandMode(); },
        OnGame([](Game& game) { game.SwitchHandMode(); }));
    kit::Text(card, "NoteText",
              PanelsKit::Wrap("Draw 3, Vegas Mode and Time Attack start with the next game.",
                              PanelsKit::ROW_WIDTH, 34),
              34, {0, y -= 118}, {PanelsKit::ROW_WIDTH, 90}, kit::TEXT_DIM);
    kit::ButtonParts orientation = PanelsKit::Wide(
        card, "OrientationButton", {0, y -= 122}, {PanelsKit::ROW_WIDTH, PanelsKit::ROW_HEIGHT}, Style::Plain,
        IconOf(Icon::Replay), "Orientation: Portrait", onSettings(&Settings::SwitchOrientation));
    PanelsKit::Wide(card, "TutorialButton", {0, y -= step}, {PanelsKit::ROW_WIDTH, PanelsKit::ROW_HEIGHT},
                    Style::Plain, IconOf(Icon::Help), "How to Play", onSettings(&Settings::ShowTutorial));
    // The quiet line that says when the deal on the table can no longer be won.
    kit::ButtonParts winnable = PanelsKit::Toggle(
        card, "WinnableCheckButton", {0, y -= step}, "Winnable Check On", [] { return WinnableOptions::LineOn(); },
        [] { WinnableOptions::SetLineOn(!WinnableOptions::LineOn()); });
    // The option lives in WinnableOptions, so its label is kept in step here, as with Time Attack.
    engine::Text* winnableLabel = winnable.label;
    PanelsKit::Follow(winnable.button->Object(), [winnableLabel] {
        winnableLabel->SetText(WinnableOptions::LineOn() ? "Winnable Check On" : "Winnable Check Off");
    });
    PanelsKit::Back(card, "SettingsBackButton", [] { UI::ShowMenu(UI::Menu::Main); });
    // These four labels are handed to Settings, since nothing in this builder updates their text
    // after creation.
    if (settings) {
        settings->isDrawThreeText = drawThree.label;
        settings->isVegasModeText = vegas.label;
        settings->isLeftHandModeText = leftHand.label;
        settings->orientationText = orientation.label;
    }
    return screen;
}

}  // namespace panels
