# The static test that a position is lost, on the solver alone.
add_executable(deadend_bench ${CMAKE_CURRENT_LIST_DIR}/deadend_bench.cpp)
target_link_libraries(deadend_bench PRIVATE quenlow_solver benchmark::benchmark)
