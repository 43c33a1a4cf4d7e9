// Short card names as players and scripts write them: rank then suit, "7H", "KS", "TC".
#pragma once

#include <optional>
#include <string>

#include "table/CardData.h"

class Card;

struct CardNames {
    static std::string Name(const CardData& card);
    // "7H" -> (Seven, Hearts); none for anything else.
    static std::optional<std::pair<CardData::Number, CardData::Suit>> Parse(const std::string& name);
    // The card of that name on the table; none when the name is not a card or the card is
    // not dealt.
    static Card* Find(const std::string& name);
};
