# Not a benchmark: the probe the start, memory and CPU benchmark script (frugal_bench.sh)
# watches the game with from outside, under a virtual display.
find_package(X11 REQUIRED)
add_executable(window_probe ${CMAKE_CURRENT_LIST_DIR}/window_probe.cpp)
target_link_libraries(window_probe PRIVATE X11::X11)
