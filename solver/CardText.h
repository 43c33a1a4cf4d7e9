// Short card names as players and scripts write them: rank then suit, "7H", "KS", "TC"
// (T for ten; "10H" is read too). The solving tool and the tests read and print deals
// and solutions with them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rules/DeckModel.h"

namespace solver {

std::string CardName(rules::CardSerialized card);
// None for anything that is not a card name.
std::optional<rules::CardSerialized> ParseCardName(std::string_view name);

}  // namespace solver
