// The driver's player for a deal that is easy enough: cards to their foundations first,
// then runs moved off face-down cards, then the waste's card onto the columns, and the
// stock when nothing else moves; once every card is face up, the automatic finish. Each
// move goes through `drag`, as a player's finger would. Scripts use it to win the deals
// they force easy (`deal easy SEED 0`, `daily DATE 0`) without writing out every move.
#include <optional>
#include <string>

#include "app/Driver.h"
#include "flow/Game.h"
#include "table/Card.h"
#include "table/CardNames.h"
#include "table/ClosedStack.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"
#include "table/TableRules.h"

namespace {

constexpr int MAX_MOVES = 1500;
constexpr float MOVE_WAIT = 0.4f;   // a slide's time
constexpr float FINISH_WAIT = 60;   // the automatic finish of a whole deal

struct Move {
    Card* card;
    std::string pile;
};

std::optional<Move> ToFoundation(Card* card) {
    if (!card || !card->IsOpened()) return std::nullopt;
    for (std::size_t f = 0; f < FinalStack::Instance.size(); ++f)
        if (CardsStack* pile = FinalStack::Instance[f].Get(); pile && TableRules::IsCorrectStep(card, pile))
            return Move{card, "f" + std::to_string(f)};
    return std::nullopt;
}

std::optional<Move> ToColumn(Card* card, const CardsStack* from) {
    for (std::size_t t = 0; t < CardsStack::Instance.size(); ++t) {
        CardsStack* pile = CardsStack::Instance[t].Get();
        if (pile && pile != from && TableRules::IsCorrectStep(card, pile)) return Move{card, "t" + std::to_string(t)};
    }
    return std::nullopt;
}

std::optional<Move> NextMove() {
    Card* wasteTop = OpenedStack::Instance ? OpenedStack::Instance->GetLastCard() : nullptr;
    if (auto move = ToFoundation(wasteTop)) return move;
    for (auto& ref : CardsStack::Instance)
        if (CardsStack* column = ref.Get())
            if (auto move = ToFoundation(column->GetLastCard())) return move;
    // A run is moved only off a face-down card, which then turns: every such move shows a
    // new card, so the player never shuffles a run back and forth.
    for (auto& ref : CardsStack::Instance) {
        CardsStack* column = ref.Get();
        if (!column) continue;
        for (std::size_t i = 1; i < column->cards.size(); ++i)
            if (column->cards[i]->IsOpened() && !column->cards[i - 1]->IsOpened()) {
                if (auto move = ToColumn(column->cards[i], column)) return move;
                break;
            }
    }
    if (wasteTop)
        if (auto move = ToColumn(wasteTop, nullptr)) return move;
    return std::nullopt;
}

void AutoplayCommand(Driver& d, const Driver::Args& a) {
    if (!a.empty()) throw DriverError("usage: autoplay");
    Game* game = Game::Instance();
    if (!game) throw DriverError("there is no game controller in the scene");
    if (Game::state == Game::State::Empty) throw DriverError("there is no game on the table");
    bool movedSinceTurn = true;
    for (int moves = 0; moves < MAX_MOVES; ++moves) {
        if (Game::state == Game::State::Win) return;
        if (game->IsGameDecided() && !game->isAutoFinishAnimation) {
            d.Execute("autofinish");
            for (float waited = 0; waited < FINISH_WAIT && Game::state != Game::State::Win; waited += MOVE_WAIT)
                d.WaitSeconds(MOVE_WAIT);
            if (Game::state != Game::State::Win) throw DriverError("the automatic finish did not win");
            return;
        }
        if (std::optional<Move> move = NextMove()) {
            d.Execute("drag " + CardNames::Name(move->card->cardData) + " " + move->pile);
            d.WaitSeconds(MOVE_WAIT);
            movedSinceTurn = true;
            continue;
        }
        ClosedStack* stock = ClosedStack::Instance.Get();
        const bool stockEmpty = !stock || stock->cards.empty();
        if (stockEmpty) {
            const bool wasteEmpty = !OpenedStack::Instance || OpenedStack::Instance->cards.empty();
            // A whole pass through the stock without a move: nothing will ever move again.
            if (wasteEmpty || !movedSinceTurn) throw DriverError("autoplay is stuck: no move leads on");
            movedSinceTurn = false;
        }
        d.Execute("stock");
        d.WaitSeconds(MOVE_WAIT);
    }
    throw DriverError("autoplay gave up after " + std::to_string(MAX_MOVES) + " moves");
}

}  // namespace

void RegisterAutoplayCommand(Driver& driver) { driver.Register("autoplay", "autoplay", AutoplayCommand); }
