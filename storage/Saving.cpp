/*
 * Turns the table into a set of small text files and back: one JSON record per card, one per pile,
 * and a four-line text with the clock, the moves, the time-attack flag and the stock's turn-overs.
 * Saving goes from TakeTable, which copies the live cards and piles into a SavedGame, to SaveGame,
 * which checks it and hands the serialized files to an engine::FileSet. Loading goes from
 * ReadNewest through Read to Parse, which ends in the same Check, so both directions hold a game
 * to the same rules. A card's id in the deck ties it all together: it is the index into
 * game.cards, the number in the card's file name and the entry in a pile's list.
 */
#include "storage/Saving.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "engine/FileSet.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "rules/DealTable.h"
#include "storage/Files.h"
#include "storage/GameData.h"
#include "table/Card.h"
#include "table/ClosedStack.h"
#include "table/Constants.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"

using engine::Log;

const char* const Saving::LAST_GAME_DATA = "/LastGameData";
const char* const Saving::WASTE_FILE = "/OpenedStack.json";
const char* const Saving::STOCK_FILE = "/ClosedStack.json";
const char* const Saving::STAGE = "/SavedGame";

namespace {

constexpr int DECK = Card::DECK_SIZE;
constexpr int COLUMNS = 7;
constexpr int FOUNDATIONS = 4;
// The thirteen piles in the order they are saved and placed: the columns, the
// foundations, the waste, the stock.
constexpr int PILES = COLUMNS + FOUNDATIONS + 2;
// Pile numbers come to 0-6 for the columns, 7-10 for the foundations, 11 for the waste and 12 for
// the stock; the k of the helpers below is such a number.
constexpr int WASTE = COLUMNS + FOUNDATIONS;
constexpr int STOCK = WASTE + 1;
constexpr int SUIT_SIZE = 13;
constexpr int SUITS = 4;
// The deal leaves 24 cards to the stock; no move ever brings a card back to stock or waste
// from elsewhere (undo only returns cards that came from the waste).
constexpr int STOCK_AND_WASTE_MAX = DECK - 28;

// k must be 0 to PILES - 1, which is not tested here: a number past the waste gives the stock. For
// example, k = 9 is foundation 9 - 7 = 2.
Saving::CardsArray& MutablePileOf(Saving::SavedGame& game, int k) {
    if (k < COLUMNS) return game.tableau[std::size_t(k)];
    if (k < WASTE) return game.foundations[std::size_t(k - COLUMNS)];
    return k == WASTE ? game.waste : game.stock;
}

// Borrows the mapping above so that the two cannot drift apart. Nothing is written through the
// cast reference: it goes straight back out as const.
const Saving::CardsArray& PileOf(const Saving::SavedGame& game, int k) {
    return MutablePileOf(const_cast<Saving::SavedGame&>(game), k);
}

// Must split the numbers just as MutablePileOf does: Serialize and Parse pair pile and file by k,
// and a mismatch would store one pile under another's name.
std::string PileFile(int k) {
    if (k < COLUMNS) return Saving::TableauFile(k);
    if (k < WASTE) return Saving::FoundationFile(k - COLUMNS);
    return k == WASTE ? Saving::WASTE_FILE : Saving::STOCK_FILE;
}

// The live piles in saving order; a table without all thirteen cannot be saved or restored.
}  // namespace

// Entry k is the live counterpart of MutablePileOf(game, k), which lets TakeTable copy pile by
// pile. The first pile that is not there ends the call with an exception, so a caller never sees a
// null entry.
Saving::PileList Saving::LivePiles() {
    PileList piles{};
    for (int k = 0; k < PILES; ++k) {
        CardsStack* pile = nullptr;
        if (k < COLUMNS)
            pile = CardsStack::Instance[std::size_t(k)].Get();
        else if (k < WASTE)
            pile = FinalStack::Instance[std::size_t(k - COLUMNS)].Get();
        else
            pile = k == WASTE ? static_cast<CardsStack*>(OpenedStack::Instance.Get())
                              : ClosedStack::Instance.Get();
        if (!pile) throw std::runtime_error("The table has no pile for " + PileFile(k));
        piles[std::size_t(k)] = pile;
    }
    return piles;
}

