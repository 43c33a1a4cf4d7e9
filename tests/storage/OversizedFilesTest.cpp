// Stored files far larger than the game ever writes are damaged: they are refused after
// reading at most a little more than the largest the game writes, however large they are,
// so that no start spends gigabytes or seconds on them.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppSettings.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "rules/DealTable.h"
#include "rules/Deals.h"
#include "storage/Files.h"
#include "storage/Saving.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;
using engine::Log;

namespace {

// Far more than any file the game writes, far less than the files the fault was seen with.
const std::string PADDING(2'000'000, '\n');

bool Logged(engine::LogLevel level, const std::string& part) {
    for (const engine::LogLine& line : Log::Captured())
        if (line.level == level && line.text.find(part) != std::string::npos) return true;
    return false;
}

class OversizedFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshTestFolder("quenlow-oversized");
        Log::SetStderr(false);
        Log::StartCapture();
    }
    void TearDown() override {
        Files::SetDataFolder("");
        Files::savePath.clear();
        Log::StopCapture();
        Log::SetStderr(true);
        fs::remove_all(folder);
    }
    void Write(const std::string& name, const std::string& bytes) const {
        engine::WriteFileAtomic(folder.string() + name, bytes);
    }
    fs::path folder;
};

TEST_F(OversizedFilesTest, AParameterFileOfMillionsOfLinesIsDamagedAndNotKeptOnTheNextWrite) {
    engine::Scene scene;
    Files::SetDataFolder(folder.string());
    scene.CreateObject("Files")->AddComponent<Files>();
    const std::string damaged = "999\n1\n1\n" + PADDING;
    Write("/vardune.txt", damaged);

    EXPECT_EQ(Files::ReadParam(Files::Coins), "");
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "larger than the game ever writes"));
    Files::SaveParam(Files::Coins, std::string("450"));
    // The new file holds the game's lines only; the damaged one is kept aside, once.
    const std::string now = engine::ReadFile(folder.string() + "/vardune.txt").value_or("");
    EXPECT_EQ(now, "450\n");
    EXPECT_EQ(engine::ReadFile(folder.string() + "/vardune.txt.damaged").value_or(""), damaged);
    EXPECT_EQ(Files::ReadParam(Files::Coins), "450");
}

// The table that deal 5 lays out, as the saved game holds it.
Saving::SavedGame Dealt() {
    const rules::DeckSerialized deck = rules::DealRandom(5);
    Saving::SavedGame game;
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

TEST_F(OversizedFilesTest, SavedGameFilesFarLargerThanTheGameWritesAreDamaged) {
    for (const std::string name : {"/LastGameData", "/Card12.json", "/ClosedStack.json"}) {
        SCOPED_TRACE(name);
        for (const auto& [file, bytes] : Saving::Serialize(Dealt())) Write(file, bytes);
        ASSERT_NO_THROW(Saving::Read(folder.string()));
        // Still a valid record or four good lines: only the size is wrong.
        Write(name, engine::ReadFile(folder.string() + name).value() + PADDING);
        try {
            Saving::Read(folder.string());
            ADD_FAILURE() << "read as a saved game";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(name + " is larger than the game ever writes"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST_F(OversizedFilesTest, ASettingsFileFarLargerThanAnyIsDamagedAndTheDefaultsAreUsed) {
    std::string text = "{\"supportMail\": \"help@elsewhere.example\"" + std::string(3'000'000, ' ') + "}";
    Write("/settings.json", text);
    const AppSettings settings = AppSettings::Load(folder.string());
    EXPECT_EQ(settings.supportMail, AppSettings().supportMail);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "larger than"));
}

}  // namespace
