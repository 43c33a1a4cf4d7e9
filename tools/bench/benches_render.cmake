list(APPEND QUENLOW_BENCH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp)

# Not a benchmark but its companion: a window left alone for a while, to be measured from
# outside with /usr/bin/time -v (CPU time, resident memory) under a virtual display.
add_executable(idle_probe ${CMAKE_CURRENT_LIST_DIR}/../idle_probe.cpp)
target_link_libraries(idle_probe PRIVATE quenlow_game)
list(APPEND QUENLOW_BENCH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/redraw_bench.cpp)