// Counts the slots whose reference is still set, so emptied slots lower the result although the
// list keeps its size.
int Saving::LiveCardCount() {
    return int(std::count_if(Card::cards.begin(), Card::cards.end(),
                             [](const engine::Ref<Card>& c) { return bool(c); }));
}

namespace {

// Where the deal puts the card at deck position id: 0-27 to the columns, column 6 first
// and down to column 0, each column's last card face up; 28-51 face down to the stock.
// The same table as the deal's, whose order it completes.
struct DealPlace {
    int pile;
    bool faceUp;
};

// A column's number is already its pile number, since the columns come first; only the stock's
// marker has to be translated, to 12.
DealPlace DealTable(int id) {
    rules::DealSlot slot = rules::DealSlotOf(id);
    return {slot.column == rules::DealSlot::STOCK ? STOCK : slot.column, slot.faceUp};
}

using engine::SplitLines;

// Being noreturn, it lets callers go on as if their test had held: Member, for one, dereferences
// its iterator right after it.
[[noreturn]] void Fail(const std::string& text) { throw std::runtime_error(text); }

// `missing` is what a file that cannot be read means.
std::string ReadText(const Saving::FileSource& source, const std::string& name,
                     const std::string& missing = {}) {
    engine::BoundedRead read = source(name);
    // Tested before the general failure, so that an oversized file is reported as such even when
    // the caller gave its own text in `missing`.
    if (read.status == engine::ReadStatus::TooLarge)
        Fail(name + " is larger than the game ever writes (more than " +
             std::to_string(Saving::MAX_FILE_BYTES) + " bytes)");
    if (read.status != engine::ReadStatus::Ok) Fail(missing.empty() ? name + " cannot be read" : missing);
    // A plain return would copy a member of a local variable; the move hands over the bytes
    // instead.
    return std::move(read.bytes);
}

engine::Json ReadRecord(const Saving::FileSource& source, const std::string& name) {
    std::optional<engine::Json> record = engine::ParseRecord(ReadText(source, name));
    // Valid JSON may still be a list or a bare number, and the lookups by key that follow need an
    // object.
    if (!record || !record->is_object()) Fail(name + " is not a JSON record");
    return *record;
}

// The reference points into `record` and must not outlive it. Parse passes a temporary record,
// which lives until ParseCard or ParsePile has returned.
const engine::Json& Member(const engine::Json& record, const std::string& name, const char* key) {
    auto it = record.find(key);
    if (it == record.end()) Fail(name + " has no \"" + key + "\"");
    return *it;
}

int IntMember(const engine::Json& record, const std::string& name, const char* key) {
    const engine::Json& value = Member(record, name, key);
    if (!value.is_number_integer()) Fail(name + ": \"" + key + "\" is not a whole number");
    // Each form is compared in its own type, because an unsigned value beyond the signed 64-bit
    // range would turn negative when read as long long. The test comes before get<int>, which
    // would cut a large number down: 2147483647 passes, 2147483648 is refused.
    bool inRange = value.is_number_unsigned()
                       ? value.get<unsigned long long>() <= 0x7fffffffULL
                       : value.get<long long>() >= -0x80000000LL && value.get<long long>() <= 0x7fffffffLL;
    if (!inRange) Fail(name + ": \"" + key + "\" is out of range");
    return value.get<int>();
}

bool BoolMember(const engine::Json& record, const std::string& name, const char* key) {
    const engine::Json& value = Member(record, name, key);
    if (!value.is_boolean()) Fail(name + ": \"" + key + "\" is not true or false");
    return value.get<bool>();
}

// Judges one record by itself. Whether the id fits the file's name, the card is repeated or its
// place agrees with the pile takes the other files too, and is left to Check.
CardData ParseCard(const engine::Json& record, const std::string& name) {
    CardData card;
    // A number becomes a suit or a rank only once it is one: an enum holding anything else
    // is no value at all, and the check after this could not even look at it.
    const int suit = IntMember(record, name, "suit"), number = IntMember(record, name, "number");
    if (suit < 0 || suit >= SUITS || number < 0 || number >= SUIT_SIZE)
        Fail(name + " holds no card of the deck");
    card.suit = CardData::Suit(suit);
    card.number = CardData::Number(number);
    // The places are indexes: a pile holds at most the deck.
    card.idInStack = IntMember(record, name, "idInStack");
    card.idInDeck = IntMember(record, name, "idInDeck");
    if (card.idInStack < 0 || card.idInStack >= DECK) Fail(name + ": \"idInStack\" is out of range");
    if (card.idInDeck < 0 || card.idInDeck >= DECK) Fail(name + ": \"idInDeck\" is out of range");
    card.isOpened = BoolMember(record, name, "isOpened");
    // "card" named the object in the run that wrote it and means nothing now.
    return card;
}

// Keeps the list's order, bottom card first; an empty list is an empty pile. Ids named twice are
// left to Check.
Saving::CardsArray ParsePile(const engine::Json& record, const std::string& name) {
    const engine::Json& ids = Member(record, name, "cardsIds");
    if (!ids.is_array()) Fail(name + ": \"cardsIds\" is not a list");
    Saving::CardsArray pile;
    for (const engine::Json& id : ids) {
        if (!id.is_number_integer()) Fail(name + ": \"cardsIds\" holds something other than a card id");
        // Anything outside the deck becomes -1, which the check reports.
        bool inDeck = id.is_number_unsigned() ? id.get<unsigned long long>() < unsigned(DECK)
                                              : id.get<long long>() >= 0 && id.get<long long>() < DECK;
        // Converted only once it is known to be in range: cut to 32 bits, 4294967297 would become
        // 1 and pass for a real card.
        pile.cardsIds.push_back(inDeck ? id.get<int>() : -1);
    }
    return pile;
}

std::string CardName(const CardData& card) {
    return std::string(CardData::NumberName(card.number)) + " of " + CardData::SuitName(card.suit);
}

// A column's face-down cards come from the deal only: at most its index of them, all below
// its face-up cards. A move that uncovers a card turns it face up, so a column never shows
// a face-down top. Its face-up cards are a run that only play builds: each one rank below
// the card under it, in the other colour.
void CheckColumn(const Saving::SavedGame& game, int column) {
    // The ids serve as indexes without a test, so Check must have found them all within 0-51
    // before it calls this.
    const std::vector<int>& ids = game.tableau[std::size_t(column)].cardsIds;
    const std::string name = Saving::TableauFile(column);
    int faceDown = 0;
    for (std::size_t pos = 0; pos < ids.size(); ++pos) {
        if (game.cards[std::size_t(ids[pos])].isOpened) continue;
        // The count equals the position only while all cards so far were face down. With down, up,
        // down, position 2 meets a count of 1 and fails.
        if (pos != std::size_t(faceDown)) Fail(name + " has a face-down card above a face-up one");
        ++faceDown;
    }
    // Column 3, for instance, is dealt four cards, three of them face down; column 0 has none.
    if (faceDown > column) Fail(name + " has more face-down cards than the deal gives it");
    // A run falls one rank per card, so King to Ace, thirteen cards, is the longest possible.
    if (int(ids.size()) - faceDown > SUIT_SIZE) Fail(name + " holds too many cards");
    if (!ids.empty() && faceDown == int(ids.size())) Fail(name + " shows a face-down card on top");
    // Starts at the second face-up card: the first lies on a face-down card or on the bare table,
    // where the deal or a move may have left any card. Ranks count from 0 for the Ace, so a five
    // (4) on a six (5) passes as 4 + 1 = 5.
    for (std::size_t pos = std::size_t(faceDown) + 1; pos < ids.size(); ++pos) {
        const CardData& below = game.cards[std::size_t(ids[pos - 1])];
        const CardData& above = game.cards[std::size_t(ids[pos])];
        if (CardData::ColorOf(below.suit) == CardData::ColorOf(above.suit) ||
            int(above.number) + 1 != int(below.number))
            Fail(name + " has " + CardName(above) + " on " + CardName(below) + ", which no move puts there");
    }
}

void CheckFoundation(const Saving::SavedGame& game, int i) {
    const std::vector<int>& ids = game.foundations[std::size_t(i)].cardsIds;
    // Position and rank must be the same number, the Ace being 0, which also limits the pile to
    // thirteen. Any suit may lie on any foundation: the bottom card sets it. An empty foundation
    // passes, and ids[0] is not touched then.
    for (std::size_t pos = 0; pos < ids.size(); ++pos) {
        const CardData& card = game.cards[std::size_t(ids[pos])];
        const CardData& first = game.cards[std::size_t(ids[0])];
        if (!card.isOpened || card.suit != first.suit || int(card.number) != int(pos))
            Fail(Saving::FoundationFile(i) + " is not one suit from the Ace up");
    }
}

void CheckFaces(const Saving::SavedGame& game, const Saving::CardsArray& pile, bool faceUp,
                const char* name) {
    for (int id : pile.cardsIds)
        if (game.cards[std::size_t(id)].isOpened != faceUp)
            Fail(std::string(name) + " holds a card face " + (faceUp ? "down" : "up"));
}

}  // namespace

