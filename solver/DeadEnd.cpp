#include "solver/DeadEnd.h"

#include <array>
#include <cstdint>

// Why the test is sound. Take any line of play from the board, and for each card its first
// move: for a card in a column or in the talon, the first move that takes it off its place;
// for a card home already, the first time it comes down. The test gathers a set of cards
// (`moved`) by rules of the form "the first move of c is possible only if the first moves of
// these cards came before it". Each rule below is such a necessary condition, and its needs
// are first moves made strictly before, at earlier steps of the line; so, by induction over
// the steps of any line, every first move the line makes is gathered. Alongside, `reach[s]`
// counts the cards of suit s that can get home: those home now, then each next card of the
// suit once it can (see below: it reaches its foundation no sooner than its first move, and
// after the card below it). A won line brings every card home, so a suit that can never be
// completed proves the position lost.
//
// The rules, for the first move of card c at step t:
//
// 1. Home. c lies on top where it is (the cards on it have moved before t: the card on it
//    in its column, or, when no turn-over is left, the card on it in the waste; drawing only
//    covers the waste further), and the card below it in its suit got home before t.
//
// 2. Into a column, as the lowest card of the run that moves. The run's lowest card z is c
//    or, when c is face up, a face-up card under c in its column: c has not moved before t,
//    so the cards under it are still the ones under it now, and their faces are as now (a
//    card turns face up only when it is the top of its column). z moves now for the first
//    time too, or it would have carried c before. A face-down c must first be bared: the
//    card on it moved before t. z goes
//    - onto a card p one rank higher of the other colour, which is on top of a column just
//      before t. If p lies in a column now, the card on p (if any) has moved before t, since
//      moving p with that card on it leaves it on p; if p lies under z in z's column it is
//      still covered by z; if p lies above z it has moved off before t. If p is in the talon
//      or home, p has made its first move before t;
//    - or, a King, into an empty column: one empty now, or another column whose bottom card
//      has moved before t (z's own column holds z).
//
// A card coming down from its foundation needs the next card of its suit to have come down
// first, if that one is home, and a place in a column by rule 2.
//
// Moving with a run is a move, but it does not take a card off the card under it. So for a
// face-up card on another face-up card the test also gathers its first separation from that
// card (`split`): the first time it moves as the lowest card of a run, onto the other card
// that fits under it (which is then on top of a column: the card on it has separated from
// it, or, in the talon or home, it has moved), or the first time it goes home (the card on
// it has separated from it, and the card below it in its suit got home). For every other
// card the first move is a separation. Wherever the rules above need a card "to have moved
// off" another one (so that the other is on top, ready to take a card or to go home), they
// ask for its separation. A card gets home no sooner than its separation, nor before the
// card lying on it now has separated from it (it is on top when it goes). A card that can
// only ride along with the run under it then leaves the card it lies on covered: a Seven of
// Clubs on the Eight of Diamonds that nothing else can take keeps that Eight from the Seven
// of Spades for good, and keeps it from going home wherever it moves.
//
// Everything else that could narrow the moves is left out, which can only gather more: cards
// in the talon are taken as reachable whenever they are needed (but see rule 1), any card in
// reach as a place to lie on however many others use it, and a column emptied once as empty
// from then on.
namespace solver::detail {
namespace {

using Mask = std::uint64_t;

constexpr Mask Bit(int c) { return Mask(1) << c; }

// Where a card lies: column * 32 + its place there (0 at the bottom), or one of these.
constexpr std::uint8_t IN_TALON = 0xE0;
constexpr std::uint8_t AT_HOME = 0xF0;

constexpr bool SameColumn(std::uint8_t a, std::uint8_t b) { return a < IN_TALON && (a >> 5) == (b >> 5); }

class Blockade {
public:
    explicit Blockade(const Board& board);

    // Gathers first moves until no more can be; true when a suit can never be completed.
    bool Lost();

private:
    bool Moved(Mask need) const { return (_moved & need) == need; }
    bool Split(Mask need) const { return (_split & need) == need; }
    bool ReachesHome(CardId c) const { return RankOf(c) <= _reach[std::size_t(SuitOf(c))]; }
    bool HostReady(CardId host, CardId z) const;
    bool CanLand(CardId z) const;
    bool IsBare(CardId host) const;
    bool CanSplit(int column, int index) const;
    void Gather(CardId c) { _moved |= Bit(c); }
    void Separate(CardId c);
    void Reach(int suit);
    void SweepFoundations();
    void SweepTalon();
    void SweepColumn(int column);

