list(APPEND QUENLOW_BENCH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/art_bench.cpp)

# Not a benchmark: writes every picture the game draws, and contact sheets, as PNG files.
add_executable(art_preview ${CMAKE_SOURCE_DIR}/tools/art_preview.cpp)
target_link_libraries(art_preview PRIVATE quenlow_game)
