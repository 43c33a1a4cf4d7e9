/*
 * Checked access to a pile of cards. Indexing relies on the bounds check of vector::at, while the
 * operations on either end, undefined for an empty vector, go through RequireCards first.
 */
#include "rules/DeckModel.h"

#include <stdexcept>

namespace rules {
namespace {

void RequireCards(const DeckSerialized& deck, const char* what) {
    if (!deck.IsHasCards()) throw std::out_of_range(what);
}

}  // namespace

CardSerialized& DeckSerialized::operator[](int id) {
    // A negative id converts to a huge unsigned index, so at() rejects it too.
    return cardsSerialized.at(static_cast<std::size_t>(id));
}

const CardSerialized& DeckSerialized::operator[](int id) const {
    return cardsSerialized.at(static_cast<std::size_t>(id));
}

CardSerialized DeckSerialized::FirstCardSerialized() const {
    RequireCards(*this, "DeckSerialized::FirstCardSerialized: the pile is empty");
    return cardsSerialized.front();
}

CardSerialized DeckSerialized::LastCardSerialized() const {
    RequireCards(*this, "DeckSerialized::LastCardSerialized: the pile is empty");
    return cardsSerialized.back();
}

void DeckSerialized::RemoveFirstCard() {
    RequireCards(*this, "DeckSerialized::RemoveFirstCard: the pile is empty");
    // Erasing at the front moves every remaining card down one index.
    cardsSerialized.erase(cardsSerialized.begin());
}

void DeckSerialized::RemoveLastCard() {
    RequireCards(*this, "DeckSerialized::RemoveLastCard: the pile is empty");
    cardsSerialized.pop_back();
}

}  // namespace rules
