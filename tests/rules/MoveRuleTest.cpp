#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "rules/MoveRule.h"

using rules::CardSerialized;
using rules::PileKind;

namespace {

// "7H" is the Seven of Hearts, "TC" the Ten of Clubs.
CardSerialized C(const std::string& text) {
    const std::string ranks = "A23456789TJQK";
    const std::string suits = "CDHS";
    return {int(ranks.find(text[0])), int(suits.find(text[1]))};
}

const char* KindName(PileKind kind) {
    switch (kind) {
        case PileKind::Tableau:
            return "tableau";
        case PileKind::Foundation:
            return "foundation";
        case PileKind::Stock:
            return "stock";
        case PileKind::Waste:
            return "waste";
    }
    return "?";
}

}  // namespace

TEST(MoveRuleTest, IsCorrectStep) {
    struct Case {
        const char* card;
        PileKind target;
        const char* top;  // nullptr for an empty pile
        bool legal;
    };
    const Case cases[] = {
        // Empty columns take Kings only.
        {"KS", PileKind::Tableau, nullptr, true},
        {"KH", PileKind::Tableau, nullptr, true},
        {"QS", PileKind::Tableau, nullptr, false},
        {"AD", PileKind::Tableau, nullptr, false},
        // Down by one in the other colour; both reds and both blacks count as one colour.
        {"7H", PileKind::Tableau, "8C", true},
        {"7D", PileKind::Tableau, "8S", true},
        {"7S", PileKind::Tableau, "8D", true},
        {"7H", PileKind::Tableau, "8D", false},
        {"7D", PileKind::Tableau, "8H", false},
        {"7C", PileKind::Tableau, "8S", false},
        {"6H", PileKind::Tableau, "8C", false},
        {"9H", PileKind::Tableau, "8C", false},
        {"QD", PileKind::Tableau, "KC", true},
        // Nothing goes on an Ace, and ranks do not wrap round.
        {"KD", PileKind::Tableau, "AC", false},
        {"AD", PileKind::Tableau, "AC", false},
        {"KD", PileKind::Tableau, "KC", false},
        // Empty foundations take any Ace.
        {"AC", PileKind::Foundation, nullptr, true},
        {"AD", PileKind::Foundation, nullptr, true},
        {"AH", PileKind::Foundation, nullptr, true},
        {"AS", PileKind::Foundation, nullptr, true},
        {"2H", PileKind::Foundation, nullptr, false},
        {"KH", PileKind::Foundation, nullptr, false},
        // Up by one in the suit of the top card.
        {"2H", PileKind::Foundation, "AH", true},
        {"2D", PileKind::Foundation, "AH", false},
        {"2C", PileKind::Foundation, "AH", false},
        {"3H", PileKind::Foundation, "AH", false},
        {"AH", PileKind::Foundation, "2H", false},
        {"KS", PileKind::Foundation, "QS", true},
        {"KC", PileKind::Foundation, "QS", false},
        {"AS", PileKind::Foundation, "KS", false},
        {"KS", PileKind::Foundation, "KS", false},
        // A card never fits on itself.
        {"7H", PileKind::Tableau, "7H", false},
        {"7H", PileKind::Foundation, "7H", false},
        // The stock and the waste take nothing, empty or not.
        {"KS", PileKind::Stock, nullptr, false},
        {"AH", PileKind::Stock, nullptr, false},
        {"7H", PileKind::Stock, "8C", false},
        {"2H", PileKind::Stock, "AH", false},
        {"KS", PileKind::Waste, nullptr, false},
        {"AH", PileKind::Waste, nullptr, false},
        {"7H", PileKind::Waste, "8C", false},
        {"2H", PileKind::Waste, "AH", false},
    };
    for (const Case& c : cases) {
        const std::optional<CardSerialized> top = c.top ? std::optional(C(c.top)) : std::nullopt;
        EXPECT_EQ(rules::IsCorrectStep(C(c.card), c.target, top), c.legal)
            << c.card << " on " << KindName(c.target) << " topped by " << (c.top ? c.top : "nothing");
    }
}
