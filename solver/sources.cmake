list(APPEND QUENLOW_SOLVER_SOURCES
  solver/AsyncSolver.cpp
  solver/BestFirst.cpp
  solver/Board.cpp
  solver/BoardMoves.cpp
  solver/CardText.cpp
  solver/DeadEnd.cpp
  solver/Position.cpp
  solver/Restarts.cpp
  solver/Search.cpp
  solver/Solver.cpp
  solver/Table.cpp
  solver/TranspositionTable.cpp
)
