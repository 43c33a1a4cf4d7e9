// The driver's commands and dump members for the card table: deals, options, and what
// lies where.
#include <algorithm>

#include "app/Driver.h"
#include "engine/Graphics.h"
#include "flow/Game.h"
#include "flow/GameLogic.h"
#include "storage/GameData.h"
#include "table/Card.h"
#include "table/CardNames.h"
#include "table/ClosedStack.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"
#include "ui/Settings.h"
#include "ui/UI.h"

namespace {

// Carries out the table's commands by calling Game and Settings directly, without presses, and
// writes the state of the game and its piles into the dump. Every command here but "timeattack"
// runs one frame after its change; that one only sets a flag, which "deal" later hands to
// StartGame. Commands throw DriverError when the object they need is missing, while the dump falls
// back to defaults. The name tables are indexed by enum value, so their order must follow the
// enums.
const char* StateName(Game::State state) {
    static const char* const NAMES[] = {"Empty", "Start", "Game", "Autocompleting", "Win", "Pause", "Loss"};
    return NAMES[int(state)];
}

// The table has 13 entries, and index 8 has an empty name. Numbers outside 0 to 12 also give an
// empty string, so 8 and 13 look the same in the dump.
const char* MenuName(int menu) {
    static const char* const NAMES[] = {"Main", "Game", "Settings", "ShopMenu", "Shop", "DailyChallenge", "Winning",
                                        "DailyBonus", "", "Info", "InfoPage", "Trophy", "Statistic"};
    return menu >= 0 && menu < 13 ? NAMES[menu] : "";
}

Game& TheGame() {
    Game* game = Game::Instance();
    if (!game) throw DriverError("there is no game controller in the scene");
    return *game;
}

// The card must not be null. x and y are the anchored position, not a screen point that could be
// pressed.
engine::Json CardJson(const Card* card) {
    engine::Json j;
    j["card"] = CardNames::Name(card->cardData);
    j["suit"] = int(card->cardData.suit);
    j["number"] = int(card->cardData.number);
    j["idInDeck"] = card->cardData.idInDeck;
    j["isOpened"] = card->cardData.isOpened;
    engine::Vec2 p = card->Object()->AnchoredPosition();
    j["x"] = p.x;
    j["y"] = p.y;
    return j;
}

// A missing pile gives an empty array, just as a pile without cards does. Cards keep the order of
// the pile's own list.
engine::Json PileJson(const CardsStack* pile) {
    engine::Json list = engine::Json::array();
    if (pile)
        for (const Card* card : pile->cards) list.push_back(CardJson(card));
    return list;
}

// State, steps, seed and the time attack flag are static and are read even without a Game; the
// values that need the instance become 0 or false.
void DumpTable(engine::Json& out) {
    Game* game = Game::Instance();
    out["state"] = StateName(Game::state);
    out["steps"] = Game::Steps();
    out["gameTime"] = game ? game->GameTime() : 0.f;
    out["isTimeAttack"] = Game::isTimeAttack;
    out["timeAttackTime"] = game ? game->TimeAttackTime() : 0.f;
    out["seed"] = GameLogic::gameSeed;
    out["drawThree"] = game ? game->isDrawThreeGame : false;
    out["vegas"] = game ? game->IsVegasModeGame() : false;
    out["leftHand"] = game ? game->IsLeftHandMode() : false;
    out["coins"] = GameData::Coins();
    out["menu"] = MenuName(int(UI::menuCurrent));
    engine::Json panels = engine::Json::array();
    // Lists the panels whose own active flag is set, skipping empty slots. There can be several,
    // or none, while "menu" names just the current one.
    if (UI* ui = UI::Instance())
        for (int m = 0; m < UI::MENU_COUNT; ++m)
            if (ui->menus[std::size_t(m)] && ui->menus[std::size_t(m)]->ActiveSelf()) panels.push_back(MenuName(m));
    out["panels"] = panels;
    static const char* const POPUP[] = {"Start", "Movement", "End"};
    out["autoPopUpState"] = POPUP[int(UI::AutoPopUpState())];
    out["hintShadow"] = bool(Game::hintShadow);
    engine::Json piles;
    engine::Json tableau = engine::Json::array(), foundations = engine::Json::array(), suits = engine::Json::array();
    for (auto& pile : CardsStack::Instance) tableau.push_back(PileJson(pile.Get()));
    // Cards and suit are added in the same pass, so entry i of "foundationSuits" belongs to entry
    // i of "foundations". A missing pile, or one without a suit, adds null to keep the two lists
    // in step.
    for (auto& pile : FinalStack::Instance) {
        foundations.push_back(PileJson(pile.Get()));
        if (pile && pile->StackSuit())
            suits.push_back(CardData::SuitName(int(*pile->StackSuit())));
        else
            suits.push_back(nullptr);
    }
    piles["tableau"] = tableau;
    piles["foundations"] = foundations;
    piles["foundationSuits"] = suits;
    piles["waste"] = PileJson(OpenedStack::Instance.Get());
    piles["stock"] = PileJson(ClosedStack::Instance.Get());
    out["piles"] = piles;
    // A label that does not exist leaves its key out, rather than giving null.
    engine::Json texts = engine::Json::object();
    if (game) {
        if (game->timeText) texts["timeText"] = game->timeText->GetText();
        if (game->stepsText) texts["stepsText"] = game->stepsText->GetText();
    }
    if (Settings* settings = Settings::Instance()) {
        if (settings->isDrawThreeText) texts["isDrawThreeText"] = settings->isDrawThreeText->GetText();
        if (settings->isVegasModeText) texts["isVegasModeText"] = settings->isVegasModeText->GetText();
        if (settings->isLeftHandModeText) texts["isLeftHandModeText"] = settings->isLeftHandModeText->GetText();
    }
    // Only the first of the coin outputs is read, and the list is tested for being empty before
    // that.
    if (GameData* data = GameData::Instance())
        if (!data->coinsOutputs.empty() && data->coinsOutputs[0]) texts["coinsText"] = data->coinsOutputs[0]->GetText();
    // This replaces the whole member, so a dump part that adds its own text to "texts" must run
    // after this one.
    out["texts"] = texts;
}

// All arguments are checked before the game is touched, so a command with a wrong one leaves the
// present deal as it was.
void Deal(Driver& d, const Driver::Args& a) {
    if (a.size() < 2 || a.size() > 3) throw DriverError("usage: deal random|easy|hard SEED [COMPLEXITY]");
    Game& game = TheGame();
    Game::DealKind kind;
    if (a[0] == "random")
        kind = Game::DealKind::Random;
    else if (a[0] == "easy")
        kind = Game::DealKind::Easy;
    else if (a[0] == "hard")
        kind = Game::DealKind::Hard;
    else
        throw DriverError("unknown deal kind \"" + a[0] + "\" (random, easy or hard)");
    int seed = ParseInt(a[1], "SEED");
    // -1 stands for no complexity given: "easy 7" passes -1, "hard 7 80" passes 80. A given value
    // has to lie within 0 to 100, so it can't be mistaken for -1.
    int complexity = a.size() == 3 ? ParseInt(a[2], "COMPLEXITY", 0, 100) : -1;
    if (a.size() == 3 && kind == Game::DealKind::Random) throw DriverError("a random deal takes no COMPLEXITY");
    // The kind and complexity reach StartGame through these fields, not as arguments, so they must
    // be set before the call.
    game.forcedDeal = kind;
    game.forcedComplexity = complexity;
    game.StartGame(seed, false, false, Game::isTimeAttack);
    // The fields outlive the call. Without this reset the forced kind and complexity would still
    // be set when the next game is dealt.
    game.forcedDeal = Game::DealKind::ByShare;
    game.forcedComplexity = -1;
    d.Frames(1);
}

}  // namespace

