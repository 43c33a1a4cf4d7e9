// The stored formats on their own, with no scene at all: a dealt table written as the 66
// files and read back, a damaged one refused by the check, the statistics line both ways.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/Files.h"
#include "rules/DealTable.h"
#include "rules/Deals.h"
#include "storage/Saving.h"
#include "storage/StatisticSave.h"

namespace fs = std::filesystem;

namespace {

// The table that deal `seed` lays out, as the saved game holds it.
Saving::SavedGame Dealt(int seed) {
    const rules::DeckSerialized deck = rules::DealRandom(seed);
    Saving::SavedGame game;
    game.gameTime = 75.5f;
    game.steps = 3;
    for (int id = 0; id < 52; ++id) {
        CardData& card = game.cards[std::size_t(id)];
        card.suit = CardData::Suit(deck[id].suit);
        card.number = CardData::Number(deck[id].number);
        card.idInDeck = id;
        const rules::DealSlot slot = rules::DealSlotOf(id);
        Saving::CardsArray& pile =
            slot.column == rules::DealSlot::STOCK ? game.stock : game.tableau[std::size_t(slot.column)];
        card.idInStack = int(pile.cardsIds.size());
        card.isOpened = slot.faceUp;
        pile.cardsIds.push_back(id);
    }
    return game;
}

class SavedFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("quenlow-format-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    void Write(const Saving::SavedGame& game) const {
        for (const auto& [name, bytes] : Saving::Serialize(game)) engine::WriteFileAtomic(folder.string() + name, bytes);
    }
    fs::path folder;
};

TEST_F(SavedFormatTest, ADealtTableComesBackAsItWasWritten) {
    const Saving::SavedGame game = Dealt(7);
    Write(game);
    const Saving::SavedGame back = Saving::Read(folder.string());
    EXPECT_EQ(back.gameTime, game.gameTime);
    EXPECT_EQ(back.steps, game.steps);
    EXPECT_EQ(back.tableau, game.tableau);
    EXPECT_EQ(back.stock, game.stock);
    for (std::size_t i = 0; i < 52; ++i) {
        EXPECT_EQ(back.cards[i].suit, game.cards[i].suit) << i;
        EXPECT_EQ(back.cards[i].isOpened, game.cards[i].isOpened) << i;
    }
    // The bytes are pinned by the scene's tests; here only that writing again changes none.
    const auto first = Saving::Serialize(game);
    EXPECT_EQ(Saving::Serialize(back), first);
}

TEST_F(SavedFormatTest, TheCheckRefusesTablesThatNoDealMakes) {
    struct Case {
        const char* what;
        std::function<void(Saving::SavedGame&)> damage;
    };
    const std::vector<Case> cases = {
        {"a card twice", [](Saving::SavedGame& g) { g.cards[3].suit = g.cards[4].suit, g.cards[3].number = g.cards[4].number; }},
        {"a card on no pile", [](Saving::SavedGame& g) { g.stock.cardsIds.pop_back(); }},
        {"a face-up card in the stock", [](Saving::SavedGame& g) { g.cards[51].isOpened = true; }},
        {"a negative clock", [](Saving::SavedGame& g) { g.gameTime = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Saving::SavedGame game = Dealt(7);
        c.damage(game);
        EXPECT_THROW(Saving::Check(game), std::runtime_error);
    }
    EXPECT_NO_THROW(Saving::Check(Dealt(7)));
}

// Every stored number is checked against its range while it is read, before it becomes a
// suit, a rank, an index or a size (a suit of 5 is no value of the suit at all).
TEST_F(SavedFormatTest, StoredNumbersOutOfRangeAreRefusedAsTheyAreRead) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
    };
    const std::vector<Case> cases = {
        {"/Card3.json", "\"suit\":", "\"suit\":5,\"was\":"},
        {"/Card3.json", "\"suit\":", "\"suit\":-1,\"was\":"},
        {"/Card3.json", "\"suit\":", "\"suit\":2147483647,\"was\":"},
        {"/Card3.json", "\"number\":", "\"number\":13,\"was\":"},
        {"/Card3.json", "\"number\":", "\"number\":-2147483648,\"was\":"},
        {"/Card3.json", "\"idInStack\":", "\"idInStack\":-5,\"was\":"},
        {"/Card3.json", "\"idInDeck\":", "\"idInDeck\":99,\"was\":"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.to);
        fs::remove_all(folder);
        fs::create_directories(folder);
        Write(Dealt(7));
        const std::string path = folder.string() + c.file;
        std::string text = *engine::ReadFile(path);
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        engine::WriteFileAtomic(path, text);
        EXPECT_THROW(Saving::Read(folder.string()), std::runtime_error);
    }
}

// Moves card `id` (from the stock) onto the top of column `column`, face up.
void OntoColumn(Saving::SavedGame& game, int id, int column) {
    std::vector<int>& stock = game.stock.cardsIds;
    stock.erase(std::find(stock.begin(), stock.end(), id));
    for (std::size_t pos = 0; pos < stock.size(); ++pos)
        game.cards[std::size_t(stock[pos])].idInStack = int(pos);
    std::vector<int>& ids = game.tableau[std::size_t(column)].cardsIds;
    game.cards[std::size_t(id)].idInStack = int(ids.size());
    game.cards[std::size_t(id)].isOpened = true;
    ids.push_back(id);
}