std::string Saving::CardFile(int i) { return "/Card" + std::to_string(i) + ".json"; }
std::string Saving::TableauFile(int i) { return "/CardsStack" + std::to_string(i) + ".json"; }
std::string Saving::FoundationFile(int i) { return "/FinalStack" + std::to_string(i) + ".json"; }

// 52 cards, 13 piles and the text file make 66 names, the same ones Serialize gives its files. The
// file set is built from this list, so a file added in one place must be added in the other.
std::vector<std::string> Saving::FileNames() {
    std::vector<std::string> names;
    for (int i = 0; i < DECK; ++i) names.push_back(CardFile(i));
    for (int k = 0; k < PILES; ++k) names.push_back(PileFile(k));
    names.push_back(LAST_GAME_DATA);
    return names;
}

// Needs Files to have woken, since that sets the path. The result has no slash at its end because
// the file names begin with one: "/data/vardune.txt" gives "/data".
std::string Saving::Folder() {
    const std::string& path = Files::savePath;
    std::size_t slash = path.find_last_of('/');
    if (path.empty() || slash == std::string::npos) Fail("There is no application data folder");
    return path.substr(0, slash);
}

// Takes a snapshot without judging it; SaveGame does the checking. It throws when a card or a pile
// of the live table is missing.
Saving::SavedGame Saving::TakeTable(float gameTime, int steps, bool isTimeAttack) {
    SavedGame game;
    game.gameTime = gameTime;
    game.steps = steps;
    game.isTimeAttack = isTimeAttack;
    // A missing stock counts as 0 here; the error for it comes from LivePiles below.
    game.closedStackReturned = ClosedStack::Instance ? ClosedStack::Instance->cardsReturnedCounter : 0;
    for (int i = 0; i < DECK; ++i) {
        Card* card = Card::cards[std::size_t(i)].Get();
        if (!card) Fail("The table has no card " + std::to_string(i));
        game.cards[std::size_t(i)] = card->cardData;
        // The copied data still refers to the live card object; cleared, the snapshot does not
        // depend on the table any more.
        game.cards[std::size_t(i)].card.Reset();
    }
    PileList piles = LivePiles();
    for (int k = 0; k < PILES; ++k)
        for (const Card* card : piles[std::size_t(k)]->cards)
            MutablePileOf(game, k).cardsIds.push_back(card->cardData.idInDeck);
    // A card on no pile, as in the middle of a deal, goes where the deal would put it, with the
    // face it would have there. Rising ids, added after the cards already lying in the pile, give
    // the deal's own order. The first loop has shown that no card is null.
    for (int i = 0; i < DECK; ++i) {
        if (Card::cards[std::size_t(i)]->cardsStack()) continue;
        DealPlace place = DealTable(i);
        MutablePileOf(game, place.pile).cardsIds.push_back(i);
        game.cards[std::size_t(i)].isOpened = place.faceUp;
    }
    // A card's place in its pile is written as the pile holds it, so the two files that
    // name it always agree.
    for (int k = 0; k < PILES; ++k) {
        const std::vector<int>& ids = PileOf(game, k).cardsIds;
        // Comes after the undealt cards were added, as they count as places too. An id outside the
        // deck is passed over rather than used as an index; Check reports it.
        for (std::size_t pos = 0; pos < ids.size(); ++pos)
            if (ids[pos] >= 0 && ids[pos] < DECK) game.cards[std::size_t(ids[pos])].idInStack = int(pos);
    }
    return game;
}