void RegisterTableCommands(Driver& driver) {
    driver.AddDumpPart(DumpTable);
    driver.Register("deal", "deal random|easy|hard SEED [COMPLEXITY]", Deal);
    driver.Register("newgame", "newgame", [](Driver& d, const Driver::Args& a) {
        if (!a.empty()) throw DriverError("usage: newgame");
        TheGame().NewGame();
        d.Frames(1);
    });
    driver.Register("replay", "replay", [](Driver& d, const Driver::Args& a) {
        if (!a.empty()) throw DriverError("usage: replay");
        TheGame().ReplayGame();
        d.Frames(1);
    });
    driver.Register("timeattack", "timeattack on|off", [](Driver&, const Driver::Args& a) {
        if (a.size() != 1) throw DriverError("usage: timeattack on|off");
        Game::isTimeAttack = ParseOnOff(a[0]);
    });
    // Other files register "option" again and pass on the names they don't know to the handler
    // they found before. This one must therefore be registered before theirs, or its options can't
    // be reached.
    driver.Register("option", "option draw3|vegas|lefthand on|off", [](Driver& d, const Driver::Args& a) {
        if (a.size() != 2) throw DriverError("usage: option draw3|vegas|lefthand on|off");
        bool on = ParseOnOff(a[1]);
        Settings* settings = Settings::Instance();
        if (!settings) throw DriverError("there are no options in the scene");
        if (a[0] == "draw3") {
            settings->SetIsDrawThree(on);
        } else if (a[0] == "vegas") {
            settings->SetIsVegasMode(on);
        } else if (a[0] == "lefthand") {
            // The game offers only a switch, so it is used just when the mode differs; asking for
            // "on" twice leaves it on.
            if (TheGame().IsLeftHandMode() != on) TheGame().SwitchHandMode();
        } else {
            throw DriverError("unknown option \"" + a[0] + "\" (draw3, vegas or lefthand)");
        }
        d.Frames(1);
    });
}
