#include "rules/Deals.h"

#include <array>
#include <utility>

namespace rules {
namespace {

constexpr int SUITS = 4;
constexpr int RANKS = 13;
constexpr int TABLEAU_SIZE = 28;
constexpr int STOCK_SIZE = 24;
constexpr int COLUMNS = 7;

// A suit pile stays open to the draw-three stock while it holds an Eight or higher, that
// is until it is down to its Ace..Seven.
constexpr int DRAW3_LOW_CARDS = 7;

// The draw-three stock is laid in this order of its drawing before the shared source
// shuffles it further.
constexpr std::array<int, STOCK_SIZE> DRAW3_STOCK_ORDER = {7, 13, 12, 6, 17, 16, 5, 11, 19, 4, 21, 10,
                                                           3, 15, 20, 2, 9,  18, 1, 14, 8,  0, 22, 23};

void SwapCards(DeckSerialized& deck, int a, int b) { std::swap(deck[a], deck[b]); }

// The four finished foundations, Ace at the bottom and King on top of each suit.
std::array<DeckSerialized, SUITS> FinishedFoundations() {
    std::array<DeckSerialized, SUITS> piles;
    for (int j = 0; j < DECK_SIZE; ++j) piles[j / RANKS].cardsSerialized.push_back({j % RANKS, j / RANKS});
    return piles;
}

// Takes the top card of a seeded-random eligible suit pile. `eligible` counts the piles
// that pass `isEligible`; it is kept in step here, so a card is always found.
template <class Eligible>
CardSerialized TakeFromRandomSuit(std::array<DeckSerialized, SUITS>& piles, int& eligible, SeededRandom& rand,
                                  Eligible isEligible) {
    int skip = rand.Next(eligible);
    for (DeckSerialized& pile : piles) {
        if (!isEligible(pile)) continue;
        if (skip-- > 0) continue;
        const CardSerialized card = pile.LastCardSerialized();
        pile.RemoveLastCard();
        if (!isEligible(pile)) --eligible;
        return card;
    }
    // Unreachable while `eligible` matches the piles.
    return {};
}

// Appends the card to a seeded-random target among 1..7 that still has room.
void PlaceOnRandomTarget(std::array<DeckSerialized, COLUMNS + 1>& targets, int& withRoom, SeededRandom& rand,
                         CardSerialized card) {
    int skip = rand.Next(withRoom);
    for (int k = 1; k <= COLUMNS; ++k) {
        DeckSerialized& target = targets[k];
        if (!target.IsEnabled()) continue;
        if (skip-- > 0) continue;
        target.cardsSerialized.push_back(card);
        if (!target.IsEnabled()) --withRoom;
        return;
    }
}

void AppendAll(DeckSerialized& to, const DeckSerialized& from) {
    to.cardsSerialized.insert(to.cardsSerialized.end(), from.cardsSerialized.begin(),
                              from.cardsSerialized.end());
}

}  // namespace

DeckSerialized DealRandom(int randomSeed) {
    DeckSerialized deck;
    SeededRandom rand(randomSeed);
    for (int i = 0; i < DECK_SIZE; ++i) deck.cardsSerialized.push_back({i % RANKS, i % SUITS});
    // The partner is drawn from 0-50, never 51: the top of the stock moves only in the
    // last exchange. Every stored seed depends on this, so it stays.
    for (int id = 0; id < DECK_SIZE; ++id) SwapCards(deck, id, rand.Next(0, DECK_SIZE - 1));
    return deck;
}

DeckSerialized DealWinEasy(int randomSeed, int complexity, SharedDraw shared) {
    DeckSerialized deck;
    SeededRandom rand(randomSeed);
    DeckSerialized stock;
    auto piles = FinishedFoundations();
    int eligible = SUITS;
    const auto notEmpty = [](const DeckSerialized& pile) { return pile.IsHasCards(); };
    for (int k = 0; k < DECK_SIZE; ++k) {
        const CardSerialized card = TakeFromRandomSuit(piles, eligible, rand, notEmpty);
        // A draw whose value goes nowhere; it keeps every stored seed's deal as it was.
        rand.Next(8);
        (k < TABLEAU_SIZE ? deck : stock).cardsSerialized.push_back(card);
    }
    for (int l = 0; l < STOCK_SIZE; ++l) SwapCards(stock, l, rand.Next(STOCK_SIZE));
    AppendAll(deck, stock);
    MixFinalDeck(deck, complexity, rand, std::move(shared));
    return deck;
}

DeckSerialized DealWinDraw3Hard(int randomSeed, int complexity, SharedDraw shared) {
    DeckSerialized deck;
    SeededRandom rand(randomSeed);
    auto piles = FinishedFoundations();
    std::array<DeckSerialized, COLUMNS + 1> targets;
    targets[0].capacity = STOCK_SIZE;
    for (int k = 1; k <= COLUMNS; ++k) targets[k].capacity = k;

    // The stock: every Eight to King, each suit from its King down.
    DeckSerialized drawn;
    int eligible = SUITS;
    const auto hasHighCards = [](const DeckSerialized& pile) {
        return static_cast<int>(pile.cardsSerialized.size()) > DRAW3_LOW_CARDS;
    };
    for (int k = 0; k < STOCK_SIZE; ++k)
        drawn.cardsSerialized.push_back(TakeFromRandomSuit(piles, eligible, rand, hasHighCards));

    std::array<int, STOCK_SIZE> order = DRAW3_STOCK_ORDER;
    for (int i = 0; i < STOCK_SIZE; ++i) std::swap(order[i], order.at(shared(0, STOCK_SIZE)));
    for (int e : order) targets[0].cardsSerialized.push_back(drawn[e]);

    // The tableau: the Sevens down to the Aces, each on a column with room.
    eligible = SUITS;
    int withRoom = COLUMNS;
    const auto notEmpty = [](const DeckSerialized& pile) { return pile.IsHasCards(); };
    for (int k = 0; k < TABLEAU_SIZE; ++k) {
        const CardSerialized card = TakeFromRandomSuit(piles, eligible, rand, notEmpty);
        PlaceOnRandomTarget(targets, withRoom, rand, card);
    }

    for (int k = COLUMNS; k >= 1; --k) AppendAll(deck, targets[k]);
    AppendAll(deck, targets[0]);
    MixFinalDeck(deck, complexity, rand, std::move(shared));
    return deck;
}

void MixFinalDeck(DeckSerialized& deck, int complexity, SeededRandom& rand, SharedDraw shared) {
    if (complexity < 2) return;
    // The percentage of positions picked: complexity / 2.6 in single precision, truncated
    // (40 gives 15). Kept in float so that every complexity keeps its exact threshold.
    const int t = static_cast<int>(static_cast<float>(complexity) / 2.6f);
    // The halves are 0-24 and 25-50, not the tableau and the stock, so a mixed deal may
    // move cards within the tableau too. Position 51 is left out on purpose.
    for (int id = 0; id <= 24; ++id)
        if (shared(0, 100) < t) SwapCards(deck, id, rand.Next(25, 51));
    for (int id = 25; id <= 50; ++id)
        if (shared(0, 100) < t) SwapCards(deck, id, rand.Next(0, 24));
}

std::vector<std::string> CheckDeckLines(const DeckSerialized& deck) {
    std::vector<std::string> lines;
    const auto& cards = deck.cardsSerialized;
    for (std::size_t i = 0; i < cards.size(); ++i)
        for (std::size_t j = i + 1; j < cards.size(); ++j)
            if (cards[i] == cards[j])
                lines.push_back("Error! In the deck 2 copies of card: " + NumberName(cards[i].number) +
                                "   " + SuitName(cards[i].suit));
    return lines;
}

std::string NumberName(int number) {
    static constexpr const char* NAMES[RANKS] = {"Ace",   "Two",  "Three", "Four", "Five",  "Six", "Seven",
                                                 "Eight", "Nine", "Ten",   "Jack", "Queen", "King"};
    if (number < 0 || number >= RANKS) return std::to_string(number);
    return NAMES[number];
}

std::string SuitName(int suit) {
    static constexpr const char* NAMES[SUITS] = {"Clubs", "Diamonds", "Hearts", "Spades"};
    if (suit < 0 || suit >= SUITS) return std::to_string(suit);
    return NAMES[suit];
}

}  // namespace rules