std::vector<std::pair<std::string, std::string>> Saving::Serialize(const SavedGame& game) {
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < DECK; ++i) {
        const CardData& card = game.cards[std::size_t(i)];
        engine::Json record;
        record["suit"] = int(card.suit);
        record["number"] = int(card.number);
        record["idInStack"] = card.idInStack;
        record["idInDeck"] = card.idInDeck;
        // Any identifier of the card's object will do; its slot in the card list is one
        // that keeps the files of equal tables equal.
        engine::Json object = engine::Json::object();
        object["instanceID"] = i;
        record["card"] = object;
        record["isOpened"] = card.isOpened;
        files.emplace_back(CardFile(i), engine::DumpRecord(record));
    }
    for (int k = 0; k < PILES; ++k) {
        engine::Json record;
        // The id list alone carries the pile's order; idInStack in the card files repeats it, and
        // Check compares the two.
        record["cardsIds"] = PileOf(game, k).cardsIds;
        files.emplace_back(PileFile(k), engine::DumpRecord(record));
    }
    // Parse finds these values by line number, so their order is part of the format. 75.9 seconds,
    // 12 moves, no time attack and one turn-over give the lines "75.9", "12", "False" and "1".
    files.emplace_back(LAST_GAME_DATA, GameData::FloatText(game.gameTime) + "\n" +
                                           std::to_string(game.steps) + "\n" +
                                           (game.isTimeAttack ? "True" : "False") + "\n" +
                                           std::to_string(game.closedStackReturned) + "\n");
    return files;
}