    const Board& _board;
    // Every card is somewhere, so the constructor fills these for all cards.
    std::array<std::uint8_t, CARDS> _at;
    // What must have moved before the card can leave its place: the card on it.
    std::array<Mask, CARDS> _cover;
    // What must have separated from the card before it can take another on it: in a column
    // the card on it, elsewhere the card itself (whose move is a separation).
    std::array<Mask, CARDS> _bare;
    std::array<Mask, COLUMNS> _inColumn{};
    Mask _bottoms = 0;  // the bottom cards of the columns that hold cards
    bool _emptyNow = false;
    Mask _talonLeft = 0;    // the cards of the talon not gathered yet
    Mask _talonUnlaid = 0;  // and those not yet laid in a column
    Mask _talon = 0;
    Mask _moved = 0;
    Mask _split = 0;  // within `_moved`
    std::array<int, SUITS> _reach{};
};

Blockade::Blockade(const Board& board) : _board(board) {
    for (int suit = 0; suit < SUITS; ++suit) {
        const int count = board.FoundationCount(suit);
        _reach[std::size_t(suit)] = count;
        for (int rank = 0; rank < count; ++rank) {
            const int c = suit * RANKS + rank;
            _at[std::size_t(c)] = AT_HOME;
            _bare[std::size_t(c)] = Bit(c);
            _cover[std::size_t(c)] = rank + 1 < count ? Bit(c + 1) : 0;
        }
    }
    for (int k = 0; k < COLUMNS; ++k) {
        const int length = board.ColumnLength(k);
        if (length == 0) _emptyNow = true;
        Mask cover = 0;
        for (int i = length - 1; i >= 0; --i) {
            const CardId c = board.CardAt(k, i);
            _at[c] = std::uint8_t(k * 32 + i);
            _cover[c] = _bare[c] = cover;
            cover = Bit(c);
            _inColumn[std::size_t(k)] |= cover;
        }
        _bottoms |= cover;
    }
    // With no turn-over left the waste is a pile whose top alone can be played.
    const int waste = board.TurnOversLeft() == 0 ? board.TalonPointer() : 0;
    for (int j = 0; j < board.TalonLength(); ++j) {
        const CardId c = board.TalonCard(j);
        _at[c] = IN_TALON;
        _bare[c] = Bit(c);
        _cover[c] = j + 1 < waste ? Bit(board.TalonCard(j + 1)) : 0;
        _talonLeft |= Bit(c);
    }
    _talon = _talonUnlaid = _talonLeft;
}

// Whether `host` can be on top of a column, ready to take `z`, at z's first move: the card
// on it has separated from it. (Asked when needed rather than laid out for every card, which
// cost more than the rounds that use it.)
bool Blockade::HostReady(CardId host, CardId z) const {
    if (SameColumn(_at[host], _at[z])) {
        if (_at[host] < _at[z]) return false;  // under z, which has not moved
        // Above z, which is face down: it has left the column too, maybe riding on a run.
        if (!(_moved & Bit(host))) return false;
    }
    return IsBare(host);
}

// Whether a card can be on top of a column, free to take another: the card on it has
// separated from it; a card of the talon has been laid in a column (going home is not
// enough: to take a card it would then come down, which needs a place in a column too); a
// card home has come down.
bool Blockade::IsBare(CardId host) const {
    if (_talon & Bit(host)) return !(_talonUnlaid & Bit(host));
    return Split(_bare[host]);
}

// Whether z, as the lowest card of a run, has somewhere in a column to go.
bool Blockade::CanLand(CardId z) const {
    if (RankOf(z) == KING) {
        if (_emptyNow) return true;
        const Mask own = _at[z] < IN_TALON ? _inColumn[_at[z] >> 5] : 0;
        return (_split & _bottoms & ~own) != 0;
    }
    const int rank = RankOf(z) + 1;
    const bool red = IsRed(z);
    return HostReady(CardId((red ? 0 : 1) * RANKS + rank), z) ||
           HostReady(CardId((red ? 3 : 2) * RANKS + rank), z);
}

// Whether the face-up card at `index` of `column`, lying on a face-up card, can move off it
// as the lowest card of a run: onto the other card that fits under it, wherever that is (it
// may even lie lower in the same column, once the cards on it have gone).
bool Blockade::CanSplit(int column, int index) const {
    return IsBare(TwinOf(_board.CardAt(column, index - 1)));
}

void Blockade::Separate(CardId c) {
    _moved |= Bit(c);
    _split |= Bit(c);
    Reach(SuitOf(c));
}

// A card gets home once it has moved off the card under it and the card on it now has
// separated from it (which may come later: each separation asks again for every suit).
void Blockade::Reach(int suit) {
    auto& reach = _reach[std::size_t(suit)];
    for (; reach < RANKS; ++reach) {
        const auto c = std::size_t(suit * RANKS + reach);
        if (!(_split & Bit(int(c))) || !Split(_cover[c])) break;
    }
}

void Blockade::SweepFoundations() {
    // A card comes down from the top of its foundation only.
    for (int suit = 0; suit < SUITS; ++suit)
        for (int rank = _board.FoundationCount(suit) - 1; rank >= 0; --rank) {
            const auto c = CardId(suit * RANKS + rank);
            if (_moved & Bit(c)) continue;
            if (!Moved(_cover[c]) || !CanLand(c)) break;
            Separate(c);
        }
}

void Blockade::SweepTalon() {
    for (Mask left = _talonUnlaid; left; left &= left - 1) {
        const auto c = CardId(__builtin_ctzll(left));
        if (!Moved(_cover[c])) continue;
        if (CanLand(c)) {
            _talonUnlaid &= ~Bit(c);
            _talonLeft &= ~Bit(c);
            Separate(c);
        } else if ((_talonLeft & Bit(c)) && ReachesHome(c)) {
            _talonLeft &= ~Bit(c);
            Separate(c);
        }
    }
}

void Blockade::SweepColumn(int k) {
    const Mask all = _inColumn[std::size_t(k)];
    if ((_split & all) == all) return;
    const int length = _board.ColumnLength(k), down = _board.FaceDownIn(k);
    // A face-up card moves with the run from the lowest face-up card that can land; that
    // one moves off the card under it, the cards it carries do not.
    int carried = length;
    for (int i = down; i < length; ++i)
        if (CanLand(_board.CardAt(k, i))) {
            carried = i;
            break;
        }
    for (int i = carried + 1; i < length; ++i) Gather(_board.CardAt(k, i));
    // From the top down: a card under others needs the one on it to have separated from it.
    // A face-up card on a face-up card separates by moving on to the other card that fits
    // under it, or by going home.
    for (int i = length - 1; i >= 0; --i) {
        const CardId c = _board.CardAt(k, i);
        if (_split & Bit(c)) continue;
        const bool up = i >= down;
        const bool onTop = Split(_cover[c]);
        if (up && i > down && i > carried) {
            if (CanSplit(k, i) || (onTop && ReachesHome(c))) Separate(c);
            continue;
        }
        if (up && i == carried) {
            Separate(c);
            continue;
        }
        if (!onTop) break;
        if (ReachesHome(c) || (!up && CanLand(c)))
            Separate(c);
        else
            break;
    }
}

bool Blockade::Lost() {
    for (;;) {
        const Mask before = _moved, splitBefore = _split, unlaidBefore = _talonUnlaid;
        SweepFoundations();
        SweepTalon();
        for (int k = 0; k < COLUMNS; ++k) SweepColumn(k);
        for (int suit = 0; suit < SUITS; ++suit) Reach(suit);
        bool complete = true;
        for (int reach : _reach) complete = complete && reach == RANKS;
        if (complete) return false;
        if (_moved == before && _split == splitBefore && _talonUnlaid == unlaidBefore) return true;
    }
}

}  // namespace

bool ProvenDead(const Board& board) { return Blockade(board).Lost(); }

}  // namespace solver::detail
