// The solver's own compact position: cards as numbers 0-51 (suit * 13 + rank), columns as
// short arrays with a count of face-down cards, foundations as one count per suit (which
// physical foundation holds a suit does not matter to the search), and the stock with the
// waste as one "talon": the waste bottom to top, then the stock in drawing order, with a
// pointer between them. Drawing moves the pointer on by one or three; a turn-over sets it
// back to the start; the card shown on the waste is the one just before the pointer.
//
// Moves are made and unmade in place, and the position's hash follows each change, so
// that the search never copies a position.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "solver/Position.h"

namespace solver::detail {

using CardId = std::uint8_t;

inline constexpr int RANKS = 13;
inline constexpr int SUITS = 4;
inline constexpr int CARDS = 52;
inline constexpr int MAX_COLUMN = 20;
inline constexpr int MAX_TALON = 24;
inline constexpr int KING = 12;

constexpr int SuitOf(CardId c) { return c / RANKS; }
constexpr int RankOf(CardId c) { return c % RANKS; }
constexpr bool IsRed(CardId c) { return SuitOf(c) == 1 || SuitOf(c) == 2; }
constexpr CardId IdOf(rules::CardSerialized c) { return CardId(c.suit * RANKS + c.number); }
constexpr rules::CardSerialized CardOf(CardId c) { return {RankOf(c), SuitOf(c)}; }
// The other card of the same rank and colour.
constexpr CardId TwinOf(CardId c) {
    constexpr int twinSuit[SUITS] = {3, 2, 1, 0};
    return CardId(twinSuit[SuitOf(c)] * RANKS + RankOf(c));
}
// `upper` may lie on `lower` in a column.
constexpr bool Fits(CardId upper, CardId lower) {
    return RankOf(upper) + 1 == RankOf(lower) && IsRed(upper) != IsRed(lower);
}

enum class MoveKind : std::uint8_t {
    ColumnToFoundation,  // from: column
    ColumnToColumn,      // from, to: columns; index: the lowest card of the run that moves
    TalonToFoundation,   // index: the pointer the draws stop at (the card just before it)
    TalonToColumn,       // index as above; to: column
    FoundationToColumn,  // from: suit; to: column
};

struct Move {
    MoveKind kind = MoveKind::ColumnToFoundation;
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    std::uint8_t index = 0;
    bool turnOver = false;   // the draws pass the end of the stock once (talon moves)
    std::int16_t score = 0;  // higher is tried first
};

// What a move changed that its undoing needs.
struct Undo {
    CardId card = 0;  // the card moved (the lowest of a run)
    bool revealed = false;
    std::uint8_t pos = 0;
    std::int32_t turnOversLeft = 0;
    std::int8_t landColumn = -1;  // the duty before the move
    bool landOrHome = false;
    bool afterDescent = false;
};

// A move as it was played, with the card it moved: what a solution is made of.
struct Played {
    Move move;
    CardId card = 0;
};

class Board {
public:
    // The position must have passed Position::Check.
    explicit Board(const Position& position);

    void Do(const Move& move, Undo& undo);
    void Revert(const Move& move, const Undo& undo);

    // Appends the moves worth trying, each scored.
    void Generate(std::vector<Move>& moves) const;
    // A move home that can never spoil a win, when there is one.
    bool FindSafeMove(Move& move) const;

    // Won, or as good as won: nothing is face down and every card left can go home in turn.
    bool IsWon() const;

    // A duty for the next move. A shift bares a card, and (drawing one without a limit) a card
    // laid from the talon makes one: the next move must build on that card (or, bared, send it
    // home). A column emptied by moving its cards away must take a King next. Drawing one
    // without a limit, a card brought down from its foundation must take a card next, or
    // another card comes down (the one it covered there, say, or a card the same move will
    // need: a move that needs two descents has them just before it). A winning line
    // can always be put in that order: these moves commute with every move that does not
    // need them, and what they are made for needs no other of them in between (a card that
    // must first come down from a foundation can come down before).
    bool HasDuty() const { return _landColumn >= 0; }
    // Told apart from the same position without the duty, which can do all it can and more.
    std::uint64_t DutyKey() const;

    // The position's hash, the columns taken in any order; the level is not in it.
    std::uint64_t Key() const { return _columnSum ^ _foundationHash ^ _talonHash ^ PosHash(); }
    // What the table keeps with the key (TranspositionTable.h): a position at a higher level
    // can do all that the same position at a lower one can. In Vegas games the turn-overs
    // left; drawing three without a limit, how early in its class the waste's pointer stands.
    int Level() const;
    // Drawing three without a limit, the class of the waste's pointer: 0 when it can reach the
    // start and the start can reach it, otherwise its place after the last multiple of three.
    // A position in any class can do all that it can in class 0. Always 0 otherwise.
    int PointerClass() const { return _unlimited ? PointerClass(_pos, _talonLength) : 0; }
    bool HasPointerClasses() const { return _unlimited && _drawCount > 1; }
    // The key of this position with its pointer in another class.
    std::uint64_t KeyInClass(int pointerClass) const;
    int TurnOversLeft() const { return _turnOversLeft; }
    // The key the position will have after `move`, before the safe moves home that follow
    // it: where the table will be looked at next, so that it can be fetched early.
    std::uint64_t KeyAfter(const Move& move) const;

    int FoundationCount(int suit) const { return _foundation[std::size_t(suit)]; }
    int HomeCount() const { return _homeCount; }
    int FaceDownCount() const {
        int n = 0;
        for (auto d : _down) n += d;
        return n;
    }
    int TalonLength() const { return _talonLength; }

