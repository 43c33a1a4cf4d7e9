// The driver's player: `autoplay` finds a way to win the deal on the table and plays it
// through the same commands a script would write (`drag`, `stock`), then accepts the
// automatic finish once every card is face up. Scripts use it to win the deals they play
// (a daily challenge, `deal easy SEED 0`) without writing out every move.
//
// The way is found by a depth-first search over plain copies of the table, judged by the
// one rule of moves (rules::IsCorrectStep): cards home first, then runs that turn a
// face-down card, then a card of the stock (each card the stock's presses can bring up is
// one move: the presses go with it), then runs that free a card for home.
// Positions already seen are not searched again; the search gives up after a bounded
// number of them (a deal that hard is not what scripts play).
#include <array>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/Driver.h"
#include "flow/Game.h"
#include "rules/MoveRule.h"
#include "rules/StockRule.h"
#include "table/Card.h"
#include "table/CardNames.h"
#include "table/ClosedStack.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"

namespace {

constexpr std::size_t MAX_POSITIONS = 400000;
constexpr float MOVE_WAIT = 0.4f;  // a slide's time
constexpr float FINISH_WAIT = 60;  // the automatic finish of a whole deal

struct Placed {
    int id;  // suit * 13 + number
    bool open;
};

rules::CardSerialized Serial(int id) { return {id % 13, id / 13}; }

struct Table {
    std::array<std::vector<Placed>, 7> columns;
    std::array<std::vector<int>, 4> foundations;
    std::vector<int> stock, waste;  // bottom first
    bool drawThree = false;

