// The solver's board keeps its position's hash up to date move by move: a move undone must
// give back the key it had, and the key a move is said to lead to (fetched early from the
// table) must be the key it then has. Random walks through the game's deals, every move of
// each position tried, in every mode.
#include <random>

#include <gtest/gtest.h>

#include "SolverFixtures.h"
#include "solver/Board.h"
#include "solver/SafeMoves.h"

namespace {

using solver::Position;
using solver::detail::AutoMove;
using solver::detail::Board;
using solver::detail::Move;
using solver::detail::Undo;

TEST(SolverBoard, KeysFollowEveryMoveAndItsUndoing) {
    struct Mode {
        const char* name;
        bool drawThree;
        bool vegas;
    };
    const Mode modes[] = {
        {"draw one", false, false},
        {"draw three", true, false},
        {"draw one, Vegas", false, true},
        {"draw three, Vegas", true, true},
    };
    std::mt19937 random(7);
    for (const Mode& mode : modes) {
        int tried = 0;
        for (int seed = 1; seed <= 12; ++seed) {
            Board board(Position::FromDeal(solvertest::Deal("random", seed, 0), mode.drawThree, mode.vegas));
            board.SetPlain(true);
            std::vector<AutoMove> autos;
            solver::detail::PlaySafeMoves(board, autos);
            for (int step = 0; step < 150; ++step) {
                std::vector<Move> moves;
                board.Generate(moves);
                if (moves.empty()) break;
                const std::uint64_t before = board.Key();
                for (const Move& move : moves) {
                    const std::uint64_t expected = board.KeyAfter(move);
                    Undo undo;
                    board.Do(move, undo);
                    EXPECT_EQ(board.Key(), expected) << mode.name << " seed " << seed << " step " << step;
                    board.Revert(move, undo);
                    ASSERT_EQ(board.Key(), before) << mode.name << " seed " << seed << " step " << step;
                    ++tried;
                }
                Undo undo;
                board.Do(moves[random() % moves.size()], undo);
                solver::detail::PlaySafeMoves(board, autos);
            }
        }
        EXPECT_GT(tried, 1000) << mode.name;
    }
}

}  // namespace