    // The board as it stands, read-only, for the static tests of a position (DeadEnd.h).
    int ColumnLength(int column) const { return _length[std::size_t(column)]; }
    int FaceDownIn(int column) const { return _down[std::size_t(column)]; }
    CardId CardAt(int column, int index) const { return _column[std::size_t(column)][std::size_t(index)]; }
    CardId TalonCard(int index) const { return _talon[std::size_t(index)]; }
    int TalonPointer() const { return _pos; }  // the waste is the talon before it
    int DrawCount() const { return _drawCount; }

    // Streamlined, the board offers shifts and descents only when a card can use them at
    // once. That search may miss wins, so it proves nothing lost; it finds most wins sooner.
    void SetStreamlined(bool streamlined) { _streamlined = streamlined; }
    // Plain, the board leaves out only what the safe moves home make pointless and what the
    // order of the columns cannot change: no duties, no test of what a shift, a descent, an
    // emptied column or a card laid from the talon is for. The tests hold the full board to
    // the plain one.
    void SetPlain(bool plain) { _plain = plain; }

private:
    bool IsSafeHome(CardId card) const;
    static bool IsSafeHomeWith(const std::array<std::uint8_t, SUITS>& foundation, CardId card);
    bool TurnOverAllowed() const { return _turnOversLeft > 0; }
    // Drawing one without a limit on turn-overs, every card of the talon is in reach at any
    // time: the talon is a set, and cards laid from it or brought down from the foundations
    // have a duty.
    bool TalonAllInReach() const { return _drawCount == 1 && _unlimited; }
    template <class Visit>
    void ForEachReachable(Visit visit) const;
    // Where the cards that moves may use lie, gathered once per position.
    struct Scan {
        std::uint64_t allFaceUp = 0;
        std::uint64_t talonInReach = 0;  // cards of the talon the draws can bring to the waste
        std::uint64_t runBases = 0;      // face-up cards on a face-down card or at the bottom
        std::uint64_t landable = 0;      // face up, in reach, or on top of a foundation and not safe there
        int firstEmpty = -1;
        std::array<std::int8_t, CARDS> topColumn;  // the column a card is on top of, or -1
        // Where moves may go: all columns, or under a duty the one column, with moves home
        // only from that column (for a bared card) or none.
        int onlyTarget = -1;
        bool homeMoves = true;
        int homeFrom = -1;
    };
    Scan Gather() const;
    bool IsHome(CardId card) const { return _foundation[std::size_t(SuitOf(card))] > RankOf(card); }
    bool ShiftHelps(const Scan& scan, CardId bare, CardId moved) const;
    bool DescentHelps(const Scan& scan, CardId card) const;
    bool DescentFollows(const Scan& scan, CardId card) const;
    bool CanTakeACard(const Scan& scan, CardId card, bool deep) const;
    bool CanLandNow(const Scan& scan, CardId card) const;
    template <class Visit>
    void ForEachHost(const Scan& scan, CardId card, Visit visit) const {
        ForEachHost(scan.onlyTarget, scan, card, visit);
    }
    template <class Visit>
    void ForEachHost(int onlyTarget, const Scan& scan, CardId card, Visit visit) const;
    void AddTalonMoves(const Scan& scan, std::vector<Move>& moves) const;
    void AddColumnMoves(const Scan& scan, std::vector<Move>& moves) const;
    void AddHomeMove(int column, std::vector<Move>& moves) const;
    void AddRunMove(const Scan& scan, int column, int at, bool kingWaiting, std::vector<Move>& moves) const;

    void PushCard(int column, CardId card);
    CardId PopCard(int column);
    // Moves the cards of `from` from index `start` up onto `to`.
    void MoveRun(int from, int start, int to);
    void SetColumnHash(int column, std::uint64_t hash);
    bool RevealTop(int column);
    void HideTop(int column);
    CardId TakeFromTalon(int at);
    void PutIntoTalon(int at, CardId card);
    void SetPos(int pos);
    void SetFoundation(int suit, int count);
    std::uint64_t PosHash() const;
    std::uint64_t PosHash(int pos, int talonLength) const;
    int PointerClass(int pos, int talonLength) const;

    std::array<std::array<CardId, MAX_COLUMN>, COLUMNS> _column{};
    std::array<std::uint8_t, COLUMNS> _length{};
    std::array<std::uint8_t, COLUMNS> _down{};
    // Kept up to date move by move, since every position's moves ask them: the cards face up
    // in the columns, and where each card of the columns lies (column * MAX_COLUMN + index;
    // other entries are stale).
    std::uint64_t _faceUp = 0;
    std::array<std::uint8_t, CARDS> _placeOf{};
    std::array<std::uint8_t, SUITS> _foundation{};
    std::array<CardId, MAX_TALON> _talon{};
    int _talonLength = 0;
    int _pos = 0;
    int _drawCount = 1;
    bool _unlimited = true;  // turn-overs are not counted
    int _turnOversLeft = 0;  // a large number when unlimited
    int _homeCount = 0;
    bool _streamlined = false;
    bool _plain = false;
    std::int8_t _landColumn = -1;  // the column whose top card the next move must build on
    bool _landOrHome = false;      // or send home
    bool _afterDescent = false;    // or bring another card down from a foundation

    std::array<std::uint64_t, COLUMNS> _columnHash{};
    std::uint64_t _columnSum = 0;
    std::uint64_t _foundationHash = 0;
    std::uint64_t _talonHash = 0;
};

}  // namespace solver::detail
