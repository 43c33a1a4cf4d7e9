// The cost of one save of the interrupted game: the 66 files of a dealt table written to a
// folder on the disk the game's data lives on (QUENLOW_BENCH_DIR, else the temporary
// folder, which here is the same disk), whole and crash-safe. Wall time is the figure that
// counts: it is mostly waiting for the disk's flushes.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "rules/DealTable.h"
#include "rules/Deals.h"
#include "storage/Files.h"
#include "storage/Saving.h"

namespace fs = std::filesystem;

namespace {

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

void BM_SaveGame(benchmark::State& state) {
    const char* chosen = std::getenv("QUENLOW_BENCH_DIR");
    const fs::path folder = fs::path(chosen ? chosen : fs::temp_directory_path().string()) /
                            ("quenlow-save-bench-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    Files::savePath = folder.string() + "/vardune.txt";
    const Saving::SavedGame games[2] = {Dealt(1), Dealt(2)};
    int turn = 0;
    for (auto _ : state) Saving::SaveGame(games[turn++ % 2]);
    fs::remove_all(folder);
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
