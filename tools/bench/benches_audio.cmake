list(APPEND QUENLOW_BENCH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_bank_bench.cpp)
# Not a benchmark: the tool that writes the sound effects out as WAV files for listening.
add_executable(sfx_preview ${CMAKE_SOURCE_DIR}/tools/sfx_preview.cpp)
target_link_libraries(sfx_preview PRIVATE quenlow_game)
