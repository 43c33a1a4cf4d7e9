// The stored formats on their own, with no scene at all: a dealt table written as the 66
// files and read back, a damaged one refused by the check, the statistics line both ways.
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