    bool Decided() const {
        if (!stock.empty() || waste.size() > 1) return false;
        for (const auto& column : columns)
            for (const Placed& p : column)
                if (!p.open) return false;
        return true;
    }
    std::string Key() const {
        std::string key;
        for (const auto& column : columns) {
            for (const Placed& p : column) key += char(p.open ? 64 + p.id : p.id);
            key += '|';
        }
        for (const auto& f : foundations) key += char(f.empty() ? 127 : f.back());
        key += '|';
        for (int id : stock) key += char(id);
        key += '|';
        for (int id : waste) key += char(id);
        return key;
    }
    std::optional<int> HomeFor(int id) const {
        for (std::size_t f = 0; f < 4; ++f) {
            std::optional<rules::CardSerialized> top;
            if (!foundations[f].empty()) top = Serial(foundations[f].back());
            if (rules::IsCorrectStep(Serial(id), rules::PileKind::Foundation, top)) return int(f);
        }
        return std::nullopt;
    }
    bool Takes(std::size_t column, int id) const {
        std::optional<rules::CardSerialized> top;
        if (!columns[column].empty()) top = Serial(columns[column].back().id);
        return rules::IsCorrectStep(Serial(id), rules::PileKind::Tableau, top);
    }
    void TurnTop(std::size_t column) {
        if (!columns[column].empty()) columns[column].back().open = true;
    }
};

// One move of the way: `taps` presses of the stock, then the card dragged to the pile.
struct Action {
    int taps = 0;
    int card = -1;
    std::string pile;
};

struct Candidate {
    Action action;
    Table next;
};

// One press of the stock, as the table does it: a card (three in draw three) to the
// waste, or the waste turned back over when the stock is empty.
void Tap(Table& t) {
    if (t.stock.empty()) {
        t.stock.assign(t.waste.rbegin(), t.waste.rend());
        t.waste.clear();
        return;
    }
    for (int k = 0; k < (t.drawThree ? 3 : 1) && !t.stock.empty(); ++k) {
        t.waste.push_back(t.stock.back());
        t.stock.pop_back();
    }
}

// Every card the stock can bring to the top of the waste, with the fewest presses it
// takes: the search moves these directly instead of pressing the stock one step at a time.
std::vector<std::pair<int, Table>> Reachable(const Table& t) {
    std::vector<std::pair<int, Table>> out;
    const std::size_t total = t.stock.size() + t.waste.size();
    if (total == 0) return out;
    std::array<bool, 52> seen{};
    Table cur = t;
    if (!cur.waste.empty()) {
        seen[std::size_t(cur.waste.back())] = true;
        out.emplace_back(0, cur);
    }
    for (int taps = 1; taps <= int(2 * total + 2); ++taps) {
        Tap(cur);
        if (cur.stock == t.stock && cur.waste == t.waste) break;
        if (!cur.waste.empty() && !seen[std::size_t(cur.waste.back())]) {
            seen[std::size_t(cur.waste.back())] = true;
            out.emplace_back(taps, cur);
        }
    }
    return out;
}

std::vector<Candidate> Moves(const Table& t) {
    std::vector<Candidate> home, turning, fromWaste, freeing, back;
    const std::vector<std::pair<int, Table>> reach = Reachable(t);
    for (const auto& [taps, after] : reach) {
        const int id = after.waste.back();
        if (std::optional<int> f = after.HomeFor(id)) {
            Table n = after;
            n.waste.pop_back();
            n.foundations[std::size_t(*f)].push_back(id);
            home.push_back({{taps, id, "f" + std::to_string(*f)}, std::move(n)});
        }
        for (std::size_t to = 0; to < 7; ++to)
            if (after.Takes(to, id)) {
                Table n = after;
                n.waste.pop_back();
                n.columns[to].push_back({id, true});
                fromWaste.push_back({{taps, id, "t" + std::to_string(to)}, std::move(n)});
            }
    }
    for (std::size_t c = 0; c < 7; ++c)
        if (!t.columns[c].empty())
            if (std::optional<int> f = t.HomeFor(t.columns[c].back().id)) {
                Table n = t;
                n.columns[c].pop_back();
                n.TurnTop(c);
                n.foundations[std::size_t(*f)].push_back(t.columns[c].back().id);
                home.push_back({{0, t.columns[c].back().id, "f" + std::to_string(*f)}, std::move(n)});
            }
    // Runs between the columns, only where the move shows something: a card turned over
    // (these first), a card that can then go home, or a column emptied for a King waiting
    // on a face-down card or in the stock. Other shuffles of runs only grow the search.
    bool kingWaits = false;
    for (const auto& [taps, after] : reach) kingWaits = kingWaits || after.waste.back() % 13 == 12;
    for (const auto& column : t.columns)
        for (std::size_t i = 1; i < column.size(); ++i)
            if (column[i].open && !column[i - 1].open && column[i].id % 13 == 12) kingWaits = true;
    for (std::size_t c = 0; c < 7; ++c) {
        const auto& column = t.columns[c];
        std::size_t first = 0;
        while (first < column.size() && !column[first].open) ++first;
        for (std::size_t i = first; i < column.size(); ++i) {
            const bool turns = i == first && i > 0;
            const bool freesHome = i > first && t.HomeFor(column[i - 1].id).has_value();
            const bool empties = i == 0 && kingWaits;
            if (!turns && !freesHome && !empties) continue;
            for (std::size_t to = 0; to < 7; ++to) {
                if (to == c || !t.Takes(to, column[i].id)) continue;
                if (i == 0 && t.columns[to].empty()) continue;  // a whole column to an empty one
                Table n = t;
                n.columns[to].insert(n.columns[to].end(), column.begin() + long(i), column.end());
                n.columns[c].resize(i);
                n.TurnTop(c);
                (turns ? turning : freeing)
                    .push_back({{0, column[i].id, "t" + std::to_string(to)}, std::move(n)});
            }
        }
    }
    // A card taken back from its foundation, where a face-up run or a card of the stock can
    // then go on it (a deal built backwards from a finished game may want it).
    for (std::size_t f = 0; f < 4; ++f) {
        if (t.foundations[f].empty()) continue;
        const int id = t.foundations[f].back();
        auto fits = [id](int other) {
            return rules::IsCorrectStep(Serial(other), rules::PileKind::Tableau, Serial(id));
        };
        bool wanted = false;
        for (const auto& [taps, after] : reach) wanted = wanted || fits(after.waste.back());
        for (const auto& column : t.columns)
            for (std::size_t i = 1; i < column.size() && !wanted; ++i)
                wanted = column[i].open && !column[i - 1].open && fits(column[i].id);
        if (!wanted) continue;
        for (std::size_t to = 0; to < 7; ++to)
            if (!t.columns[to].empty() && t.Takes(to, id)) {
                Table n = t;
                n.columns[to].push_back({id, true});
                n.foundations[f].pop_back();
                back.push_back({{0, id, "t" + std::to_string(to)}, std::move(n)});
            }
    }
    std::vector<Candidate> out;
    for (auto* list : {&home, &turning, &fromWaste, &freeing, &back})
        for (Candidate& m : *list) out.push_back(std::move(m));
    return out;
}

bool Search(const Table& t, std::unordered_set<std::string>& seen, std::vector<Action>& plan) {
    if (t.Decided()) return true;
    if (seen.size() >= MAX_POSITIONS || !seen.insert(t.Key()).second) return false;
    for (Candidate& m : Moves(t)) {
        plan.push_back(m.action);
        if (Search(m.next, seen, plan)) return true;
        plan.pop_back();
    }
    return false;
}

int IdOf(const Card* card) { return int(card->cardData.suit) * 13 + int(card->cardData.number); }

Table Read(const Game& game) {
    Table t;
    t.drawThree = game.isDrawThreeGame;
    for (std::size_t c = 0; c < 7; ++c)
        if (CardsStack* column = CardsStack::Instance[c].Get())
            for (const Card* card : column->cards) t.columns[c].push_back({IdOf(card), card->IsOpened()});
    for (std::size_t f = 0; f < 4; ++f)
        if (FinalStack* pile = FinalStack::Instance[f].Get())
            for (const Card* card : pile->cards) t.foundations[f].push_back(IdOf(card));
    if (ClosedStack* stock = ClosedStack::Instance.Get())
        for (const Card* card : stock->cards) t.stock.push_back(IdOf(card));
    if (OpenedStack* waste = OpenedStack::Instance.Get())
        for (const Card* card : waste->cards) t.waste.push_back(IdOf(card));
    return t;
}

std::string Name(int id) {
    CardData data;
    data.suit = CardData::Suit(id / 13);
    data.number = CardData::Number(id % 13);
    return CardNames::Name(data);
}

void AutoplayCommand(Driver& d, const Driver::Args& a) {
    if (!a.empty()) throw DriverError("usage: autoplay");
    Game* game = Game::Instance();
    if (!game) throw DriverError("there is no game controller in the scene");
    if (Game::state == Game::State::Empty) throw DriverError("there is no game on the table");
    if (Game::state == Game::State::Win) throw DriverError("the game is already won");
    if (game->IsVegasModeGame())
        throw DriverError("autoplay does not play Vegas games (the stock is limited)");
    std::unordered_set<std::string> seen;
    std::vector<Action> plan;
    if (!Search(Read(*game), seen, plan))
        throw DriverError("autoplay finds no way to win this deal (" + std::to_string(seen.size()) +
                          " positions tried)");
    for (const Action& action : plan) {
        if (game->IsGameDecided()) break;
        for (int tap = 0; tap < action.taps; ++tap) {
            d.Execute("stock");
            d.WaitSeconds(MOVE_WAIT);
        }
        d.Execute("drag " + Name(action.card) + " " + action.pile);
        d.WaitSeconds(MOVE_WAIT);
    }
    if (!game->IsGameDecided()) throw DriverError("the table did not follow autoplay's way");
    if (Game::state != Game::State::Win && !game->isAutoFinishAnimation) d.Execute("autofinish");
    for (float waited = 0; waited < FINISH_WAIT && Game::state != Game::State::Win; waited += MOVE_WAIT)
        d.WaitSeconds(MOVE_WAIT);
    if (Game::state != Game::State::Win) throw DriverError("the automatic finish did not win");
}

}  // namespace

void RegisterAutoplayCommand(Driver& driver) { driver.Register("autoplay", "autoplay", AutoplayCommand); }
