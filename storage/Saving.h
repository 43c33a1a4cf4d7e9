// The interrupted game's stored form: the table written to 66 small files in the
// application data folder, read back and checked. Putting a saved game back on the live
// table is the game's own business (GameResume).
//
//   "/LastGameData"                 clock, moves, time attack, stock turn-overs (four lines)
//   "/Card0.json" ... "/Card51.json"   each card's record
//   "/CardsStack0.json" ... 6, "/FinalStack0.json" ... 3, "/OpenedStack.json",
//   "/ClosedStack.json"             each pile's card ids, bottom first
//
// The files are an interface (earlier versions and other installations read them), so
// their names and bytes never change. A save replaces them as one set (engine::FileSet):
// the new set is written and flushed in a folder of its own, committed by one rename of
// that folder ("/SavedGame.next"), then put under the names above, so that at every
// instant the folder holds the old game whole or the new one whole, and a completed save
// leaves nothing but the names above. The start reads the newest whole set (ReadNewest)
// and tidies what a killed save left (TidyAtStart). What is read back is checked whole
// (every card once, ids in range, piles that could arise in play) before the table is
// touched.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "table/CardData.h"

class CardsStack;

class Saving {
public:
    // Lines of "/LastGameData".
    enum Param : int { GameTime = 0, Steps = 1, IsTimeAttack = 2, ClosedStackReturned = 3 };

    // One pile's file: the idInDeck of its cards, bottom first.
    struct CardsArray {
        std::vector<int> cardsIds;
        bool operator==(const CardsArray&) const = default;
    };

    // What the 66 files hold, as values.
    struct SavedGame {
        float gameTime = 0;
        int steps = 0;
        bool isTimeAttack = false;
        int closedStackReturned = 0;
        std::array<CardData, 52> cards{};  // the records; their card references stay empty
        std::array<CardsArray, 7> tableau;
        std::array<CardsArray, 4> foundations;
        CardsArray waste;
        CardsArray stock;
    };

    // Writes the table. Throws std::runtime_error when the new set cannot be written (the
    // old game stays whole) or when the table itself is inconsistent (the old game goes, so
    // that an older game never comes back in its place).
    static void SaveGame(const SavedGame& table);
    // Deletes every file of the saved game (the seal first); missing files are skipped.
    static void DeleteOldGame();
    // The saved game a start resumes: the committed set of a save that was stopped when it
    // is whole, else the set in the folder; read and checked as Read does.
    static SavedGame ReadNewest(const std::string& folder);
    // Puts a committed set in place and removes what killed saves left (staging folders,
    // temporary files). Throws when the folder cannot be changed.
    static void TidyAtStart(const std::string& folder);

    // The pieces behind the operations, usable without a table.
    // The folder the files live in: the parameter file's folder. Throws when there is none.
    static std::string Folder();
    // File names ("/Card7.json"), exactly as stored.
    static std::string CardFile(int i);
    static std::string TableauFile(int i);
    static std::string FoundationFile(int i);
    static const char* const LAST_GAME_DATA;  // "/LastGameData"
    static const char* const WASTE_FILE;      // "/OpenedStack.json"
    static const char* const STOCK_FILE;      // "/ClosedStack.json"
    static const char* const STAGE;           // "/SavedGame": the staging folders' name
    // Every file name of the set, the seal last.
    static std::vector<std::string> FileNames();

    // The thirteen live piles in saving order (the columns, the foundations, the waste,
    // the stock); throws when one is missing.
    static constexpr int PILE_COUNT = 13;
    static constexpr int WASTE_PILE = 11;
    using PileList = std::array<CardsStack*, PILE_COUNT>;
    static PileList LivePiles();
    // The cards on the live table (52 once a deal has made them all).
    static int LiveCardCount();
    // A saved pile by its saving order.
    static const CardsArray& PileAt(const SavedGame& game, int k);
    // The live table as a saved game, with the game's clock, moves and mode. A deal still
    // running is saved as finished: the cards it has not placed yet go where it would
    // place them, so the game resumes whole.
    static SavedGame TakeTable(float gameTime, int steps, bool isTimeAttack);
    // The exact bytes of each file, in writing order (the seal last).
    static std::vector<std::pair<std::string, std::string>> Serialize(const SavedGame& game);
    // Reads and parses every file of the folder, then Check; throws std::runtime_error
    // naming the file and the fault.
    static SavedGame Read(const std::string& folder);
    // The same over files from anywhere (a folder, or memory): the bytes of a file by its
    // name, at most MAX_FILE_BYTES of them. The largest file of the set, a pile of 24 ids
    // or a card's record, is some 200 bytes: a file far larger is not one the game wrote,
    // and is refused before it is read whole (a seal of 50 MB of line breaks was seen).
    static constexpr std::size_t MAX_FILE_BYTES = 16 * 1024;
    using FileSource = std::function<engine::BoundedRead(const std::string& name)>;
    static SavedGame Parse(const FileSource& files);
    // Throws std::runtime_error when the game could not arise in play.
    static void Check(const SavedGame& game);
};
