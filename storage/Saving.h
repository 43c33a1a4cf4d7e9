// The interrupted game: the table written to 66 small files in the application data folder
// when the application quits, and put back at the next start.
//
//   "/LastGameData"                 clock, moves, time attack, stock turn-overs (four lines)
//   "/Card0.json" ... "/Card51.json"   each card's record
//   "/CardsStack0.json" ... 6, "/FinalStack0.json" ... 3, "/OpenedStack.json",
//   "/ClosedStack.json"             each pile's card ids, bottom first
//
// The files are an interface (earlier versions and other installations read them), so
// their names and bytes never change. Two rules keep a crash from leaving a broken game:
// every file is replaced atomically, and "/LastGameData" is the set's seal: it is removed
// before the other files are written and written again last, so a save that dies half way
// leaves no saved game rather than a mix of two. What is read back is checked whole (every
// card once, ids in range, piles that could arise in play) before the table is touched.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "table/CardData.h"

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

    // Writes the table. Logs "Save start" and "Save End"; stops silently when the table
    // has no 52 cards. Throws std::runtime_error when a file cannot be written (the files
    // written so far stay, without the seal) or when the table itself is inconsistent (no
    // file is touched then).
    static void SaveGame();
    // Reads and checks every file, then rebuilds the 52 cards, restores the player data and
    // the options, places every card and continues the game in the state Game. Throws on a
    // missing, unreadable or inconsistent saved game; a failure found by the check leaves
    // the table as it was.
    static void LoadGame();
    // Deletes every file of the saved game (the seal first); missing files are skipped.
    static void DeleteOldGame();

    // The start-up step: resumes the saved game and starts the hint timer. On any error:
    // the state Empty, a cleared table and the warning "Can't load previous game. Error: "
    // followed by the error. True when a game was resumed.
    static bool ResumeAtStartUp();
    // The quit rule: a game in Start, Game, Autocompleting or Pause is saved; Empty, Win and
    // Loss save nothing. A failed save is logged; quitting goes on.
    static void SaveOnQuit();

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
    // Every file name of the set, the seal last.
    static std::vector<std::string> FileNames();

    // The live table as a saved game. A deal still running is saved as finished: the cards
    // it has not placed yet go where it would place them, so the game resumes whole.
    static SavedGame TakeTable();
    // The exact bytes of each file, in writing order (the seal last).
    static std::vector<std::pair<std::string, std::string>> Serialize(const SavedGame& game);
    // Reads and parses every file of the folder, then Check; throws std::runtime_error
    // naming the file and the fault.
    static SavedGame Read(const std::string& folder);
    // Throws std::runtime_error when the game could not arise in play.
    static void Check(const SavedGame& game);
};
