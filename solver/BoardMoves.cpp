#include "solver/Board.h"

// The moves a position offers, and the tests that leave out the moves that cannot help.
namespace solver::detail {
namespace {

// Move scores: the order in which moves are tried. Turning a card face up is what wins a
// deal, so those go first, the longest face-down piles before the shorter ones.
constexpr std::int16_t SCORE_REVEAL = 100;
constexpr std::int16_t SCORE_TALON_HOME = 70;
constexpr std::int16_t SCORE_HOME_EXPOSES_HOME = 55;
constexpr std::int16_t SCORE_EMPTY_COLUMN = 60;
constexpr std::int16_t SCORE_HOME = 50;
constexpr std::int16_t SCORE_TALON_COLUMN = 40;
constexpr std::int16_t SCORE_EXPOSE_HOME = 45;
constexpr std::int16_t SCORE_EMPTY_FOR_KING = 30;
constexpr std::int16_t SCORE_SHIFT = 10;
constexpr std::int16_t SCORE_FROM_FOUNDATION = 5;
constexpr std::int16_t COST_TURN_OVER = 5;

}  // namespace

template <class Visit>
void Board::ForEachHost(int onlyTarget, const Scan& scan, CardId card, Visit visit) const {
    // The two cards a rank higher of the other colour, where they are on top of a column.
    const int rank = RankOf(card) + 1;
    const int first = IsRed(card) ? 0 : 1, second = IsRed(card) ? 3 : 2;
    for (int suit : {first, second}) {
        const int column = scan.topColumn[std::size_t(suit * RANKS + rank)];
        if (column >= 0 && (onlyTarget < 0 || column == onlyTarget)) visit(column);
    }
}

bool Board::IsSafeHome(CardId card) const { return IsSafeHomeWith(_foundation, card); }

bool Board::IsSafeHomeWith(const std::array<std::uint8_t, SUITS>& foundation, CardId card) {
    // A card may go home for good when every card that could ever lie on it in a column is
    // home already: both next-lower cards of the other colour, and, since those could come
    // back down to carry a card, the card two lower of its own colour in the other suit.
    // (Aces carry nothing; a Two carries only an Ace, which is better off home.)
    const int rank = RankOf(card);
    if (rank <= 1) return true;
    const bool red = IsRed(card);
    const int other1 = red ? 0 : 1, other2 = red ? 3 : 2;
    const int sameColour = SuitOf(TwinOf(card));
    return foundation[std::size_t(other1)] >= rank && foundation[std::size_t(other2)] >= rank &&
           foundation[std::size_t(sameColour)] >= rank - 1;
}

bool Board::FindSafeMove(Move& move) const {
    // At most one card of each suit can go home, and mostly none of them is safe: that is
    // settled first, before the columns and the talon are looked through for the card.
    std::uint64_t wanted = 0;
    for (int suit = 0; suit < SUITS; ++suit) {
        const int count = _foundation[std::size_t(suit)];
        if (count < RANKS && IsSafeHome(CardId(suit * RANKS + count))) wanted |= 1ULL << (suit * RANKS + count);
    }
    if (wanted == 0) return false;
    for (int c = 0; c < COLUMNS; ++c) {
        const auto i = std::size_t(c);
        if (_length[i] == 0) continue;
        const CardId top = _column[i][_length[i] - 1u];
        if (wanted & (1ULL << top)) {
            move = {MoveKind::ColumnToFoundation, std::uint8_t(c), 0, 0, false, 0};
            return true;
        }
    }
    // Drawing one, taking the waste's top card leaves every other card of the stock and the
    // waste as reachable as before; with no turn-over left, the rest of this last pass is
    // also unchanged. Drawing one without a limit, every card of the talon is in reach.
    const bool allInReach = TalonAllInReach();
    const bool topIsFree = _drawCount == 1 || !TurnOverAllowed();
    for (int i = 0; i < _talonLength; ++i) {
        if (!allInReach && !(topIsFree && i + 1 == _pos)) continue;
        const CardId card = _talon[std::size_t(i)];
        if (wanted & (1ULL << card)) {
            move = {MoveKind::TalonToFoundation, 0, 0, std::uint8_t(i + 1), false, 0};
            return true;
        }
    }
    return false;
}

template <class Visit>
void Board::ForEachReachable(Visit visit) const {
    // Pointers the draws can stop at: the waste's top as it is, every draw count further on,
    // and the end of the stock; after one turn-over, every draw count from the start and the
    // end. Further turn-overs reach nothing new.
    std::uint32_t seen = 0;
    const auto offer = [&](int pointer, bool turnOver) {
        if (seen & (1u << pointer)) return;
        seen |= 1u << pointer;
        visit(pointer, turnOver);
    };
    if (_pos > 0) offer(_pos, false);
    for (int j = _pos + _drawCount; j < _talonLength; j += _drawCount) offer(j, false);
    if (_talonLength > _pos) offer(_talonLength, false);
    if (!TurnOverAllowed()) return;
    for (int j = _drawCount; j < _talonLength; j += _drawCount) offer(j, true);
    if (_talonLength > 0) offer(_talonLength, true);
}

Board::Scan Board::Gather() const {
    Scan scan;
    scan.topColumn.fill(-1);
    for (int c = 0; c < COLUMNS; ++c) {
        const auto i = std::size_t(c);
        if (_length[i] == 0) {
            if (scan.firstEmpty < 0) scan.firstEmpty = c;
            continue;
        }
        scan.topColumn[_column[i][_length[i] - 1u]] = std::int8_t(c);
        scan.runBases |= 1ULL << _column[i][_down[i]];
    }
    scan.allFaceUp = _faceUp;
    ForEachReachable(
        [&](int pointer, bool) { scan.talonInReach |= 1ULL << _talon[std::size_t(pointer - 1)]; });
    scan.landable = scan.allFaceUp | scan.talonInReach;
    for (int suit = 0; suit < SUITS; ++suit) {
        const int count = _foundation[std::size_t(suit)];
        if (count > 0 && !IsSafeHome(CardId(suit * RANKS + count - 1))) scan.landable |= 1ULL << (suit * RANKS + count - 1);
    }
    return scan;
}

// A shift of a run from one card onto its twin (same rank, same colour), and a card brought
// down from its foundation, are made only for what they let follow: the card left bare goes
// home or takes a card; the card brought down takes a card, or lets the card under it come
// down too. A winning line can always be rewritten so that such a move comes just before
// the first move that needs it (moves that need nothing of it commute with it, a run that
// moves on again merges with it). A shift has a duty, so the card to land must be free at
// once. Other descents may come between a descent and what it is for (a move that needs two
// of them has both just before it), so a descent's test looks for the cards wherever those
// may take them from (face up anywhere, anywhere on a foundation), which such moves never
// change; drawing one without a limit its duty lets only a card onto it or another descent
// follow. (Elsewhere that duty costs more than it saves: positions after a descent are
// mostly reached without one too, and would be searched once with the duty and once
// without.)
bool Board::ShiftHelps(const Scan& scan, CardId bare, CardId moved) const {
    if (_plain) return true;
    if (_foundation[std::size_t(SuitOf(bare))] == RankOf(bare)) return true;
    // The other card that fits on `bare`: the moved card's twin.
    const CardId twin = TwinOf(moved);
    if (_streamlined) return ((scan.runBases | scan.talonInReach) & (1ULL << twin)) != 0;
    return CanLandNow(scan, twin);
}

// Under a duty the next move must land a card at once: one face up in a column (it is then
// the lowest of its run: the cards it fits on are the ones a duty is about), one the draws
// reach, or a foundation's top that may come down. Gathered once per position as a mask.
bool Board::CanLandNow(const Scan& scan, CardId card) const { return (scan.landable & (1ULL << card)) != 0; }

namespace {

// The two cards that fit on each card (none on an Ace).
struct FitTable {
    std::array<std::uint64_t, CARDS> on{};
    constexpr FitTable() {
        for (int c = 0; c < CARDS; ++c) {
            const int rank = c % RANKS;
            if (rank == 0) continue;
            const bool red = c / RANKS == 1 || c / RANKS == 2;
            const int lower = red ? 0 : 1, upper = red ? 3 : 2;
            on[std::size_t(c)] = (1ULL << (lower * RANKS + rank - 1)) | (1ULL << (upper * RANKS + rank - 1));
        }
    }
};
constexpr FitTable FITS;

}  // namespace

// Drawing one without a limit, a card laid from the talon, or brought down from its
// foundation, must take a card with the next move: the move is made only when one of the two
// cards that fit on it will be offered then. The test follows the rules the next position's
// moves are made by, taken on this position, where they give the same answers (the card that
// moves is of another rank than the ones they look at); where it cannot tell, it says yes.
// `deep` says whether a card it would take from the talon is itself asked the same; one level
// of that is enough to leave out most moves that lead nowhere.
bool Board::CanTakeACard(const Scan& scan, CardId card, bool deep) const {
    if (_plain) return true;
    const std::uint64_t fits = FITS.on[card] & scan.landable;
    if (fits == 0) return false;
    if (!deep || _streamlined || (fits & scan.runBases)) return true;  // a run base moves with its run
    for (std::uint64_t left = fits; left; left &= left - 1) {
        const auto fit = CardId(__builtin_ctzll(left));
        const std::uint64_t bit = left & -left;
        // Face up in the middle of a run, it lies on the card's twin: moving it is a shift.
        if (scan.allFaceUp & bit) {
            if (ShiftHelps(scan, TwinOf(card), fit)) return true;
        } else if (scan.talonInReach & bit) {
            if (CanTakeACard(scan, fit, false)) return true;
        } else if (DescentHelps(scan, fit)) {
            return true;
        }
    }
    return false;
}

bool Board::DescentHelps(const Scan& scan, CardId card) const {
    if (_plain) return true;
    const int rank = RankOf(card);
    if (rank == 0) return false;
    const int lower = IsRed(card) ? 0 : 1, upper = IsRed(card) ? 3 : 2;
    for (int otherSuit : {lower, upper}) {
        const auto fits = CardId(otherSuit * RANKS + rank - 1);  // would lie on it
        if (_streamlined) {
            if ((scan.runBases | scan.talonInReach) & (1ULL << fits)) return true;
            continue;
        }
        if (((scan.allFaceUp | scan.talonInReach) & (1ULL << fits)) || IsHome(fits)) return true;
        const auto host = CardId(otherSuit * RANKS + rank);  // would take the card under it
        if ((scan.allFaceUp & (1ULL << host)) || IsHome(host)) return true;
    }
    return false;
}

// Drawing one without a limit, a card brought down from its foundation must take a card with
// the next move, or another card comes down after it: the descent is made only when one of
// those will be offered then (see CanTakeACard; where the test cannot tell, it says yes).
bool Board::DescentFollows(const Scan& scan, CardId card) const {
    if (_plain || _streamlined) return true;
    if (CanTakeACard(scan, card, true)) return true;
    // Another descent, from the foundations as they will be.
    std::array<std::uint8_t, SUITS> after = _foundation;
    --after[std::size_t(SuitOf(card))];
    for (int suit = 0; suit < SUITS; ++suit) {
        const int count = after[std::size_t(suit)];
        if (count == 0) continue;
        const auto next = CardId(suit * RANKS + count - 1);
        if (IsSafeHomeWith(after, next) || !DescentHelps(scan, next)) continue;
        if (RankOf(next) == KING) return true;
        bool hosted = false;
        ForEachHost(-1, scan, next, [&](int) { hosted = true; });
        if (hosted) return true;
    }
    return false;
}

void Board::AddTalonMoves(const Scan& scan, std::vector<Move>& moves) const {
    const int firstEmpty = scan.firstEmpty;
    // Drawing one without a limit, a card laid from the talon has a duty: only worth it when
    // a card could then be built on it.
    const bool laidWithDuty = TalonAllInReach();
    ForEachReachable([&](int pointer, bool turnOver) {
        const CardId card = _talon[std::size_t(pointer - 1)];
        const std::int16_t cost = turnOver ? COST_TURN_OVER : 0;
        const auto index = std::uint8_t(pointer);
        if (scan.homeMoves && _foundation[std::size_t(SuitOf(card))] == RankOf(card))
            moves.push_back(
                {MoveKind::TalonToFoundation, 0, 0, index, turnOver, std::int16_t(SCORE_TALON_HOME - cost)});
        if (laidWithDuty && !CanTakeACard(scan, card, true)) return;
        if (RankOf(card) == KING) {
            if (firstEmpty >= 0 && (scan.onlyTarget < 0 || scan.onlyTarget == firstEmpty))
                moves.push_back({MoveKind::TalonToColumn, 0, std::uint8_t(firstEmpty), index, turnOver,
                                 std::int16_t(SCORE_TALON_COLUMN - cost)});
            return;
        }
        ForEachHost(scan, card, [&](int c) {
            moves.push_back({MoveKind::TalonToColumn, 0, std::uint8_t(c), index, turnOver,
                             std::int16_t(SCORE_TALON_COLUMN - cost)});
        });
    });
}

void Board::AddHomeMove(int c, std::vector<Move>& moves) const {
    const auto f = std::size_t(c);
    const int length = _length[f];
    const int down = _down[f];
    const CardId top = _column[f][std::size_t(length - 1)];
    if (_foundation[std::size_t(SuitOf(top))] != RankOf(top)) return;
    std::int16_t score = SCORE_HOME;
    if (length - 1 == down && down > 0)
        score = std::int16_t(SCORE_REVEAL + 2 * down);
    else if (length == 1)
        score = SCORE_EMPTY_COLUMN;
    else if (down < length - 1) {
        const CardId below = _column[f][std::size_t(length - 2)];
        if (_foundation[std::size_t(SuitOf(below))] == RankOf(below)) score = SCORE_HOME_EXPOSES_HOME;
    }
    moves.push_back({MoveKind::ColumnToFoundation, std::uint8_t(c), 0, 0, false, score});
}

void Board::AddRunMove(const Scan& scan, int c, int at, bool kingWaiting, std::vector<Move>& moves) const {
    const auto f = std::size_t(c);
    const int down = _down[f];
    const CardId base = _column[f][std::size_t(at)];
    // Most runs have nowhere to go: that is asked first, being the cheapest question.
    if (RankOf(base) == KING) {
        if (scan.firstEmpty < 0) return;
    } else {
        bool hosted = false;
        ForEachHost(scan, base, [&](int t) { hosted = hosted || t != c; });
        if (!hosted) return;
    }
    std::int16_t score;
    if (at == down && down > 0)
        score = std::int16_t(SCORE_REVEAL + 2 * down);
    else if (at == 0) {
        if (!kingWaiting) return;
        score = SCORE_EMPTY_FOR_KING;
    } else {
        const CardId below = _column[f][std::size_t(at - 1)];
        if (!ShiftHelps(scan, below, base)) return;
        score = _foundation[std::size_t(SuitOf(below))] == RankOf(below) ? SCORE_EXPOSE_HOME : SCORE_SHIFT;
    }
    if (RankOf(base) == KING) {
        // A King already at the bottom of its column gains nothing from another one.
        const int firstEmpty = scan.firstEmpty;
        if (at > 0 && firstEmpty >= 0 && (scan.onlyTarget < 0 || scan.onlyTarget == firstEmpty))
            moves.push_back({MoveKind::ColumnToColumn, std::uint8_t(c), std::uint8_t(firstEmpty),
                             std::uint8_t(at), false, score});
        return;
    }
    ForEachHost(scan, base, [&](int t) {
        if (t != c)
            moves.push_back(
                {MoveKind::ColumnToColumn, std::uint8_t(c), std::uint8_t(t), std::uint8_t(at), false, score});
    });
}

void Board::AddColumnMoves(const Scan& scan, std::vector<Move>& moves) const {
    const int firstEmpty = scan.firstEmpty;
    // An empty column takes only a King, so a column is emptied only when a King could come
    // into it: one on face-down cards, one the draws can reach, or one brought back down from
    // its foundation. None of them can be made to appear by shifts or descents, so the
    // emptying can wait for the King.
    bool kingWaiting = _plain;
    for (int c = 0; c < COLUMNS; ++c) {
        const auto i = std::size_t(c);
        if (_length[i] != 0 && _down[i] > 0 && RankOf(_column[i][_down[i]]) == KING) kingWaiting = true;
    }
    for (int suit = 0; suit < SUITS && !kingWaiting; ++suit) {
        const auto king = CardId(suit * RANKS + KING);
        if ((scan.talonInReach & (1ULL << king)) || (IsHome(king) && !IsSafeHome(king))) kingWaiting = true;
    }

    if (scan.onlyTarget < 0) {
        for (int c = 0; c < COLUMNS; ++c) {
            if (_length[std::size_t(c)] == 0) continue;
            AddHomeMove(c, moves);
            for (int at = _down[std::size_t(c)]; at < _length[std::size_t(c)]; ++at)
                AddRunMove(scan, c, at, kingWaiting, moves);
        }
    } else {
        // Under a duty only the cards that can land on the duty's column are looked at.
        if (scan.homeFrom >= 0) AddHomeMove(scan.homeFrom, moves);
        const auto t = std::size_t(scan.onlyTarget);
        if (_length[t] == 0) {
            // Kings on face-down cards: a King is never on a face-up card.
            for (int c = 0; c < COLUMNS; ++c) {
                const auto i = std::size_t(c);
                if (_length[i] > 0 && _down[i] > 0 && RankOf(_column[i][_down[i]]) == KING)
                    AddRunMove(scan, c, _down[i], kingWaiting, moves);
            }
        } else {
            const CardId host = _column[t][_length[t] - 1u];
            const int rank = RankOf(host) - 1;
            const int first = IsRed(host) ? 0 : 1, second = IsRed(host) ? 3 : 2;
            for (int suit : {first, second}) {
                const auto card = CardId(suit * RANKS + rank);
                if (rank < 0 || !(scan.allFaceUp & (1ULL << card))) continue;
                const int at = _placeOf[card];
                AddRunMove(scan, at / MAX_COLUMN, at % MAX_COLUMN, kingWaiting, moves);
            }
        }
    }

    // A card comes back down from its foundation only to carry another; one that would go
    // straight home again could carry nothing that is not home. After a descent another may
    // follow onto any column.
    const int descentTarget = _afterDescent ? -1 : scan.onlyTarget;
    const bool descentWithDuty = TalonAllInReach();
    for (int suit = 0; suit < SUITS; ++suit) {
        const int count = _foundation[std::size_t(suit)];
        if (count == 0) continue;
        const auto card = CardId(suit * RANKS + count - 1);
        if (IsSafeHome(card) || !DescentHelps(scan, card)) continue;
        if (descentWithDuty && !DescentFollows(scan, card)) continue;
        if (RankOf(card) == KING) {
            if (firstEmpty >= 0 && (descentTarget < 0 || descentTarget == firstEmpty))
                moves.push_back({MoveKind::FoundationToColumn, std::uint8_t(suit), std::uint8_t(firstEmpty),
                                 0, false, SCORE_FROM_FOUNDATION});
            continue;
        }
        ForEachHost(descentTarget, scan, card, [&](int t) {
            moves.push_back({MoveKind::FoundationToColumn, std::uint8_t(suit), std::uint8_t(t), 0, false,
                             SCORE_FROM_FOUNDATION});
        });
    }
}

void Board::Generate(std::vector<Move>& moves) const {
    const std::size_t first = moves.size();
    Scan scan = Gather();
    if (_landColumn >= 0) {
        // Only moves that meet the duty are made at all.
        scan.onlyTarget = _landColumn;
        if (_length[std::size_t(_landColumn)] == 0) scan.firstEmpty = _landColumn;
        scan.homeMoves = false;
        if (_landOrHome) scan.homeFrom = _landColumn;
    }
    AddColumnMoves(scan, moves);
    AddTalonMoves(scan, moves);
    if (_landColumn >= 0) {
        const bool dutyEmpty = _length[std::size_t(_landColumn)] == 0;
        std::size_t kept = first;
        for (std::size_t i = first; i < moves.size(); ++i) {
            const Move& m = moves[i];
            // A King for an emptied column may go into any empty column: they are all alike,
            // and only the first is offered.
            const bool builds = m.kind != MoveKind::ColumnToFoundation &&
                                m.kind != MoveKind::TalonToFoundation &&
                                (m.to == _landColumn || (dutyEmpty && _length[m.to] == 0));
            const bool sendsHome =
                _landOrHome && m.kind == MoveKind::ColumnToFoundation && m.from == _landColumn;
            const bool descends = _afterDescent && m.kind == MoveKind::FoundationToColumn;
            if (builds || sendsHome || descends) moves[kept++] = m;
        }
        moves.resize(kept);
    }
    // Insertion sort, best first: the lists are short and often nearly sorted.
    for (std::size_t i = first + 1; i < moves.size(); ++i) {
        const Move m = moves[i];
        std::size_t j = i;
        while (j > first && moves[j - 1].score < m.score) {
            moves[j] = moves[j - 1];
            --j;
        }
        moves[j] = m;
    }
}

}  // namespace solver::detail
