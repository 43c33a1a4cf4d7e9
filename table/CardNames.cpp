/*
 * Turns a card into its two-character name and back, and looks a named card up among the existing
 * cards.
 */
#include "table/CardNames.h"

#include "table/Card.h"

namespace {
// The enum values index both strings, so reordering either changes what Name and Parse give: "7H"
// stands for offsets 6 and 2.
constexpr const char* RANKS = "A23456789TJQK";
constexpr const char* SUITS = "CDHS";
}  // namespace

std::string CardNames::Name(const CardData& card) {
    return {RANKS[int(card.number)], SUITS[int(card.suit)]};
}

std::optional<std::pair<CardData::Number, CardData::Suit>> CardNames::Parse(const std::string& name) {
    if (name.size() != 2) return std::nullopt;
    // Searching 13 characters leaves out the terminating null, so a null character in the name is
    // refused.
    const char* rank = std::char_traits<char>::find(RANKS, 13, char(std::toupper(name[0])));
    const char* suit = std::char_traits<char>::find(SUITS, 4, char(std::toupper(name[1])));
    if (!rank || !suit) return std::nullopt;
    return std::make_pair(CardData::Number(rank - RANKS), CardData::Suit(suit - SUITS));
}

Card* CardNames::Find(const std::string& name) {
    auto parsed = Parse(name);
    if (!parsed) return nullptr;
    for (auto& ref : Card::cards)
        if (Card* card = ref.Get())
            if (card->cardData.number == parsed->first && card->cardData.suit == parsed->second) return card;
    return nullptr;
}