bool Follows(const CardData& lower, const CardData& upper) {
    return CardData::ColorOf(lower.suit) != CardData::ColorOf(upper.suit) &&
           int(upper.number) + 1 == int(lower.number);
}

// A stock card that does (or does not) go on the top of the column in play.
int StockCard(const Saving::SavedGame& game, int column, bool fits) {
    const CardData& top = game.cards[std::size_t(game.tableau[std::size_t(column)].cardsIds.back())];
    for (int id : game.stock.cardsIds)
        if (Follows(top, game.cards[std::size_t(id)]) == fits) return id;
    return -1;
}

// Face-up cards on a column are a run that play builds: down by one, colours alternating.
// A foundation holds one suit from the Ace up. A column never shows a face-down top.
TEST_F(SavedFormatTest, TheCheckRefusesColumnsAndFoundationsThatNoPlayBuilds) {
    struct Case {
        const char* what;
        std::function<void(Saving::SavedGame&)> damage;
    };
    const std::vector<Case> cases = {
        {"a column's run that does not descend or alternate",
         [](Saving::SavedGame& g) { OntoColumn(g, StockCard(g, 0, false), 0); }},
        {"a run of three with a break above a good pair",
         [](Saving::SavedGame& g) {
             for (int column = 0; column < 7; ++column) {
                 int fits = StockCard(g, column, true);
                 if (fits < 0) continue;
                 OntoColumn(g, fits, column);
                 OntoColumn(g, StockCard(g, column, false), column);
                 return;
             }
             FAIL() << "no stock card fits any column of this deal";
         }},
        {"a face-down card on top of a column",
         [](Saving::SavedGame& g) {
             // A column's top goes where it fits; what it leaves on top stays face down.
             for (int from = 1; from < 7; ++from) {
                 std::vector<int>& source = g.tableau[std::size_t(from)].cardsIds;
                 const CardData moved = g.cards[std::size_t(source.back())];
                 for (int to = 0; to < 7; ++to) {
                     std::vector<int>& ids = g.tableau[std::size_t(to)].cardsIds;
                     if (to == from || !Follows(g.cards[std::size_t(ids.back())], moved)) continue;
                     g.cards[std::size_t(moved.idInDeck)].idInStack = int(ids.size());
                     ids.push_back(moved.idInDeck);
                     source.pop_back();
                     return;
                 }
             }
             FAIL() << "no column's top fits on another column of this deal";
         }},
        {"a foundation out of order",
         [](Saving::SavedGame& g) {
             // Every Ace and Two of the deck, of one suit, onto foundation 0 as Two, Ace.
             int ace = -1, two = -1;
             for (int id = 0; id < 52; ++id) {
                 if (g.cards[std::size_t(id)].suit != CardData::Hearts) continue;
                 if (g.cards[std::size_t(id)].number == CardData::Ace) ace = id;
                 if (g.cards[std::size_t(id)].number == CardData::Two) two = id;
             }
             for (int id : {two, ace}) {
                 for (auto* pile : {&g.stock, &g.tableau[0], &g.tableau[1], &g.tableau[2], &g.tableau[3],
                                    &g.tableau[4], &g.tableau[5], &g.tableau[6]}) {
                     auto it = std::find(pile->cardsIds.begin(), pile->cardsIds.end(), id);
                     if (it == pile->cardsIds.end()) continue;
                     pile->cardsIds.erase(it);
                     for (std::size_t pos = 0; pos < pile->cardsIds.size(); ++pos)
                         g.cards[std::size_t(pile->cardsIds[pos])].idInStack = int(pos);
                 }
                 g.cards[std::size_t(id)].isOpened = true;
                 g.cards[std::size_t(id)].idInStack = int(g.foundations[0].cardsIds.size());
                 g.foundations[0].cardsIds.push_back(id);
             }
             // Whatever column lost a card shows its next card face up, as play would.
             for (auto& column : g.tableau)
                 if (!column.cardsIds.empty()) g.cards[std::size_t(column.cardsIds.back())].isOpened = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Saving::SavedGame game = Dealt(7);
        c.damage(game);
        EXPECT_THROW(Saving::Check(game), std::runtime_error);
    }
    // A card that play may put there is no damage.
    Saving::SavedGame played = Dealt(7);
    for (int column = 0; column < 7; ++column)
        if (int fits = StockCard(played, column, true); fits >= 0) {
            OntoColumn(played, fits, column);
            break;
        }
    EXPECT_NO_THROW(Saving::Check(played));
}

TEST(StatisticFormatTest, TheRecordReadsBackAndRefusesWhatIsNoRecord) {
    StatisticInfo info;
    info.Draw3.WonGame = 4;
    info.Draw3.ShortestTime = 2.5f;
    info.Crowns = 7;
    const std::string line = StatisticSave::Serialize(info);
    const StatisticInfo back = StatisticSave::Parse(line);
    EXPECT_EQ(back.Draw3.WonGame, 4);
    EXPECT_EQ(back.Draw3.ShortestTime, 2.5f);
    EXPECT_EQ(back.Crowns, 7);
    EXPECT_EQ(StatisticSave::Serialize(back), line);
    EXPECT_THROW(StatisticSave::Parse("[1,2]"), std::runtime_error);
    EXPECT_THROW(StatisticSave::Parse("{\"Draw1\":"), std::runtime_error);
}

}  // namespace
