# The solver's benchmark links the solver alone, not the game.
add_executable(solver_bench ${CMAKE_CURRENT_LIST_DIR}/solver_bench.cpp)
target_link_libraries(solver_bench PRIVATE quenlow_solver benchmark::benchmark)
