#include "solver/Board.h"

#include "solver/StockRule.h"

namespace solver::detail {
namespace {

// Keys that differ in these bits only are filed at the same place in the table.
constexpr std::uint64_t HIGH_BITS = ~((std::uint64_t(1) << 34) - 1);

constexpr std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// A column's hash goes through this before the columns are summed, so that the sum, which
// ignores the order of the columns, does not let two columns' terms cancel.
constexpr std::uint64_t Mix(std::uint64_t h) {
    std::uint64_t state = h;
    return SplitMix(state);
}

struct Zobrist {
    std::array<std::array<std::uint64_t, CARDS>, MAX_COLUMN> column{};
    std::array<std::uint64_t, MAX_COLUMN + 1> down{};
    std::array<std::array<std::uint64_t, RANKS + 1>, SUITS> foundation{};
    std::array<std::uint64_t, CARDS> talon{};
    std::array<std::uint64_t, MAX_TALON + 1> pos{};
    std::array<std::array<std::uint64_t, 3>, COLUMNS> duty{};

    Zobrist() {
        std::uint64_t state = 0x5EED5EED12345678ULL;
        for (auto& row : column)
            for (auto& v : row) v = SplitMix(state);
        for (auto& v : down) v = SplitMix(state);
        for (auto& row : foundation)
            for (auto& v : row) v = SplitMix(state);
        for (auto& v : talon) v = SplitMix(state);
        for (auto& v : pos) v = SplitMix(state);
        for (auto& row : duty)
            for (auto& v : row) v = SplitMix(state);
    }
};

const Zobrist& Z() {
    static const Zobrist zobrist;
    return zobrist;
}

}  // namespace

Board::Board(const Position& position) {
    _drawCount = position.drawThree ? 3 : 1;
    _unlimited = !position.vegas;
    _turnOversLeft = solver::TurnOversLeft(position.vegas, position.drawThree, position.turnOversUsed);
    for (int c = 0; c < COLUMNS; ++c) {
        SetColumnHash(c, Z().down[0]);
        const auto& column = position.tableau[std::size_t(c)];
        for (const ColumnCard& card : column) PushCard(c, IdOf(card.card));
        int down = 0;
        while (down < int(column.size()) && !column[std::size_t(down)].faceUp) ++down;
        _down[std::size_t(c)] = std::uint8_t(down);
        SetColumnHash(c, _columnHash[std::size_t(c)] ^ Z().down[0] ^ Z().down[std::size_t(down)]);
        for (int at = 0; at < down; ++at) _faceUp &= ~(1ULL << _column[std::size_t(c)][std::size_t(at)]);
    }
    for (const auto& pile : position.foundations)
        if (!pile.empty()) SetFoundation(pile[0].suit, int(pile.size()));
    for (rules::CardSerialized c : position.waste) PutIntoTalon(_talonLength, IdOf(c));
    for (auto it = position.stock.rbegin(); it != position.stock.rend(); ++it)
        PutIntoTalon(_talonLength, IdOf(*it));
    _pos = int(position.waste.size());
}

void Board::SetColumnHash(int column, std::uint64_t hash) {
    auto& h = _columnHash[std::size_t(column)];
    _columnSum -= Mix(h);
    h = hash;
    _columnSum += Mix(h);
}

void Board::PushCard(int column, CardId card) {
    const auto c = std::size_t(column);
    const int at = _length[c]++;
    _column[c][std::size_t(at)] = card;
    _faceUp |= 1ULL << card;  // the deal's face-down cards are turned down after
    _placeOf[card] = std::uint8_t(column * MAX_COLUMN + at);
    SetColumnHash(column, _columnHash[c] ^ Z().column[std::size_t(at)][card]);
}

CardId Board::PopCard(int column) {
    const auto c = std::size_t(column);
    const int at = --_length[c];
    const CardId card = _column[c][std::size_t(at)];
    _faceUp &= ~(1ULL << card);
    SetColumnHash(column, _columnHash[c] ^ Z().column[std::size_t(at)][card]);
    return card;
}

void Board::MoveRun(int from, int start, int to) {
    // The two columns' hashes are brought up to date once for the whole run.
    const auto f = std::size_t(from), t = std::size_t(to);
    std::uint64_t fromHash = _columnHash[f], toHash = _columnHash[t];
    int at = _length[t];
    for (int i = start; i < _length[f]; ++i, ++at) {
        const CardId card = _column[f][std::size_t(i)];
        _column[t][std::size_t(at)] = card;
        _placeOf[card] = std::uint8_t(to * MAX_COLUMN + at);
        fromHash ^= Z().column[std::size_t(i)][card];
        toHash ^= Z().column[std::size_t(at)][card];
    }
    _length[t] = std::uint8_t(at);
    _length[f] = std::uint8_t(start);
    SetColumnHash(from, fromHash);
    SetColumnHash(to, toHash);
}

bool Board::RevealTop(int column) {
    const auto c = std::size_t(column);
    if (_length[c] == 0 || _down[c] < _length[c]) return false;
    const int down = _down[c]--;
    _faceUp |= 1ULL << _column[c][std::size_t(down - 1)];
    SetColumnHash(column, _columnHash[c] ^ Z().down[std::size_t(down)] ^ Z().down[std::size_t(down - 1)]);
    return true;
}

void Board::HideTop(int column) {
    const auto c = std::size_t(column);
    const int down = _down[c]++;
    _faceUp &= ~(1ULL << _column[c][std::size_t(down)]);
    SetColumnHash(column, _columnHash[c] ^ Z().down[std::size_t(down)] ^ Z().down[std::size_t(down + 1)]);
}

CardId Board::TakeFromTalon(int at) {
    const CardId card = _talon[std::size_t(at)];
    for (int i = at; i + 1 < _talonLength; ++i) _talon[std::size_t(i)] = _talon[std::size_t(i + 1)];
    --_talonLength;
    _talonHash ^= Z().talon[card];
    return card;
}

void Board::PutIntoTalon(int at, CardId card) {
    for (int i = _talonLength; i > at; --i) _talon[std::size_t(i)] = _talon[std::size_t(i - 1)];
    _talon[std::size_t(at)] = card;
    ++_talonLength;
    _talonHash ^= Z().talon[card];
}

void Board::SetFoundation(int suit, int count) {
    auto& f = _foundation[std::size_t(suit)];
    _foundationHash ^=
        Z().foundation[std::size_t(suit)][f] ^ Z().foundation[std::size_t(suit)][std::size_t(count)];
    _homeCount += count - f;
    f = std::uint8_t(count);
}

std::uint64_t Board::PosHash() const { return PosHash(_pos, _talonLength); }

std::uint64_t Board::PosHash(int pos, int talonLength) const {
    // Without a limit on turn-overs, a pointer at a multiple of the draw count (or at the end)
    // can reach the start and the start can reach it, by draws and turn-overs alone: the two
    // are one position. Drawing one, every pointer is. Drawing three, the other pointers
    // fall into two more classes, each filed as one position at the level of its earliest
    // pointer (see Level); the classes differ in the high bits only, so that a look at all
    // three costs one trip to memory.
    if (!_unlimited) return Z().pos[std::size_t(pos)];
    return Z().pos[std::size_t(PointerClass(pos, talonLength))] & HIGH_BITS;
}

int Board::PointerClass(int pos, int talonLength) const {
    if (pos % _drawCount == 0 || pos == talonLength) return 0;
    return pos % _drawCount;
}

int Board::Level() const {
    // A pointer reaches every later pointer of its class by draws, and the end and the start
    // by drawing on and turning over: an earlier one can do all that a later one can, and
    // every pointer all that the start can.
    if (!_unlimited) return _turnOversLeft < 2 ? _turnOversLeft : 2;
    if (PointerClass(_pos, _talonLength) == 0) return 0;
    return (MAX_TALON - 1 - _pos) / _drawCount;
}

std::uint64_t Board::KeyInClass(int pointerClass) const {
    return Key() ^ PosHash() ^ (Z().pos[std::size_t(pointerClass)] & HIGH_BITS);
}

std::uint64_t Board::DutyKey() const {
    // Only the high bits differ from the plain key: the table files both at the same place,
    // so that looking up one and then the other costs one trip to memory.
    const std::size_t kind = _afterDescent ? 2 : _landOrHome ? 1 : 0;
    return Key() ^ (Z().duty[std::size_t(_landColumn)][kind] & HIGH_BITS);
}

std::uint64_t Board::KeyAfter(const Move& move) const {
    std::uint64_t columns = _columnSum, foundations = _foundationHash, talon = _talonHash;
    int pos = _pos, talonLength = _talonLength;
    const auto recolumn = [&](int column, std::uint64_t hash) {
        columns += Mix(hash) - Mix(_columnHash[std::size_t(column)]);
    };
    // A column's hash with its cards from `from` up taken away, and its top turned face up
    // when that bares a face-down card.
    const auto cut = [&](int column, int from) {
        const auto c = std::size_t(column);
        std::uint64_t hash = _columnHash[c];
        for (int i = from; i < _length[c]; ++i) hash ^= Z().column[std::size_t(i)][_column[c][std::size_t(i)]];
        const int down = _down[c];
        if (from > 0 && from == down) hash ^= Z().down[std::size_t(down)] ^ Z().down[std::size_t(down - 1)];
        return hash;
    };
    const auto home = [&](CardId card, int count) {
        const auto suit = std::size_t(SuitOf(card));
        foundations ^= Z().foundation[suit][_foundation[suit]] ^ Z().foundation[suit][std::size_t(count)];
    };
    switch (move.kind) {
        case MoveKind::ColumnToFoundation: {
            const auto f = std::size_t(move.from);
            const CardId card = _column[f][_length[f] - 1u];
            recolumn(move.from, cut(move.from, _length[f] - 1));
            home(card, RankOf(card) + 1);
            break;
        }
        case MoveKind::ColumnToColumn: {
            const auto f = std::size_t(move.from), t = std::size_t(move.to);
            std::uint64_t hash = _columnHash[t];
            for (int i = move.index, at = _length[t]; i < _length[f]; ++i, ++at)
                hash ^= Z().column[std::size_t(at)][_column[f][std::size_t(i)]];
            recolumn(move.from, cut(move.from, move.index));
            recolumn(move.to, hash);
            break;
        }
        case MoveKind::TalonToFoundation:
        case MoveKind::TalonToColumn: {
            const CardId card = _talon[std::size_t(move.index - 1)];
            talon ^= Z().talon[card];
            pos = move.index - 1;
            --talonLength;
            if (move.kind == MoveKind::TalonToFoundation)
                home(card, RankOf(card) + 1);
            else
                recolumn(move.to, _columnHash[move.to] ^ Z().column[_length[move.to]][card]);
            break;
        }
        case MoveKind::FoundationToColumn: {
            const auto card = CardId(move.from * RANKS + _foundation[move.from] - 1);
            home(card, RankOf(card));
            recolumn(move.to, _columnHash[move.to] ^ Z().column[_length[move.to]][card]);
            break;
        }
    }
    return columns ^ foundations ^ talon ^ PosHash(pos, talonLength);
}

void Board::Do(const Move& move, Undo& undo) {
    undo.revealed = false;
    undo.landColumn = _landColumn;
    undo.landOrHome = _landOrHome;
    undo.afterDescent = _afterDescent;
    // Whether this move meets the duty, or leaves one, is settled below; a move home of
    // another card (played at once because it is safe) keeps the duty as it is.
    const bool home = move.kind == MoveKind::ColumnToFoundation || move.kind == MoveKind::TalonToFoundation;
    if (!home) _landColumn = -1;
    if (move.kind == MoveKind::ColumnToFoundation && move.from == _landColumn) _landColumn = -1;
    if (_landColumn < 0) _afterDescent = false;
    if (!_plain) {
        if (move.kind == MoveKind::ColumnToColumn && move.index > _down[move.from]) {
            _landColumn = std::int8_t(move.from);  // a shift: build on the bared card or send it home
            _landOrHome = true;
        } else if (move.kind == MoveKind::ColumnToColumn && move.index == 0) {
            _landColumn = std::int8_t(move.from);  // a King must come into the emptied column
            _landOrHome = false;
        } else if (move.kind == MoveKind::TalonToColumn && TalonAllInReach()) {
            _landColumn = std::int8_t(move.to);
            _landOrHome = false;
        } else if (move.kind == MoveKind::FoundationToColumn && TalonAllInReach()) {
            _landColumn = std::int8_t(move.to);
            _landOrHome = false;
            _afterDescent = true;
        }
    }
    switch (move.kind) {
        case MoveKind::ColumnToFoundation: {
            undo.card = PopCard(move.from);
            SetFoundation(SuitOf(undo.card), RankOf(undo.card) + 1);
            undo.revealed = RevealTop(move.from);
            break;
        }
        case MoveKind::ColumnToColumn: {
            undo.card = _column[move.from][move.index];
            MoveRun(move.from, move.index, move.to);
            undo.revealed = RevealTop(move.from);
            break;
        }
        case MoveKind::TalonToFoundation:
        case MoveKind::TalonToColumn: {
            undo.pos = std::uint8_t(_pos);
            undo.turnOversLeft = _turnOversLeft;
            undo.card = TakeFromTalon(move.index - 1);
            _pos = move.index - 1;
            if (move.turnOver && !_unlimited) --_turnOversLeft;
            if (move.kind == MoveKind::TalonToFoundation)
                SetFoundation(SuitOf(undo.card), RankOf(undo.card) + 1);
            else
                PushCard(move.to, undo.card);
            break;
        }
        case MoveKind::FoundationToColumn: {
            const int suit = move.from;
            undo.card = CardId(suit * RANKS + _foundation[std::size_t(suit)] - 1);
            SetFoundation(suit, _foundation[std::size_t(suit)] - 1);
            PushCard(move.to, undo.card);
            break;
        }
    }
}

void Board::Revert(const Move& move, const Undo& undo) {
    _landColumn = undo.landColumn;
    _landOrHome = undo.landOrHome;
    _afterDescent = undo.afterDescent;
    switch (move.kind) {
        case MoveKind::ColumnToFoundation:
            if (undo.revealed) HideTop(move.from);
            SetFoundation(SuitOf(undo.card), RankOf(undo.card));
            PushCard(move.from, undo.card);
            break;
        case MoveKind::ColumnToColumn: {
            if (undo.revealed) HideTop(move.from);
            const auto t = std::size_t(move.to);
            int start = _length[t] - 1;
            while (_column[t][std::size_t(start)] != undo.card) --start;
            MoveRun(move.to, start, move.from);
            break;
        }
        case MoveKind::TalonToFoundation:
        case MoveKind::TalonToColumn:
            if (move.kind == MoveKind::TalonToFoundation)
                SetFoundation(SuitOf(undo.card), RankOf(undo.card));
            else
                PopCard(move.to);
            PutIntoTalon(move.index - 1, undo.card);
            _pos = undo.pos;
            _turnOversLeft = undo.turnOversLeft;
            break;
        case MoveKind::FoundationToColumn:
            PopCard(move.to);
            SetFoundation(move.from, _foundation[std::size_t(move.from)] + 1);
            break;
    }
}

bool Board::IsWon() const {
    if (_homeCount == CARDS) return true;
    for (int c = 0; c < COLUMNS; ++c)
        if (_down[std::size_t(c)] != 0) return false;
    // With every column a face-up run, the lowest card left is always on top of its column
    // or, drawing one without a limit, in reach in the stock: it goes home, and so on.
    return _talonLength == 0 || TalonAllInReach();
}

}  // namespace solver::detail