// The lambda holds only a reference to `folder`, which is enough because Parse makes all its reads
// before it returns.
Saving::SavedGame Saving::Read(const std::string& folder) {
    return Parse(
        [&folder](const std::string& name) { return engine::ReadFileAtMost(folder + name, MAX_FILE_BYTES); });
}

// Throws at the first thing wrong, so the caller gets a complete, checked game or none at all.
Saving::SavedGame Saving::Parse(const FileSource& folder) {
    SavedGame game;
    // Read before the card files, so that an empty folder is reported as having no saved game
    // rather than as lacking its first card.
    std::vector<std::string> lines =
        SplitLines(ReadText(folder, LAST_GAME_DATA,
                            "There is no saved game: " + std::string(LAST_GAME_DATA) + " cannot be read"));
    // Lines after the fourth are ignored.
    if (lines.size() < 4) Fail(std::string(LAST_GAME_DATA) + " has fewer than four lines");
    game.gameTime = GameData::ParseStoredFloat(lines[GameTime], "The game time");
    game.steps = GameData::ParseStoredInt(lines[Steps], "The move count");
    std::string flag = lines[IsTimeAttack];
    // Any mix of capitals is accepted, while the error text quotes the line as it stood. The
    // parameter is an unsigned char because std::tolower is undefined for negative values.
    std::transform(flag.begin(), flag.end(), flag.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (flag != "true" && flag != "false")
        Fail("The time-attack flag is not True or False: \"" + lines[IsTimeAttack] + "\"");
    game.isTimeAttack = flag == "true";
    game.closedStackReturned =
        GameData::ParseStoredInt(lines[ClosedStackReturned], "The stock turn-over count");

    for (int i = 0; i < DECK; ++i)
        game.cards[std::size_t(i)] = ParseCard(ReadRecord(folder, CardFile(i)), CardFile(i));
    for (int k = 0; k < PILES; ++k) MutablePileOf(game, k) = ParsePile(ReadRecord(folder, PileFile(k)), PileFile(k));
    Check(game);
    return game;
}

// The order matters: the cards are proved first, then the ids in the piles, and only then the
// rules of each pile, which use those ids as indexes and name cards in their messages.
void Saving::Check(const SavedGame& game) {
    // Written as a negation so that NaN is refused as well; a plain "< 0" would let it through.
    if (!(game.gameTime >= 0)) Fail("The game time is negative");
    if (game.steps < 0) Fail("The move count is negative");
    if (game.closedStackReturned < 0) Fail("The stock turn-over count is negative");
    // A clock standing exactly at the limit already counts as run out.
    if (game.isTimeAttack && game.gameTime >= Constants::SECONDS_TIME_ATTACK)
        Fail("The time-attack game has no time left");

    // One flag per face, at suit * 13 + number: suit 2 with number 4 is 30, and the last is 3 * 13
    // + 12 = 51. Fifty-two cards without a repeat must be the full deck, so no test for a missing
    // face is needed.
    std::array<bool, DECK> faceSeen{};
    for (int i = 0; i < DECK; ++i) {
        const CardData& card = game.cards[std::size_t(i)];
        // From here on a card's index and its id are the same, which the pile checks count on.
        if (card.idInDeck != i) Fail(CardFile(i) + " holds the card " + std::to_string(card.idInDeck));
        if (card.suit < 0 || card.suit > 3 || card.number < 0 || card.number >= SUIT_SIZE)
            Fail(CardFile(i) + " holds no card of the deck");
        bool& seen = faceSeen[std::size_t(card.suit * SUIT_SIZE + card.number)];
        if (seen) Fail(CardFile(i) + " repeats the " + CardName(card));
        seen = true;
    }

    // Holds the number of the pile that named each card, -1 while none has. It catches a card
    // named twice, even within one pile, and what is still -1 at the end lies nowhere.
    std::array<int, DECK> pileOf;
    pileOf.fill(-1);
    for (int k = 0; k < PILES; ++k) {
        const std::vector<int>& ids = PileOf(game, k).cardsIds;
        for (std::size_t pos = 0; pos < ids.size(); ++pos) {
            int id = ids[pos];
            if (id < 0 || id >= DECK) Fail(PileFile(k) + " names a card outside 0-51");
            int& owner = pileOf[std::size_t(id)];
            if (owner >= 0)
                Fail(PileFile(k) + " names the card " + std::to_string(id) + " that " + PileFile(owner) +
                     " holds too");
            owner = k;
            if (game.cards[std::size_t(id)].idInStack != int(pos))
                Fail(CardFile(id) + " and " + PileFile(k) + " disagree on the card's place in its pile");
        }
    }
    for (int id = 0; id < DECK; ++id)
        if (pileOf[std::size_t(id)] < 0) Fail("The card " + std::to_string(id) + " is on no pile");

    for (int column = 0; column < COLUMNS; ++column) CheckColumn(game, column);
    for (int i = 0; i < FOUNDATIONS; ++i) CheckFoundation(game, i);
    CheckFaces(game, game.waste, true, WASTE_FILE);
    CheckFaces(game, game.stock, false, STOCK_FILE);
    // Each pile may pass by itself while the two together are too many: 52 - 28 leaves 24 cards
    // for both.
    if (game.waste.cardsIds.size() + game.stock.cardsIds.size() > std::size_t(STOCK_AND_WASTE_MAX))
        Fail("The stock and the waste hold more cards than the deal leaves them");
}

namespace {

engine::FileSet TheSet(const std::string& folder) {
    return engine::FileSet(folder, Saving::FileNames(), Saving::STAGE);
}

// Loads the whole folder and drops the result, so a folder counts as whole exactly when Read
// accepts it. An exception is an answer here, not an error, and is not logged.
bool IsWhole(const std::string& folder) {
    try {
        Saving::Read(folder);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

void Saving::SaveGame(const SavedGame& table) {
    // Found outside the try: without a data folder there is no old set to delete, and the error
    // goes out unchanged.
    const std::string folder = Folder();
    try {
        Check(table);
    } catch (const std::exception& e) {
        // An older saved game must not come back in place of the one that could not be
        // written: the old set goes.
        TheSet(folder).Delete();
        Fail(std::string("The table cannot be saved: ") + e.what());
    }
    TheSet(folder).Write(Serialize(table), IsWhole);
}

Saving::SavedGame Saving::ReadNewest(const std::string& folder) {
    std::vector<std::string> candidates = TheSet(folder).Candidates();
    // Stops before the last candidate, so with a single one the loop does not run. A failure in
    // here is only logged, since another folder remains to be tried.
    for (std::size_t i = 0; i + 1 < candidates.size(); ++i) {
        try {
            return Read(candidates[i]);
        } catch (const std::exception& e) {
            // A committed set that is not whole was being removed: the one in place is.
            Log::Info(std::string("The newer saved game is not whole (") + e.what() +
                      "): the one in place is read");
        }
    }
    // Outside the try, so that when the last candidate fails too, its reason reaches the caller.
    // The list must hold at least one folder.
    return Read(candidates.back());
}

void Saving::TidyAtStart(const std::string& folder) { TheSet(folder).Tidy(IsWhole); }

const Saving::CardsArray& Saving::PileAt(const SavedGame& game, int k) { return PileOf(game, k); }

void Saving::DeleteOldGame() {
    Log::Info("Deleting start");
    // Folder throws when there is no data folder; the closing log line is then not written.
    TheSet(Folder()).Delete();
    Log::Info("Deleting End");
}
