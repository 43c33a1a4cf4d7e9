/*
 * Turns a saved game's folder into a solver position, file by file. The 52 card files come first
 * and fill a table indexed by card id, because the pile files hold only ids and need that table to
 * become cards. The turn-over count follows, then the optional parameter file. Any other file that
 * is missing or malformed ends the read with an exception naming it.
 */
#include "SavedGameReader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr int CARD_COUNT = 52;
// Lines of the parameter file "vardune.txt".
constexpr int PARAM_IS_DRAW_THREE = 2;
constexpr int PARAM_IS_VEGAS_MODE = 11;
// An index into LastGameData, not the parameter file. It counts from 0, so the value is on the
// fourth line.
constexpr int LAST_GAME_TURN_OVERS = 3;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Empty lines are kept because callers pick lines by index. A trailing carriage return is dropped,
// so a flag line still compares equal to "1" in a file with Windows line ends.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Only parse faults need the path added here; ReadFile's own error already names the file and
// passes through.
nlohmann::json ReadJson(const std::string& path) {
    try {
        return nlohmann::json::parse(ReadFile(path));
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

// The range check matters because the caller uses these ids as unchecked indexes into its card
// table.
std::vector<int> PileIds(const std::string& path) {
    const nlohmann::json pile = ReadJson(path);
    try {
        std::vector<int> ids = pile.at("cardsIds").get<std::vector<int>>();
        for (int id : ids)
            if (id < 0 || id >= CARD_COUNT) throw std::runtime_error(path + ": card id out of range");
        return ids;
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

}  // namespace

solver::Position ReadSavedGame(const std::string& folder, SavedGameOptions& options) {
    struct CardRecord {
        rules::CardSerialized card;
        bool isOpened = false;
    };
    std::vector<CardRecord> cards(CARD_COUNT);
    for (int i = 0; i < CARD_COUNT; ++i) {
        const std::string path = folder + "/Card" + std::to_string(i) + ".json";
        const nlohmann::json record = ReadJson(path);
        try {
            cards[std::size_t(i)] = {{record.at("number").get<int>(), record.at("suit").get<int>()},
                                     record.at("isOpened").get<bool>()};
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error(path + ": " + e.what());
        }
    }

    // Piles keep the order of ids in their files. The draw and Vegas modes are not set here: the
    // caller fills them in, using the options returned.
    solver::Position position;
    for (int t = 0; t < solver::COLUMNS; ++t)
        for (int id : PileIds(folder + "/CardsStack" + std::to_string(t) + ".json"))
            position.tableau[std::size_t(t)].push_back(
                {cards[std::size_t(id)].card, cards[std::size_t(id)].isOpened});
    for (int f = 0; f < solver::FOUNDATIONS; ++f)
        for (int id : PileIds(folder + "/FinalStack" + std::to_string(f) + ".json"))
            position.foundations[std::size_t(f)].push_back(cards[std::size_t(id)].card);
    for (int id : PileIds(folder + "/OpenedStack.json"))
        position.waste.push_back(cards[std::size_t(id)].card);
    for (int id : PileIds(folder + "/ClosedStack.json"))
        position.stock.push_back(cards[std::size_t(id)].card);

    const auto lastGame = Lines(ReadFile(folder + "/LastGameData"));
    if (int(lastGame.size()) <= LAST_GAME_TURN_OVERS)
        throw std::runtime_error(folder + "/LastGameData: too short");
    try {
        position.turnOversUsed = std::stoi(lastGame[LAST_GAME_TURN_OVERS]);
    } catch (const std::exception&) {
        throw std::runtime_error(folder + "/LastGameData: no turn-over count");
    }

    // Opened directly rather than through ReadFile, which would throw when the file is absent. A
    // missing or short file leaves the option unset, so the caller can tell "not said" from "off".
    std::ifstream params(folder + "/vardune.txt", std::ios::binary);
    if (params) {
        std::ostringstream text;
        text << params.rdbuf();
        const auto lines = Lines(text.str());
        if (int(lines.size()) > PARAM_IS_DRAW_THREE) options.drawThree = lines[PARAM_IS_DRAW_THREE] == "1";
        if (int(lines.size()) > PARAM_IS_VEGAS_MODE) options.vegas = lines[PARAM_IS_VEGAS_MODE] == "1";
    }
    return position;
}
